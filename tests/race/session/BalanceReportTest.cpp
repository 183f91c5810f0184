#include "race/session/BalanceReport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/World.h"
#include "frontend/game/RaceScreens.h"
#include "support/ShippedGame.h"

namespace cargame {
namespace {

TEST(BalanceReportTest, DriverRowsRaceTheSameSeedsOncePerDriverOfThePlayersCar) {
    const testing::ShippedContent content("cargame-balance-drivers-");
    engine::World world;
    ASSERT_TRUE(testing::BootShippedGame(world, 4, RaceSession::kFrameTime));
    RaceScreens::TakeOver(false);
    std::string error;
    const auto rows = BalanceReport::RunDrivers(world, 2, 0, 9, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].label, "no input");
    EXPECT_EQ(rows[1].label, "Default");
    EXPECT_EQ(rows[2].label, "Smart");
    for (const auto& row : rows) {
        EXPECT_EQ(row.races, 2) << row.label;
        EXPECT_EQ(row.notFinished, 0) << row.label;
    }
    // Nobody at the wheel never fires a boost; both drivers do.
    EXPECT_EQ(rows[0].boosts, 0);
    EXPECT_GT(rows[1].boosts, 0);
    EXPECT_GT(rows[2].boosts, 0);

    std::ostringstream table;
    BalanceReport::Print(rows, table, "driver");
    EXPECT_EQ(table.str().rfind("driver", 0), 0u) << table.str();
    EXPECT_NE(table.str().find("no input"), std::string::npos) << table.str();
}

}  // namespace
}  // namespace cargame
