/*
 * Runs races on the shipped content and reads back what a player would see and what the save was
 * paid. The fixture boots a fresh game for each test. A watched race is loaded through Watch and
 * then moved on frame by frame by the test, which lets it look at the pages in between; the
 * unwatched one goes whole through RaceSession::Run. Save and cars are reached through static
 * pointers such as MyGame::data and GameplayManager::Instance, so the boot, and for the cars a
 * first race frame, has to come before the checks.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "frontend/core/IScreen.h"
#include "frontend/core/ItemName.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/game/RaceScreens.h"
#include "frontend/showroom/ModelShowManager.h"
#include "race/car/Car.h"
#include "race/car/CarPaints.h"
#include "race/control/CarController.h"
#include "race/manager/GameplayManager.h"
#include "race/session/LocalDriver.h"
#include "race/session/RaceSession.h"
#include "support/ShippedGame.h"

using namespace cargame;

namespace {

// What a race started from the command line does to the screens and to the player's save.
class RaceScreensTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no test goes on with an
    // unbooted world.
    void SetUp() override { ASSERT_TRUE(cargame::testing::BootShippedGame(world, 9, RaceSession::kFrameTime)); }

    // Loads `scene` as a race the screens show, as a windowed --race does.
    void Watch(const char* scene) {
        RaceOptions options;
        options.scene = scene;
        std::string error;
        // The screens are told of the race before Prepare loads it and take over only once it is
        // loaded; keep the three calls in this order.
        RaceScreens::PresentNextRace();
        ASSERT_TRUE(RaceSession::Prepare(world, options, error)) << error;
        RaceScreens::TakeOver(true);
    }
    std::string CurrentPage() const {
        const IScreen* current = MyGame::uiManager ? MyGame::uiManager->currentScreen() : nullptr;
        return current && current->gameObject()->activeSelf() ? current->gameObject()->name() : std::string();
    }
    static bool Shown(const std::string& path) {
        const engine::GameObject* canvas = engine::GameObject::FindInScenes("Canvas", true);
        const engine::GameObject* go = canvas ? canvas->FindChildPath(path) : nullptr;
        return go && go->activeInHierarchy();
    }
    // The save's race-dependent values, as one text to compare.
    static std::string Payouts() {
        // The spaces keep neighbouring numbers apart: 1 coin and 12 cups must not read the same as
        // 11 coins and 2 cups.
        const GameData& d = *MyGame::data;
        return std::to_string(d.GetCurrency(CurrencyID::COIN)) + " " + std::to_string(d.GetCurrency(CurrencyID::CUP)) +
               " " + std::to_string(d.GetDailyRacingCount()) + " " +
               std::to_string(d.GetStatisticsValue(StatisticsID::DailyFinishCount));
    }

    // Declared before the world, so the content is set up first and outlives the world when the
    // fixture is destroyed.
    cargame::testing::ShippedContent content{"cargame-race-screens-"};
    engine::World world;
};

TEST_F(RaceScreensTest, AWatchedRaceHasItsHudFromTheStartAndPaysItsResultAtTheFinish) {
    const int coins = MyGame::data->GetCurrency(CurrencyID::COIN);
    Watch("SCENE_1");
    EXPECT_EQ(CurrentPage(), UIConst::PANEL_GAME);
    EXPECT_FALSE(ModelShowManager::Instance->gameObject()->activeSelf());
    // The race manager makes the cars in its first frame, so there is nobody to give a driver to
    // before it.
    world.Frame(RaceSession::kFrameTime);
    ASSERT_TRUE(GiveLocalCarDriver(AIType::Smart));
    CarController* local = GameplayManager::Instance->GetLocalPlayer();
    ASSERT_NE(local, nullptr);
    // At most 7200 frames, two minutes at 60 a second; the check after the loop tells a finish
    // from running out of frames.
    for (int frame = 0; frame < 120 * 60 && !local->GetRaceIsOver(); ++frame) {
        world.Frame(RaceSession::kFrameTime);
        // Long past the splash's three seconds: the menu never comes over the race.
        ASSERT_EQ(CurrentPage(), UIConst::PANEL_GAME) << frame;
    }
    ASSERT_TRUE(local->GetRaceIsOver());
    EXPECT_TRUE(Shown(UIConst::POPUP_FINISH));
    // The reward is looked up by the place the car really took, so the test does not depend on the
    // smart driver winning.
    const DBGameReward* reward = MyGame::data->GetGameReward(local->GetPlayerPosition());
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(MyGame::data->GetCurrency(CurrencyID::COIN), coins + reward->coin);
    EXPECT_EQ(MyGame::data->GetDailyRacingCount(), 1);
    EXPECT_EQ(MyGame::data->GetStatisticsValue(StatisticsID::DailyFinishCount), 1);
}

// A new player owns one car, so every rival drives it too: each wears another of the model's paints, the
// player's car its own, and each rival's plate carries a name of its own, wide enough for it.
TEST_F(RaceScreensTest, RivalsOnThePlayersModelLookLikeThemselvesAndGoByNamesOfTheirOwn) {
    Watch("SCENE_1");
    world.Frame(RaceSession::kFrameTime);
    const GameplayManager& race = *GameplayManager::Instance;
    const Car* own = race.GetLocalPlayer()->m_playerCar.get();
    ASSERT_NE(own, nullptr);
    // A paint is a mesh of its own here, so comparing the Body's meshes compares paints.
    const auto meshOf = [](const Car& car) {
        return car.gameObject()->FindChild("Body")->GetComponent<engine::MeshFilter>()->mesh;
    };
    const auto* ownPaints = own->gameObject()->FindChild("Body")->GetComponent<CarPaints>();
    ASSERT_NE(ownPaints, nullptr);
    ASSERT_GE(ownPaints->Count(), 4);
    EXPECT_EQ(meshOf(*own), ownPaints->paints.front()) << "the player's car keeps its own paint";

    // Starts with the player's paint, so a rival wearing that one fails the insert below as well.
    std::set<engine::Mesh*> paints{meshOf(*own).get()};
    for (const auto& player : race.GetPlayers()) {
        if (!player || player->isLocalPlayer) continue;
        ASSERT_EQ(player->m_playerCar->carID, own->carID) << "rivals drive the one car a new player owns";
        EXPECT_TRUE(paints.insert(meshOf(*player->m_playerCar).get()).second) << "a paint worn twice";
    }
    // The player's paint and three more: this also fails if the loop met fewer rivals.
    EXPECT_EQ(paints.size(), 4u);

    const engine::GameObject* layer = engine::GameObject::FindInScenes(ItemName::kNamesLayer, true);
    ASSERT_NE(layer, nullptr);
    std::vector<ItemName*> plates;
    layer->GetComponentsInChildren(plates, true);
    ASSERT_EQ(plates.size(), 3u) << "one plate a rival";
    std::set<std::string> names;
    for (const ItemName* plate : plates) {
        const std::string name = plate->text->text();
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        const float width = static_cast<const engine::RectTransform&>(plate->transform()).sizeDelta().x;
        EXPECT_GE(width, ItemName::NameWidth(name, plate->text->fontSize) + 40) << name;
    }
}

TEST_F(RaceScreensTest, APlateGrowsForALongNameAndKeepsItsSizeForAShortOne) {
    engine::GameObject* target = engine::GameObject::Create("Target");
    ItemName* plate = ItemName::Create(target, "Al");
    ASSERT_NE(plate, nullptr);
    const auto width = [&] { return static_cast<engine::RectTransform&>(plate->transform()).sizeDelta().x; };
    const float templateWidth = width();
    // 19 letters against 2 are 9.5 times as many; asking for five times leaves room for letters of
    // different widths.
    EXPECT_GT(ItemName::NameWidth("FrostyLindqvistHugo", 20), ItemName::NameWidth("Al", 20) * 5);
    plate->SetName("FrostyLindqvistHugo");
    EXPECT_GT(width(), templateWidth);
    EXPECT_GE(width(), ItemName::NameWidth("FrostyLindqvistHugo", plate->text->fontSize) + 40);
    // Back to the short name on the same plate: the width must shrink again, not just grow.
    plate->SetName("Al");
    EXPECT_FLOAT_EQ(width(), templateWidth);
}

TEST_F(RaceScreensTest, ARaceNobodyWatchesBringsUpNoScreenAndLeavesTheSaveAlone) {
    const std::string before = Payouts();
    RaceOptions options;
    options.scene = "SCENE_2";
    options.autopilot = AIType::Smart;
    std::string error;
    RaceScreens::TakeOver(false);
    const auto results = RaceSession::Run(world, options, error);
    // Only a race run to its end makes the unchanged save below mean something.
    ASSERT_TRUE(RaceSession::AllFinished(results)) << error;
    EXPECT_EQ(CurrentPage(), "");
    EXPECT_FALSE(Shown(UIConst::POPUP_FINISH));
    EXPECT_FALSE(Shown(UIConst::PANEL_MAIN));
    EXPECT_EQ(Payouts(), before);
}

}  // namespace
