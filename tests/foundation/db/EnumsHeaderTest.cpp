#include "foundation/db/Enums.h"

// Most of the game includes the shared enums; they must not bring the JSON library with them
// (engine/core/EnumNames.h is all their names need).
#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "foundation/db/Enums.h must not pull in nlohmann/json"
#endif

#include <gtest/gtest.h>

namespace cargame::testing {
namespace {

TEST(GameEnumsHeader, NamesWithoutTheFieldReader) {
    EXPECT_EQ(engine::EnumToName(ChestID::LEGEND), "LEGEND");
    EXPECT_EQ(engine::EnumFromName<STR>("CHEST_LEGENDAY"), STR::CHEST_LEGENDAY);
}

}  // namespace
}  // namespace cargame::testing
