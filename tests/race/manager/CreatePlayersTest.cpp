/*
 * Checks how a race puts cars on its start points: which entry becomes the local player, which
 * templates and kinds of AI the rivals get, and what is recorded when the local car finishes. Each
 * test runs on a registry created from a temporary assets folder, so the resource root is switched
 * before MyGame::Create and put back after the registry is released. A Race holds the rig, the
 * start points and the tuning, and lives inside the test body, so it is gone before TearDown.
 * Tests that count or compare random results seed the global generator first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/boot/MyGame.h"
#include "foundation/save/SaveTestSupport.h"
#include "foundation/state/GameData.h"
#include "progression/cars/CarData.h"
#include "frontend/game/RaceScreens.h"
#include "race/ai/AIDefault.h"
#include "race/ai/AISmart.h"
#include "race/control/ControlRig.h"
#include "race/manager/RoomData.h"

using namespace cargame;
using cargame::testing::ControlRig;

namespace {

// The shipped game database with every car template replaced by the fixture car, renamed after its model
// ("Car01" ...), in the test's own assets folder; the registry is created from it and released afterwards.
class CreatePlayersTest : public cargame::testing::SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        // Kept before the switch below, so that TearDown can put it back for the tests that follow
        // in the same process.
        previousRoot = engine::Resources::Root();
        const std::filesystem::path assets = folder / "assets";
        std::filesystem::create_directories(assets / "AssetsBundle");
        std::filesystem::create_directories(assets / "Cars");
        std::filesystem::copy_file(std::filesystem::path(CARGAME_SOURCE_ASSETS) / "AssetsBundle" / "Data.json",
                                   assets / "AssetsBundle" / "Data.json");
        std::ifstream in(std::filesystem::path(CARGAME_TEST_FIXTURES) / "race" / "FixtureCar.json");
        std::stringstream text;
        text << in.rdbuf();
        // The zero is added below ten to keep two digits: 9 gives "Car09", 10 gives "Car10".
        for (int i = 1; i <= 15; ++i) {
            const std::string name = (i < 10 ? "Car0" : "Car") + std::to_string(i);
            std::string json = text.str();
            // 12 is the length of "FixtureCar" with its two quotes. Just the first occurrence is
            // replaced, and the fixture must contain it: otherwise find returns npos and replace
            // throws.
            json.replace(json.find("\"FixtureCar\""), 12, "\"" + name + "\"");
            // The unnamed stream closes at the end of the statement, so the file is complete on
            // disk before anything loads it.
            std::ofstream(assets / "Cars" / (name + ".json")) << json;
        }
        engine::Resources::SetRoot(assets);
        // Clearing after the switch keeps assets loaded under the old root from being served for
        // the same relative path.
        engine::Resources::ClearCache();
        // A fatal failure here skips the test body, but TearDown still runs, which is why
        // previousRoot is set at the top.
        ASSERT_TRUE(MyGame::Create());
    }
    void TearDown() override {
        // MyGame releases the registry when its object goes; a stand-alone one does the same.
        MyGame().OnDestroy();
        engine::Resources::SetRoot(previousRoot);
        engine::Resources::ClearCache();
        SaveFolderTest::TearDown();
    }

    // The race: four start points (even ids on lane 0), the tuning holder.
    struct Race {
        ControlRig rig;
        RoomDataManager* room = nullptr;
        // The rig member is built before this body runs, so its gameplay object is ready to be the
        // parent of the start points.
        Race() {
            engine::GameObject* holder = engine::GameObject::Create("RoomData");
            room = holder->AddComponent<RoomDataManager>();
            room->data.ItrvlMaxSpeed = {20, 40};
            room->data.ItrvlAcceleration = {10, 20};
            room->data.ItrvlWeight = {1, 2};
            room->data.ItrvlBoosts.resize(3);
            for (int i = 0; i < 4; ++i) {
                engine::GameObject* p = engine::GameObject::Create("Start" + std::to_string(i), rig.gameplay->gameObject());
                // The starts alternate between x -2 and 2, each 2.5 behind the one before: index 3
                // lies at (2, 0.5, -7.5).
                p->transform().SetPosition({i % 2 == 0 ? -2.0f : 2.0f, 0.5f, -2.5f * static_cast<float>(i)});
                rig.gameplay->startPoints.push_back(&p->transform());
            }
        }
        // Lets one world host many races in turn. Empty entries are skipped, and a frame runs
        // after the destroy requests, before the next CreatePlayers.
        void Clear() {
            for (const auto& p : rig.gameplay->players)
                if (p) engine::Destroy(p->gameObject());
            rig.Frame();
        }
    };

    std::filesystem::path previousRoot;
};

// Gives the text of the name enum, which matches the names SetUp wrote into the templates, so it
// can be compared with the names of the created objects.
std::string TemplateNameOf(CarID id) {
    return std::string(engine::EnumToName(MyGame::cars->GetCarByID(id).name));
}

TEST_F(CreatePlayersTest, PlacesOneCarPerStartPointWithTheLocalOneAtARandomIndex) {
    Race race;
    GameplayManager& gm = *race.rig.gameplay;
    const std::string usedName = TemplateNameOf(MyGame::data->GetUsedCarID());
    std::set<std::string> unlockedNames;
    for (CarID id : MyGame::cars->GetUnlockCarIDList()) unlockedNames.insert(TemplateNameOf(id));

    std::map<int, int> localAt;
    int defaults = 0;
    int smarts = 0;
    const int races = 200;
    for (int seed = 1; seed <= races; ++seed) {
        // A fixed seed per race makes the counts the same on each run, so the tolerances below
        // cannot fail by chance.
        engine::Random::Global().Seed(static_cast<uint64_t>(seed));
        gm.CreatePlayers();
        ASSERT_EQ(gm.players.size(), 4u);
        ++localAt[gm.localPlayerIndex];
        for (int id = 0; id < 4; ++id) {
            CarController* c = gm.players[static_cast<size_t>(id)];
            ASSERT_NE(c, nullptr);
            const bool local = id == gm.localPlayerIndex;
            EXPECT_EQ(c->isLocalPlayer, local);
            EXPECT_EQ(c->GetPlayerId(), id);
            EXPECT_EQ(c->gameObject()->parent(), gm.gameObject());
            const engine::Vector3 at = c->transform().position();
            const engine::Vector3 start = gm.startPoints[static_cast<size_t>(id)]->position();
            EXPECT_NEAR(glm::distance(at, start), 0, 1e-4);
            // A turn of 10 degrees about y has the quaternion component sin(5°), about 0.087. The
            // start point gives the car its position but not its rotation.
            EXPECT_NEAR(c->transform().rotation().y, engine::Quaternion(glm::radians(engine::Vector3(0, 10, 0))).y,
                        1e-4)
                << "the template's own orientation stays";
            // Ids 0 and 2 start at x -2 on lane 0, ids 1 and 3 at x 2 on lane 1.
            EXPECT_EQ(c->m_playerCar->currentLane, id % 2);
            if (local) {
                EXPECT_EQ(c->gameObject()->name(), usedName);
                EXPECT_FALSE(c->IsLocalAI());
            } else {
                EXPECT_TRUE(unlockedNames.count(c->gameObject()->name())) << c->gameObject()->name();
                // A rival driven by neither AI class raises neither counter, and the sum after the
                // loop then falls short.
                if (dynamic_cast<AIDefault*>(c->AiController.get())) ++defaults;
                auto* smart = dynamic_cast<AISmart*>(c->AiController.get());
                if (smart) {
                    ++smarts;
                    EXPECT_EQ(smart->difficulty, AISmart::Difficulty::Hard);
                }
            }
        }
        EXPECT_EQ(gm.GetLocalPlayer(), gm.players[static_cast<size_t>(gm.localPlayerIndex)].get());
        race.Clear();
    }
    // With 200 races an index is expected 50 times; the tolerance admits roughly 34 to 66.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(localAt[i] / static_cast<double>(races), 0.25, 0.08) << i;
    EXPECT_EQ(defaults + smarts, 3 * races);
    // One rival in three should have the default AI: about 200 of the 600, with 164 to 236
    // accepted.
    EXPECT_NEAR(defaults / static_cast<double>(3 * races), 1.0 / 3, 0.06);
}

TEST_F(CreatePlayersTest, TheSameSeedGivesTheSameRace) {
    Race race;
    GameplayManager& gm = *race.rig.gameplay;
    // Seeds, creates and writes the race down as text, the local index followed by name and AI
    // flag for each entry. The names are read before Clear, while the cars still exist, and
    // reseeding puts both calls at the same point of the random sequence.
    auto draw = [&] {
        engine::Random::Global().Seed(99);
        gm.CreatePlayers();
        std::string out = std::to_string(gm.localPlayerIndex);
        for (const auto& p : gm.players) out += "," + p->gameObject()->name() + ":" + std::to_string(p->IsLocalAI());
        race.Clear();
        return out;
    };
    EXPECT_EQ(draw(), draw());
}

TEST_F(CreatePlayersTest, TheCarTestSwitchRacesTheTestCar) {
    Race race;
    GameDebug* debug = engine::GameObject::Create("Debug")->AddComponent<GameDebug>();
    // Both fields are set before CreatePlayers, and the check covers the local car as well as the
    // rivals.
    debug->CAR_TEST = true;
    debug->testCar = CarID::ZHUIBU;
    race.rig.gameplay->CreatePlayers();
    for (const auto& p : race.rig.gameplay->players) EXPECT_EQ(p->gameObject()->name(), TemplateNameOf(CarID::ZHUIBU));
}

TEST_F(CreatePlayersTest, TheLocalCarsFinishCountsForTheStatisticsAndTheAnalytics) {
    Race race;
    // Presenting the race connects it to the statistics; the last test shows that a race without a
    // presenter leaves them unchanged.
    RaceScreens::Present(*race.rig.gameplay);
    auto rival = race.rig.AddDriver({.playerId = 0});
    auto local = race.rig.AddDriver({.playerId = 1, .isLocalPlayer = true});
    // The counts are compared with these starting values, so the test does not depend on what the
    // save already holds.
    const int daily = MyGame::data->GetStatisticsValue(StatisticsID::DailyFinishCount);
    const int total = MyGame::data->GetStatisticsValue(StatisticsID::TotalFinishCount);
    rival.controller->EndOfRace();
    EXPECT_EQ(MyGame::data->GetStatisticsValue(StatisticsID::DailyFinishCount), daily);
    // Set by hand because no ranking frame runs here; the same 2 must appear as the label of the
    // Ranking event.
    local.controller->playerPosition = 2;
    local.controller->EndOfRace();
    local.controller->EndOfRace();  // a second call changes nothing
    EXPECT_EQ(MyGame::data->GetStatisticsValue(StatisticsID::DailyFinishCount), daily + 1);
    EXPECT_EQ(MyGame::data->GetStatisticsValue(StatisticsID::TotalFinishCount), total + 1);
    const std::string analytics = ReadBytes("analytics.jsonl");
    EXPECT_NE(analytics.find("\"event\":\"Ranking\",\"label\":\"2\""), std::string::npos) << analytics;
    EXPECT_NE(analytics.find("\"event\":\"LevelFinish\""), std::string::npos) << analytics;
}

}  // namespace

namespace {

TEST_F(CreatePlayersTest, APresenterWatchesTheNextRaceOnlyAndSeesItsRivalsAndItsFinish) {
    std::vector<std::string> seen;
    // The callback and the listeners it adds hold seen by reference, so seen is declared outside
    // the block and outlives both races. The listeners are attached before CreatePlayers, early
    // enough to hear of the rivals.
    GameplayManager::PresentNextRace([&seen](GameplayManager& race) {
        seen.push_back("presented");
        race.events.onRivalCreated.Add([&seen](CarController&) { seen.push_back("rival"); });
        race.events.onLocalCarFinished.Add(
            [&seen](const CarController& local) { seen.push_back("finished " + std::to_string(local.playerPosition)); });
    });
    {
        // The inner block ends the first race before the second is built.
        Race watched;
        watched.rig.gameplay->CreatePlayers();
        CarController* local = watched.rig.gameplay->GetLocalPlayer();
        ASSERT_NE(local, nullptr);
        local->playerPosition = 1;
        local->EndOfRace();
    }
    // Four start points less the local car leave three rivals, reported before the finish.
    EXPECT_EQ(seen, (std::vector<std::string>{"presented", "rival", "rival", "rival", "finished 1"}));

    // The next race nobody asked to present raises into empty lists: it pays and counts nothing.
    seen.clear();
    const int finishes = MyGame::data->GetStatisticsValue(StatisticsID::TotalFinishCount);
    Race unwatched;
    unwatched.rig.gameplay->CreatePlayers();
    unwatched.rig.gameplay->GetLocalPlayer()->EndOfRace();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(MyGame::data->GetStatisticsValue(StatisticsID::TotalFinishCount), finishes);
}

}  // namespace
