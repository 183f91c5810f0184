/*
 * Checks the tables that ENGINE_ENUM_NAMES_OF makes from an X-macro list, for one enum with
 * explicit values and one with implicit ones. The same list is expanded into the enumerators and
 * into the table, so the expected rows are written out by hand as an independent reference. The
 * tests look names up in both directions, at run time and at compile time, and probe what lies
 * outside the list.
 */
#include "engine/core/EnumNames.h"

// The name tables must stay usable without the JSON library (the header is included all over the game).
#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "engine/core/EnumNames.h must not pull in nlohmann/json"
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
namespace {

// Explicit values with a gap and a negative one, as the stored enums have; Count is outside the list.
#define TEST_GADGETS(X) X(None, -1) X(Lever, 0) X(Pulley, 1) X(Spring, 7)
enum class Gadget : std::int16_t { TEST_GADGETS(ENGINE_ENUMERATOR) Count };

// Implicit values count up from 0, as in a plain enum.
#define TEST_COLOURS(X) X(Red) X(Green) X(Blue)
enum class Colour { TEST_COLOURS(ENGINE_ENUMERATOR) };

}  // namespace
}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::Gadget, TEST_GADGETS);
ENGINE_ENUM_NAMES_OF(engine::Colour, TEST_COLOURS);

namespace engine {
namespace {

template <class E>
struct Named {
    E value;
    int number;
    std::string_view name;
};

constexpr Named<Gadget> kGadgets[] = {
    {Gadget::None, -1, "None"},
    {Gadget::Lever, 0, "Lever"},
    {Gadget::Pulley, 1, "Pulley"},
    {Gadget::Spring, 7, "Spring"},
};
constexpr Named<Colour> kColours[] = {
    {Colour::Red, 0, "Red"},
    {Colour::Green, 1, "Green"},
    {Colour::Blue, 2, "Blue"},
};

// N comes from the hand-written array, so an enumerator added to a list without its row here fails
// the size check. That check is an ASSERT because the loop indexes the table up to N.
template <class E, size_t N>
void ExpectNamedExactly(const Named<E> (&expected)[N]) {
    ASSERT_EQ(EnumNames<E>::entries.size(), N) << "one entry per listed enumerator";
    for (size_t i = 0; i < N; ++i) {
        const auto& [value, number, name] = expected[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(static_cast<int>(value), number) << "the list's value is the enumerator's";
        EXPECT_EQ(EnumNames<E>::entries[i].first, value) << "the table is in list order";
        EXPECT_EQ(EnumToName(value), name);
        EXPECT_EQ(EnumFromName<E>(name), std::optional<E>(value));
    }
}

TEST(EnumNames, ListedValuesRoundTripByName) {
    ExpectNamedExactly(kGadgets);
    ExpectNamedExactly(kColours);
}

TEST(EnumNames, UnknownNamesAreRejected) {
    // Near misses, each ruling out a looser match: other case, a prefix, untrimmed spaces, and a
    // name that only Colour has.
    for (std::string_view name : {"", "Count", "none", "NONE", "Sprin", "Spring ", " Lever", "Red"}) {
        EXPECT_EQ(EnumFromName<Gadget>(name), std::nullopt) << "'" << name << "'";
    }
    EXPECT_EQ(EnumFromName<Colour>("Lever"), std::nullopt) << "each enum has its own names";
}

TEST(EnumNames, ValuesOutsideTheListHaveNoName) {
    EXPECT_EQ(static_cast<int>(Gadget::Count), 8) << "an enumerator after the list follows the last value";
    EXPECT_EQ(EnumToName(Gadget::Count), "");
    // 3 lies in the gap between Pulley (1) and Spring (7). The cast is well defined because the
    // enum's underlying type is fixed.
    EXPECT_EQ(EnumToName(static_cast<Gadget>(3)), "");
    EXPECT_EQ(EnumToName(static_cast<Colour>(-1)), "");
}

TEST(EnumNames, OnlyEnumsWithATableAreNamed) {
    enum class Unlisted { A, B };
    static_assert(NamedEnum<Gadget>);
    static_assert(!NamedEnum<Unlisted>);
    static_assert(!NamedEnum<int>);
}

TEST(EnumNames, LookupsWorkAtCompileTime) {
    static_assert(EnumToName(Gadget::Spring) == "Spring");
    static_assert(EnumFromName<Gadget>("None") == Gadget::None);
    static_assert(!EnumFromName<Colour>("Purple").has_value());
}

}  // namespace
}  // namespace engine
