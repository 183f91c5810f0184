/*
 * Boots the game's first scene on the source assets and checks what a start leaves behind: save
 * files, service pointers, player state, a damage notice and analytics lines. Each world is one
 * run of the game, and worlds created one after another in a test act as restarts, with the files
 * in the test's data folder carrying state between them. A boot loads the project settings,
 * installs the content scene source and then loads the "Boot" scene. Saves appear once a frame has
 * run, so a test that changes state for a later start must step a frame first.
 */
#include <gtest/gtest.h>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/World.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/boot/MyGame.h"
#include "foundation/boot/MySceneManager.h"
#include "foundation/db/GameDB.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "foundation/time/TimerManager.h"
#include "frontend/core/UIManager.h"
#include "frontend/popups/PopupMessage.h"
#include "foundation/save/SaveTestSupport.h"

using namespace cargame;
using cargame::testing::SaveFolderTest;

namespace {

// Runs the real first scene on the shipped content, in the test's own data folder.
class StartUpTest : public SaveFolderTest {
protected:
    // The resource root is static and outlives the test, so the old value is kept before it is
    // replaced.
    void SetUp() override {
        SaveFolderTest::SetUp();
        previousRoot = engine::Resources::Root();
        engine::Resources::SetRoot(CARGAME_SOURCE_ASSETS);
    }
    void TearDown() override {
        engine::Resources::SetRoot(previousRoot);
        // Overrides are static too; left in place, they would change the starting state of the
        // next test.
        GameDebug::SetOverrides({});
        SaveFolderTest::TearDown();
    }

    // Starts the game, runs `frames` frames, returns the player state it ended with.
    static void Boot(engine::World& world) {
        // These checks record a failure but do not stop the caller, so callers test MyGame::data
        // themselves before using it.
        EXPECT_TRUE(engine::LoadProjectSettings(world));
        engine::InstallContentSceneSource(world);
        EXPECT_TRUE(world.scenes().LoadScene("Boot"));
        EXPECT_NE(MyGame::data, nullptr);
    }
    std::string Run(int frames) {
        engine::World world;
        Boot(world);
        if (!MyGame::data) return {};
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60);
        // The dump is built while the world is still alive, because the services are gone once it
        // is destroyed. A failed boot gives an empty string instead.
        return MyGame::data->ToDumpJson().dump();
    }

    std::filesystem::path previousRoot;
};

// Compared as an exact set, so a record newly written on first start must be added here.
const std::set<std::string> kNewPlayerFiles = {"CarData",          "ChestData",           "CurrencyData", "StoreMissionData",
                                               "StoreSignData",    "StoreStatisticsData", "TimeData"};

std::set<std::string> SaveFiles(const std::set<std::string>& entries) {
    std::set<std::string> out;
    for (const auto& e : entries)
        if (e != "cargame.log" && e != "analytics.jsonl") out.insert(e);
    return out;
}

}  // namespace

TEST_F(StartUpTest, FirstStartWritesTheNewPlayerAtTheEndOfTheFirstFrame) {
    {
        // The world lives in an inner block so that its destruction comes before the null checks
        // at the end of the test.
        engine::World world;
        ASSERT_TRUE(engine::LoadProjectSettings(world));
        engine::InstallContentSceneSource(world);
        ASSERT_TRUE(world.scenes().LoadScene("Boot"));
        ASSERT_NE(MyGame::data, nullptr);
        ASSERT_NE(MyGame::chests, nullptr);
        ASSERT_NE(MyGame::power, nullptr);
        ASSERT_NE(TimerManager::Instance, nullptr);
        EXPECT_TRUE(SaveFiles(FolderEntries()).empty());  // nothing before the frame ends
        world.Frame(1.0 / 60);
        EXPECT_EQ(SaveFiles(FolderEntries()), kNewPlayerFiles);
        // The start-up moved on to the menus and kept its services.
        EXPECT_EQ(world.scenes().activeScene().name(), "Empty");
        EXPECT_EQ(MySceneManager::GetCurrentScene(), "Empty");
        EXPECT_NE(GameDebug::Instance, nullptr);
        EXPECT_NE(MyGame::data, nullptr);
    }
    // The run is over: the registry is empty again, nothing points at freed services.
    EXPECT_EQ(MyGame::data, nullptr);
    EXPECT_EQ(GameDebug::Instance, nullptr);
}

