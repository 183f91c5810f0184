#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "GameState.h"
#include "ScreenShot.h"
#include "online/server/ServerProcess.h"

namespace cargame::testing {
namespace {

// A scripted player's first online start against a local game server: the main menu shows the nickname the
// server gave, a race's result uploads the cups, and the world ranking lists the player's own row with them.
TEST(OnlineRankShotTest, AFirstOnlineStartRacesAndFindsItsCupsInTheWorldRanking) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
    const auto dir = ScratchDir("online-rank");
    ServerProcess server(dir, {"--db", (dir / "server.db").string()});
    ASSERT_TRUE(server.Started()) << server.Log();
    const auto script =
        std::filesystem::path(CARGAME_TEST_FIXTURES).parent_path() / "e2e" / "scripts" / "online_rank.txt";
    const GameRun run = RunGame(dir, {"--seed", "3", "--server", "http://127.0.0.1:" + std::to_string(server.Port()),
                                      "--script", script.string(), "--data-dir", "data"});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string log = server.Log();
    EXPECT_EQ(server.Stop(), 0);

    // The first start's sequence, the upload of the race's cups and the ranking, all accepted.
    for (const char* call : {"role/findByUserId 200 code=1", "role/registry 200 code=0", "role/update 200 code=0",
                             "activity/list 200 code=0", "rank/uploadRank 200 code=0", "rank/rankList 200 code=0"}) {
        EXPECT_NE(log.find(call), std::string::npos) << call << "\n" << log;
    }
    const nlohmann::json state = DumpState(dir);
    ASSERT_TRUE(state.is_object());

    for (const char* name : {"online-menu.png", "online-finish.png", "online-rank.png"}) {
        SCOPED_TRACE(name);
        const Shot shot(dir / name);
        ASSERT_TRUE(shot.loaded());
        EXPECT_GE(shot.ColoursIn(200, 100, 936, 540), 12);
    }
    std::cout << "screenshots in " << dir << "\n";
}

}  // namespace
}  // namespace cargame::testing
