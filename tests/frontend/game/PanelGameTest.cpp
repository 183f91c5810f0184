/*
 * Drives the race HUD inside a running race and checks both what it displays and which car inputs
 * its buttons, keys and pad buttons produce. A test changes state on the car, the gameplay manager
 * or its events, steps frames so that the panel can react, then reads the panel's widgets or the
 * car's pressed inputs. The race, the player's car and the panel come from the shared fixture,
 * which begins with the start countdown, so the seconds stepped within a test add up from there.
 * Time scale and the loading page's direction flag are static state, which is why some tests put
 * them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/os/DataDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/boot/MySceneManager.h"
#include "foundation/state/GameData.h"
#include "frontend/core/RepeatButton.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/game/PanelGame.h"
#include "frontend/game/RaceScreens.h"
#include "frontend/loading/PanelLoading.h"
#include "frontend/showroom/ModelShowManager.h"
#include "race/car/Car.h"
#include "race/control/CarController.h"
#include "race/manager/GameplayManager.h"
#include "race/session/LocalDriver.h"
#include "race/session/RaceSession.h"
#include "support/ShippedGame.h"
#include "tests/frontend/game/RaceHudFixture.h"
#include "tests/race/support/CarTestAccess.h"

namespace cargame::testing {
namespace {

using engine::GameObject;
using engine::KeyCode;

class PanelGameTest : public RaceHudTest {};

TEST_F(PanelGameTest, TheRaceShowsTheHudWithASliderPerStartPointAndPerBoostLevel) {
    EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
    EXPECT_EQ(panel->gameObject()->name(), "Panel_Game");
    EXPECT_EQ(panel->playerSliders.size(), gm->startPoints.size());
    EXPECT_NE(panel->localPlayerSlider, nullptr);
    // The slider counts are cast to int because GetMaxBoost is compared as a signed number. Blue
    // and orange sets must have equal length, since the gauge swaps one set for the other without
    // changing the level.
    EXPECT_EQ(static_cast<int>(panel->slidersBlue.size()), car->GetMaxBoost());
    EXPECT_EQ(static_cast<int>(panel->slidersOrange.size()), car->GetMaxBoost());
    ASSERT_NE(panel->textBack, nullptr);
    EXPECT_EQ(panel->textBack->text(), "Back");
    ASSERT_NE(panel->textGuideNO2, nullptr);
    EXPECT_NE(panel->textGuideNO2->text().find("[W]"), std::string::npos) << "the guide names the keys";
    EXPECT_FALSE(Find("Guide")->activeSelf());
}

TEST_F(PanelGameTest, TheBoostGaugeFillsOneSliderPerLevelAndTurnsOrangeWhenFull) {
    // Fatal on purpose: the loop below indexes levels 0 to 2 in both slider sets and would read
    // past the end of a shorter one.
    ASSERT_EQ(panel->slidersBlue.size(), 3u);
    struct Case {
        float stock;
        float fills[3];
        bool full, canBoost;
    };
    // Level i holds the part of the stock above i, kept within 0 and 1. A stock of 2.5 therefore
    // gives 1, 1 and 0.5. Boosting becomes possible at exactly 1, while orange needs the full 3,
    // so 2.5 can boost but is still blue.
    const Case cases[] = {
        {0, {0, 0, 0}, false, false},     {0.5f, {0.5f, 0, 0}, false, false}, {1, {1, 0, 0}, false, true},
        {2.5f, {1, 1, 0.5f}, false, true}, {3, {1, 1, 1}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stock);
        SetStock(c.stock);  // through the car's boost-stock callback
        EXPECT_FLOAT_EQ(panel->m_BoostValue, c.stock);
        EXPECT_EQ(panel->canUseBoost, c.canBoost);
        EXPECT_EQ(panel->slidersBlueRoot->activeSelf(), !c.full);
        EXPECT_EQ(panel->slidersOrangeRoot->activeSelf(), c.full);
        // Both colours are filled alike even though one root is hidden, so the switch at full
        // stock never shows stale levels.
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(panel->slidersBlue[i]->fillAmount, c.fills[i]) << i;
            EXPECT_FLOAT_EQ(panel->slidersOrange[i]->fillAmount, c.fills[i]) << i;
        }
        EXPECT_EQ(panel->imageBoost->gameObject()->activeSelf(), c.canBoost);
        EXPECT_EQ(panel->imageNotBoost->gameObject()->activeSelf(), !c.canBoost);
        EXPECT_EQ(panel->hand->activeSelf(), c.full);
    }
}

TEST_F(PanelGameTest, TheBigButtonShowsTheLaneArrowOnTheGroundAndTheTrickInTheAir) {
    engine::Time::SetTimeScale(0);  // the car's own step would set its state back
    struct Case {
        bool onGround;
        int lane;
        bool lanesShown;
        float scaleX;
    };
    // Lane 1 mirrors the arrow with an x scale of -1, on the ground and in the air alike. The rows
    // cover the four combinations, because the choice of picture depends on the wheels and the
    // mirroring on the lane.
    for (const Case& c : {Case{true, 0, true, 1}, Case{true, 1, true, -1}, Case{false, 0, false, 1},
                          Case{false, 1, false, -1}}) {
        SCOPED_TRACE(std::to_string(c.onGround) + " lane " + std::to_string(c.lane));
        car->hasWheelsOnGround = c.onGround;
        car->currentLane = c.lane;
        Step();
        EXPECT_EQ(panel->imageChangeLanes->gameObject()->activeSelf(), c.lanesShown);
        EXPECT_EQ(panel->imageAeriaTrick->gameObject()->activeSelf(), !c.lanesShown);
        const engine::Vector3 s = panel->rectChangeLane->localScale();
        EXPECT_FLOAT_EQ(s.x, c.scaleX);
        EXPECT_FLOAT_EQ(s.y, 1);
        // The label must undo the mirroring of the arrow's rectangle. For lane 1 the factors are
        // -1 and -1, whose product is 1; without its own flip the text would read backwards.
        EXPECT_FLOAT_EQ(panel->textChangeLanes->transform().localScale().x * s.x, 1) << "the label reads forward";
    }
}

TEST_F(PanelGameTest, SpeedAndProgressFollowTheRace) {
    engine::Time::SetTimeScale(0);
    // The readout is not the raw speed: 12.4 has to appear as the whole number 37, so a change to
    // the display's scaling or rounding shows up here. Time is stopped first so that the car's own
    // step does not replace the value.
    car->velocityCurrentValue = {0, 0, 12.4f};
    engine::Vector3 p = car->transform().position();
    // Only z is moved, to one and a half times the finish distance, which puts the progress beyond
    // a full bar. The expected fill of 1 therefore tests the upper limit and not just the arrival.
    car->transform().SetPosition({p.x, p.y, gm->GetEndGameZ() * 1.5f});  // past the line
    Step();
    EXPECT_EQ(panel->textSpeed->text(), "37");
    EXPECT_FLOAT_EQ(panel->localPlayerSlider->fillAmount, 1) << "the bar stops at its end";
    EXPECT_FLOAT_EQ(panel->playerSliders[static_cast<size_t>(local->GetPlayerId())]->fillAmount, 1);
    for (size_t n = 0; n < panel->playerSliders.size(); ++n) {
        if (static_cast<int>(n) == local->GetPlayerId()) continue;
        // The expected value is clamped here as well, because a rival's raw progress may lie
        // outside the 0 to 1 that a bar can show. The player's own bar is skipped, having been
        // checked above.
        const float expected = std::clamp(gm->GetRaceProgress(static_cast<int>(n)), 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(panel->playerSliders[n]->fillAmount, expected) << n;
    }
}

// ---- the race at a glance ------------------------------------------------------------------------------------

TEST_F(PanelGameTest, ThePlaceReadsAsAnOrdinalOfTheField) {
    struct Case {
        int place, cars;
        const char* text;
    };
    // Places count from zero, so 0 reads "1st". A place of -1, meaning no ranking, reads as the
    // last of the field: with four cars that is "4th / 4".
    for (const Case& c : {Case{0, 4, "1st / 4"}, Case{1, 4, "2nd / 4"}, Case{2, 4, "3rd / 4"}, Case{3, 4, "4th / 4"},
                          Case{-1, 4, "4th / 4"}, Case{1, 2, "2nd / 2"}})
        EXPECT_EQ(PanelGame::PlaceText(c.place, c.cars), c.text) << c.place << " of " << c.cars;
    // The HUD shows the player's own place of the last ranking.
    Step();
    EXPECT_EQ(panel->textPlace->text(), PanelGame::PlaceText(local->GetPlayerPosition(), 4));
}

TEST_F(PanelGameTest, TheCountdownCountsThreeTwoOneWithTheStartSignalThenSaysGo) {
    struct Case {
        float left;
        const char* text;
    };
    // The seconds left are rounded up: 2.01 still reads "3", exactly 2 reads "2", and 0.2 reads
    // "1". Only at zero does the text become "GO!".
    for (const Case& c :
         {Case{3, "3"}, Case{2.01f, "3"}, Case{2, "2"}, Case{1.5f, "2"}, Case{0.2f, "1"}, Case{0, "GO!"}})
        EXPECT_EQ(PanelGame::CountdownText(c.left), c.text) << c.left;

    // The race's first frame began the start sequence: the countdown and, once the camera has come round behind
    // the car, the marker over the player's car are up.
    Step(2);
    EXPECT_TRUE(Find("Countdown")->activeInHierarchy());
    EXPECT_TRUE(panel->markerShown());
    EXPECT_EQ(panel->textCountdown->text(), "3");
    // With about three seconds at the start, 1.2 seconds leave about 1.8, which rounds up to "2".
    // The next 1.9 bring the total to 3.1, just past the start signal.
    StepSeconds(1.2);
    EXPECT_EQ(panel->textCountdown->text(), "2");
    StepSeconds(1.9);
    ASSERT_TRUE(car->isRunning) << "the cars are off";
    EXPECT_EQ(panel->textCountdown->text(), "GO!");
    EXPECT_TRUE(Find("Countdown")->activeInHierarchy());
    StepSeconds(1);
    EXPECT_FALSE(Find("Countdown")->activeInHierarchy()) << "the GO goes";
    EXPECT_TRUE(panel->markerShown()) << "the marker stays a little longer";
    StepSeconds(2);
    EXPECT_FALSE(panel->markerShown());
}

TEST_F(PanelGameTest, ACallOutShowsForAMomentAndANewerOneReplacesIt) {
    EXPECT_FALSE(panel->calloutShown());
    panel->CallOut("Takedown!");
    Step();
    EXPECT_TRUE(panel->calloutShown());
    EXPECT_EQ(panel->textCallout->text(), "Takedown!");
    StepSeconds(1);
    // The second call-out comes one second after the first. One more second later it must still be
    // up, and 1.6 seconds after its own start it must be gone. If a new call-out kept the old
    // timer, it would vanish too early.
    panel->CallOut("Wrecked!");
    StepSeconds(1);
    EXPECT_TRUE(panel->calloutShown()) << "the newer one has its own time";
    EXPECT_EQ(panel->textCallout->text(), "Wrecked!");
    StepSeconds(0.6);
    EXPECT_FALSE(panel->calloutShown());
}

// What the race tells of the player's car comes up as a call-out; what happens to a rival does not.
TEST_F(PanelGameTest, TheRaceCallsOutWhatHappensToThePlayersCar) {
    const CarController* rival = nullptr;
    // Players may be null, so they are checked before use. Whichever non-local driver comes last
    // is taken, as the test needs just one rival.
    for (const auto& p : gm->GetPlayers())
        if (p && !p->isLocalPlayer) rival = p.get();
    ASSERT_NE(rival, nullptr);
    RaceEvents& events = gm->events;
    struct Case {
        const char* name;
        std::function<void(const CarController&)> raise;
        const char* text;
    };
    const Case cases[] = {
        {"trick", [&](const CarController& c) { events.onTrickLanded.Raise(c, 372); }, "Air trick 360°"},
        {"drift", [&](const CarController& c) { events.onDriftEnded.Raise(c); }, "Drift!"},
        {"takedown", [&](const CarController& c) { events.onTakedown.Raise(c); }, "Takedown!"},
        {"slipstream", [&](const CarController& c) { events.onSlipstreamCharged.Raise(c); }, "Slipstream!"},
        {"wreck", [&](const CarController& c) { events.onWrecked.Raise(c); }, "Wrecked!"},
    };
    for (const Case& c : cases) {
        // Two seconds outlast a call-out, so the previous case cannot be mistaken for this one.
        // The rival's event is raised before the player's for the same reason: nothing may be
        // showing when its absence is checked.
        StepSeconds(2);
        ASSERT_FALSE(panel->calloutShown()) << c.name;
        c.raise(*rival);
        Step();
        EXPECT_FALSE(panel->calloutShown()) << c.name << " of a rival";
        c.raise(*local);
        Step();
        EXPECT_TRUE(panel->calloutShown()) << c.name;
        EXPECT_EQ(panel->textCallout->text(), c.text) << c.name;
    }
}

TEST_F(PanelGameTest, ARespawnMarksThePlayersCarAgain) {
    // Six seconds take the race past the countdown and past the marker shown at the start.
    // Otherwise the marker seen after the respawn could be the old one.
    StepSeconds(6);
    ASSERT_FALSE(panel->markerShown());
    gm->events.onRespawned.Raise(*local);
    Step();
    EXPECT_TRUE(panel->markerShown());
    StepSeconds(3);
    EXPECT_FALSE(panel->markerShown());
}

TEST_F(PanelGameTest, TheBoostButtonRefusesAnEmptyStockAndFiresFromOneLevel) {
    GameObject* boost = Find("Control/Button_Boost");
    const engine::Vector2 at = CentreOf(boost);
    // Just below one whole level, so the held button must be refused. The pointer stays down
    // across the refill that follows, which makes the later success come from the repeat and not
    // from a new press.
    SetStock(0.9f);
    engine::Input::InjectPointerDown(0, at);
    Step(3);
    EXPECT_FALSE(BoostPressed());
    // Still held: the repeating press takes the level as soon as it is stocked.
    SetStock(1);
    Step(6);  // past the button's 0.1 s repeat interval
    EXPECT_TRUE(BoostPressed());
    engine::Input::InjectPointerUp(0, at);
    Step();
    EXPECT_FALSE(BoostPressed());
}

TEST_F(PanelGameTest, KeysAndPadButtonsDriveTheSameInputsAsTheButtons) {
    SetStock(2);
    for (KeyCode key : {KeyCode::Space, KeyCode::GamepadA}) {
        SCOPED_TRACE(std::string(engine::EnumToName(key)));
        Key(key, true);
        EXPECT_TRUE(SwitchPressed());
        // The release is checked before the next key is tried; an input left pressed would make
        // the following key pass without doing anything.
        Key(key, false);
        EXPECT_FALSE(SwitchPressed());
    }
    for (KeyCode key : {KeyCode::UpArrow, KeyCode::W, KeyCode::LeftShift, KeyCode::GamepadX}) {
        SCOPED_TRACE(std::string(engine::EnumToName(key)));
        Key(key, true);
        EXPECT_TRUE(BoostPressed());
        Key(key, false);
        EXPECT_FALSE(BoostPressed());
    }
    SetStock(0);
    Key(KeyCode::UpArrow, true);
    EXPECT_FALSE(BoostPressed()) << "no stock, no boost from the key either";
    Key(KeyCode::UpArrow, false);
}

// The button and the key are two separate holders of one input, which may drop only when the last
// of them lets go. The test ends the key first and then the button first, since a plain on/off
// flag would fail in both orders.
TEST_F(PanelGameTest, AKeyAndAButtonHeldTogetherDoNotReleaseEachOther) {
    GameObject* trick = Find("Control/Button_AerialTrick");
    const engine::Vector2 at = CentreOf(trick);
    engine::Input::InjectPointerDown(0, at);
    Step();
    EXPECT_TRUE(SwitchPressed());
    Key(KeyCode::Space, true);
    Key(KeyCode::Space, false);
    EXPECT_TRUE(SwitchPressed()) << "the button is still held";
    Key(KeyCode::Space, true);
    engine::Input::InjectPointerUp(0, at);
    Step();
    EXPECT_TRUE(SwitchPressed()) << "the key is still held";
    Key(KeyCode::Space, false);
    EXPECT_FALSE(SwitchPressed());

    // Trick and boost at once, as two fingers would.
    SetStock(1);
    Key(KeyCode::Space, true);
    Key(KeyCode::UpArrow, true);
    EXPECT_TRUE(SwitchPressed());
    EXPECT_TRUE(BoostPressed());
    Key(KeyCode::Space, false);
    Key(KeyCode::UpArrow, false);
}

TEST_F(PanelGameTest, TheFirstRaceFreezesUnderTheGuideUntilItIsClosedAndLaterRacesSkipIt) {
    ASSERT_FALSE(MyGame::data->IsControlGuideFinished());
    GameObject* guide = Find("Guide");
    GameObject* any = Find("Guide/Button_Any");
    // The guide is due about two seconds after the countdown: it is still hidden at 1.9 and up at
    // 2.2. The race runs normally in between.
    StepSeconds(GameplayManager::kCountdownSeconds + 1.9);
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    StepSeconds(0.3);
    EXPECT_TRUE(guide->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FALSE(any->activeSelf()) << "read it first";
    const float frozenAt = engine::Time::time();
    // Game time stands still here, so the delay before the closing button appears must run on
    // unscaled time; counted in game time, the button would never come and the race would stay
    // frozen.
    StepSeconds(2.1);
    EXPECT_FLOAT_EQ(engine::Time::time(), frozenAt) << "the race stands still";
    ASSERT_TRUE(any->activeInHierarchy());
    // The lane key does not drive under the guide.
    Key(KeyCode::LeftArrow, true);
    EXPECT_FALSE(SwitchPressed());
    Key(KeyCode::LeftArrow, false);
    Click(any);
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(MyGame::data->IsControlGuideFinished());

    MyGame::uiManager->ShowControlGuide();  // the next race's countdown ends
    // 4.5 seconds exceed the 2.2 by which the guide appeared and the 2.1 in which its button did,
    // so a guide that was merely late would be caught.
    StepSeconds(4.5);
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PanelGameTest, AKeyClosesTheGuideWithoutChangingLane) {
    StepSeconds(GameplayManager::kCountdownSeconds + 4.5);
    ASSERT_TRUE(Find("Guide/Button_Any")->activeInHierarchy());
    // The press that closes the guide also belongs to the lane input. It must be swallowed for as
    // long as it is held, and only a release followed by a new press may change lane.
    Key(KeyCode::Space, true);
    EXPECT_FALSE(Find("Guide")->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(MyGame::data->IsControlGuideFinished());
    Step(3);
    EXPECT_FALSE(SwitchPressed()) << "the key that closed the guide is not a lane change";
    Key(KeyCode::Space, false);
    Key(KeyCode::Space, true);
    EXPECT_TRUE(SwitchPressed());
    Key(KeyCode::Space, false);
}

TEST_F(PanelGameTest, WithTheAutopilotDrivingTheGuideIsNotShownNorRecorded) {
    ASSERT_TRUE(GiveLocalCarDriver(AIType::Smart));
    // Longer than the wait after which the guide appears for a human driver. Nothing is recorded,
    // so a later race driven by the player can still show it.
    StepSeconds(GameplayManager::kCountdownSeconds + 5);
    EXPECT_FALSE(Find("Guide")->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(MyGame::data->IsControlGuideFinished());
}

TEST_F(PanelGameTest, TheHudHidesTheMenusTopBar) {
    GameObject* topBar = MyGame::uiManager->topBar() ? MyGame::uiManager->topBar()->gameObject() : nullptr;
    ASSERT_NE(topBar, nullptr);
    // The bar is shown explicitly first; if it were already hidden, the last expectation would
    // hold without ShowPanel doing anything.
    MyGame::uiManager->ShowTopBar();
    ASSERT_TRUE(topBar->activeSelf());
    MyGame::uiManager->ShowPanel(UIConst::PANEL_GAME);
    EXPECT_FALSE(topBar->activeSelf());
}

TEST_F(PanelGameTest, BackLeavesTheRaceForTheMenus) {
    // The flag is static and outlives the test, so it is cleared before the click, to prove that
    // leaving sets it, and again at the end for the tests that follow.
    PanelLoading::isGame2Menu = false;
    Click(Find("Buttons/Button_Back"));
    // Back asks first; Leave goes.
    ASSERT_TRUE(ShownOnCanvas("Popup_Confirm/Info/Buttons/Button_Confirm"));
    Click(FindOnCanvas("Popup_Confirm/Info/Buttons/Button_Confirm"));
    Step();
    EXPECT_EQ(GameplayManager::Instance, nullptr) << "the race scene is gone";
    EXPECT_EQ(MySceneManager::GetCurrentScene(), "Empty");
    // The panel is still read after the race scene has gone, so leaving must deactivate the HUD
    // and not destroy it.
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(PanelLoading::isGame2Menu) << "the loading page knows the way back is no way in";
    EXPECT_TRUE(ModelShowManager::Instance->gameObject()->activeSelf()) << "the showroom is back";
    ASSERT_NE(MyGame::uiManager->currentScreen(), nullptr);
    EXPECT_EQ(MyGame::uiManager->currentScreen()->gameObject()->name(), UIConst::PANEL_MAIN);
    PanelLoading::isGame2Menu = false;
}

}  // namespace
}  // namespace cargame::testing