TEST_F(StartUpTest, ARestartReadsBackTheSameState) {
    const std::string first = Run(3);
    // Change the state through the facade so the second start has something to read.
    {
        engine::World world;
        ASSERT_TRUE(engine::LoadProjectSettings(world));
        engine::InstallContentSceneSource(world);
        ASSERT_TRUE(world.scenes().LoadScene("Boot"));
        // The new player's 1000 coins become 1250, which the last check looks for. The frame that
        // follows is what gets the change saved.
        MyGame::data->AddCurrency(CurrencyID::COIN, 250);
        world.Frame(1.0 / 60);
    }
    const std::string second = Run(1);
    EXPECT_NE(first, second);
    // A further start without changes must give the same dump, so loading and saving alone may not
    // alter the state.
    EXPECT_EQ(Run(1), second);
    EXPECT_NE(second.find("\"COIN\":1250"), std::string::npos) << second;
}

TEST_F(StartUpTest, ATruncatedRecordIsKeptAsideAndTheGameStarts) {
    Run(1);
    const std::string bytes = ReadBytes("CurrencyData");
    // Guarantees that cutting to 5 bytes really shortens the record.
    ASSERT_GT(bytes.size(), 6u);
    WriteBytes("CurrencyData", bytes.substr(0, 5));
    const std::string state = Run(1);
    EXPECT_NE(state.find("\"COIN\":1000"), std::string::npos) << state;  // the defaults again
    bool keptAside = false;
    for (const auto& name : FolderEntries())
        if (name.rfind("CurrencyData.damaged-", 0) == 0) keptAside = true;
    EXPECT_TRUE(keptAside);
}

TEST_F(StartUpTest, TheNoticeAboutADamagedRecordIsInThePlayersWords) {
    Run(1);
    WriteBytes("CurrencyData", ReadBytes("CurrencyData").substr(0, 5));
    // As on a real start: no string table yet.
    StrData::init(GameDB{});
    engine::World world;
    // No frame is run after this, so the notice must already be up when the scene has loaded.
    Boot(world);
    ASSERT_NE(MyGame::uiManager.get(), nullptr);
    const PopupMessage* message = MyGame::uiManager->popupMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->SlotText(0), StrData::GetStr(STR::SAVE_RESET));
    // Rules out the bare key, which the comparison above would accept if the lookup returned it
    // for both sides.
    EXPECT_NE(message->SlotText(0), "SAVE_RESET");
}

TEST_F(StartUpTest, DebugOverridesReachTheServices) {
    // Must be set before the boot, since the starting coins depend on it.
    GameDebug::SetOverrides({"MORE_CURRENCIES=true"});
    const std::string state = Run(1);
    EXPECT_NE(state.find("\"COIN\":100000"), std::string::npos) << state;
}

TEST_F(StartUpTest, AChestEnteringASlotIsCountedAndRecordedForAnalytics) {
    engine::World world;
    Boot(world);
    ASSERT_NE(MyGame::data, nullptr);
    // Counted from the current value, so the check holds whatever the start-up itself added. The
    // silver chest must not raise the gold count.
    const int golds = MyGame::data->GetStatisticsValue(StatisticsID::TotalGoldChestCount);
    MyGame::data->AddGeneralChest(ChestID::GOLD);
    MyGame::data->AddGeneralChest(ChestID::SILVER);
    EXPECT_EQ(MyGame::data->GetStatisticsValue(StatisticsID::TotalGoldChestCount), golds + 1);
    // Read while the world is still running and before any frame, so the events must reach the
    // file as they happen.
    const std::string log = ReadBytes("analytics.jsonl");
    EXPECT_NE(log.find("\"event\":\"GetChest\",\"label\":\"GOLD\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"event\":\"GetChest\",\"label\":\"SILVER\""), std::string::npos) << log;
}
