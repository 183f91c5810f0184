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

// A row depends on its seeds alone: run again, or after other races in the same world, it comes out the same.
TEST(BalanceReportTest, ARowIsTheSameWhateverRanBeforeIt) {
    const testing::ShippedContent content("cargame-balance-repeat-");
    engine::World world;
    ASSERT_TRUE(testing::BootShippedGame(world, 4, RaceSession::kFrameTime));
    RaceScreens::TakeOver(false);
    std::string error;
    const auto Table = [&](const std::vector<BalanceReport::CarSummary>& rows) {
        std::ostringstream out;
        BalanceReport::Print(rows, out, "driver");
        return out.str();
    };
    const std::string first = Table(BalanceReport::RunDrivers(world, 3, 0, 5, error));
    ASSERT_TRUE(error.empty()) << error;
    BalanceReport::Run(world, 1, 0, 11, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(Table(BalanceReport::RunDrivers(world, 3, 0, 5, error)), first);
}

// Skill pays: over the 20 races of a short report the smart driver finishes ahead of the default one on average,
// and the default one ahead of a car that nobody drives.
class SkillOrderTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(SkillOrderTest, SmartAheadOfDefaultAheadOfNoInput) {
    const testing::ShippedContent content("cargame-balance-skill-");
    engine::World world;
    ASSERT_TRUE(testing::BootShippedGame(world, 4, RaceSession::kFrameTime));
    RaceScreens::TakeOver(false);
    std::string error;
    const auto rows = BalanceReport::RunDrivers(world, 20, 0, GetParam(), error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(rows.size(), 3u);
    const auto& none = rows[0];
    const auto& fallback = rows[1];
    const auto& smart = rows[2];
    EXPECT_LT(smart.meanPlace, fallback.meanPlace);
    EXPECT_LT(fallback.meanPlace, none.meanPlace);
    EXPECT_GT(smart.winRate(), fallback.winRate());
    EXPECT_GT(none.meanPlace, 3.0) << "doing nothing comes last, or nearly";
}

INSTANTIATE_TEST_SUITE_P(Seeds, SkillOrderTest, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace cargame
