/*
 * Checks that a pause stops the whole race, cars, game clock and sound, and that each way out of
 * it resumes or leaves cleanly. The main fixture brings the race past its countdown; a test then
 * pauses by key, pad, button or window event and uses the helpers to compare the race before and
 * after some frames. Popups can lie over one another, pause, settings and the leave question, and
 * Esc must act on the topmost alone. A second, smaller fixture starts from the main menu instead,
 * to follow the energy spent on a race that is abandoned.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "foundation/boot/MyGame.h"
#include "foundation/settings/GameSettings.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "foundation/time/Power.h"
#include "frontend/core/UIConst.h"
#include "frontend/game/PanelGame.h"
#include "frontend/loading/PanelLoading.h"
#include "race/manager/GameplayManager.h"
#include "tests/frontend/game/RaceHudFixture.h"
#include "tests/frontend/main/MainMenuFixture.h"
#include "tests/race/support/CarTestAccess.h"

namespace cargame::testing {
namespace {

// Paths are relative to the canvas, not to the HUD panel, so they go through FindOnCanvas or
// ShownOnCanvas. They must match the object names in the popups, since a lookup by path is the
// only link.
constexpr const char* kPause = "Popup_Pause";
constexpr const char* kResume = "Popup_Pause/Info/Buttons/Button_Resume";
constexpr const char* kPauseSettings = "Popup_Pause/Info/Buttons/Button_Settings";
constexpr const char* kPauseLeave = "Popup_Pause/Info/Buttons/Button_Leave";
constexpr const char* kQuestion = "Popup_Confirm";
constexpr const char* kQuestionYes = "Popup_Confirm/Info/Buttons/Button_Confirm";
constexpr const char* kQuestionNo = "Popup_Confirm/Info/Buttons/Button_Close";

// The race under way, past its countdown, on a player who has seen the control guide.
class PauseTest : public RaceHudTest {
protected:
    void SetUp() override {
        RaceHudTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be checked here before data, car or gm are used.
        if (HasFatalFailure()) return;
        // Without this the control guide would freeze the race about two seconds after the
        // countdown, and a test could not tell that freeze from a pause.
        MyGame::data->ControlGuideFinish();
        StepSeconds(GameplayManager::kCountdownSeconds + 1.5);
        // The cars must really be moving, otherwise "no car moves" under the pause would prove
        // nothing.
        ASSERT_GT(car->velocityCurrentValue.z, 1.0f) << "the race is on";
    }
    void TearDown() override {
        // The listener's pause is static, so a test that stops halfway through a pause would leave
        // the following tests with held sound.
        engine::AudioListener::SetPause(false);
        RaceHudTest::TearDown();
    }

    // Positions are listed in player order, leaving out empty slots and drivers without a car. Two
    // lists are equal only if the same number of cars stand at the same z, so a car that
    // disappears also counts as a difference.
    std::vector<float> CarsZ() const {
        std::vector<float> z;
        for (const auto& player : gm->GetPlayers()) {
            const Car* c = player ? player->m_playerCar.get() : nullptr;
            if (c) z.push_back(c->transform().position().z);
        }
        return z;
    }
    void Tap(KeyCode key) {
        Key(key, true);
        Key(key, false);
    }
    void ExpectFrozenFor(int frames) {
        // The comparison is exact and without tolerance, because a time scale of 0 must leave the
        // positions untouched and not merely slow the cars down.
        const std::vector<float> before = CarsZ();
        const float time = engine::Time::time();
        Step(frames);
        EXPECT_EQ(CarsZ(), before) << "no car moves";
        EXPECT_FLOAT_EQ(engine::Time::time(), time);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    }
    // Checks the clock, the sound and real movement separately, since a resume could restore one
    // and forget another. It steps 20 frames, so the car is further on and its speed may differ
    // afterwards.
    void ExpectRacing() {
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
        EXPECT_FALSE(engine::AudioListener::pause());
        const float z = car->transform().position().z;
        Step(20);
        EXPECT_GT(car->transform().position().z, z) << "the race goes on";
    }
    std::string TextOf(const std::string& path) const {
        GameObject* go = FindOnCanvas(path);
        engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
        // A missing object or text component gives a marker string, so the comparison fails with a
        // readable message where a null pointer would end the run.
        return text ? text->text() : std::string("<no text>");
    }
};

TEST_F(PauseTest, EscFreezesTheRaceUnderThePopupAndEachWayOfResumingGoesOnWhereItStood) {
    enum class Way { ResumeButton, Esc, PadStart, CloseButton };
    // The four ways share one race, so each round also proves that the resume before it left the
    // race fit to be paused again.
    for (const Way way : {Way::ResumeButton, Way::Esc, Way::PadStart, Way::CloseButton}) {
        SCOPED_TRACE(static_cast<int>(way));
        const float speed = car->velocityCurrentValue.z;
        Tap(KeyCode::Escape);
        ASSERT_TRUE(ShownOnCanvas(kPause));
        EXPECT_TRUE(panel->paused());
        EXPECT_TRUE(engine::AudioListener::pause()) << "the race's sounds are held";
        // The same source is checked again after the resume, so the engine sound must be held and
        // continued, with the object surviving the pause.
        engine::AudioSource* motor = CarTestAccess(*car).audioMotor.get();
        ASSERT_NE(motor, nullptr);
        EXPECT_FALSE(motor->isPlaying());
        ExpectFrozenFor(90);
        EXPECT_EQ(TextOf("Popup_Pause/Info/Text_Title"), StrData::GetStr(STR::PAUSED));

        switch (way) {
            case Way::ResumeButton:
                Click(FindOnCanvas(kResume));
                break;
            case Way::Esc:
                Tap(KeyCode::Escape);
                break;
            case Way::PadStart:
                Tap(KeyCode::GamepadStart);
                break;
            case Way::CloseButton:
                Click(FindOnCanvas("Popup_Pause/Info/Button_Close"));
                break;
        }
        EXPECT_FALSE(ShownOnCanvas(kPause));
        EXPECT_FALSE(panel->paused());
        EXPECT_TRUE(motor->isPlaying()) << "the engine sounds again";
        // The allowance is 5 percent plus 0.5, so 1.5 at a speed of 20; the fixed part keeps it
        // usable at low speed. This comes before ExpectRacing, whose 20 frames would give the car
        // time to change speed.
        EXPECT_NEAR(car->velocityCurrentValue.z, speed, 0.05f * speed + 0.5f) << "the car goes on at its speed";
        ExpectRacing();
    }
}

TEST_F(PauseTest, TheCarHearsNoKeyWhilePausedAndTheKeyHeldThroughItCountsOnlyOnceLetGo) {
    Tap(KeyCode::Escape);
    ASSERT_TRUE(panel->paused());
    // Pressed during the pause and still down at the resume. The HUD must ignore the whole press,
    // or a key used in the popup would change lane as soon as the race goes on.
    Key(KeyCode::Space, true);
    Step(3);
    EXPECT_FALSE(SwitchPressed());
    Click(FindOnCanvas(kResume));
    Step(2);
    EXPECT_FALSE(SwitchPressed()) << "held since before the resume";
    Key(KeyCode::Space, false);
    Key(KeyCode::Space, true);
    EXPECT_TRUE(SwitchPressed());
    Key(KeyCode::Space, false);
}

TEST_F(PauseTest, TheWindowLosingFocusOrBeingMinimisedPausesTheRace) {
    for (const bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "minimised" : "focus lost");
        if (minimised) {
            // This is the world's own pause, used for a minimised window, and is separate from the
            // HUD's paused state. Lifting it must therefore leave the popup up.
            world.SetPaused(true);
        } else {
            world.SetFocused(false);
        }
        Step();
        ASSERT_TRUE(ShownOnCanvas(kPause));
        ExpectFrozenFor(30);
        // Coming back does not resume by itself: the player finds the race as it was left.
        if (minimised) {
            world.SetPaused(false);
        } else {
            world.SetFocused(true);
        }
        Step(5);
        EXPECT_TRUE(panel->paused());
        Click(FindOnCanvas(kResume));
        ExpectRacing();
    }
}

TEST_F(PauseTest, AScriptedSessionIsNotPausedByOtherWindowsTakingTheFocus) {
    std::string error;
    // The script merely waits 600 frames, far more than this test steps, so the runner is still
    // active when the window events arrive.
    auto script = engine::ParseScript("frames 600\n", "session.txt", engine::ScriptCommands::Standard(), error);
    ASSERT_TRUE(script) << error;
    engine::ScriptRunner& runner = world.GetSystem<engine::ScriptRunner>();
    runner.Start(std::move(*script));
    Step();
    ASSERT_TRUE(runner.running());
    // Both window events are sent at once, and neither may pause the race while a script runs.
    world.SetFocused(false);
    world.SetPaused(true);
    Step();
    EXPECT_FALSE(ShownOnCanvas(kPause));
    ExpectRacing();
    // The script still pauses with Esc, as a player does.
    Tap(KeyCode::Escape);
    EXPECT_TRUE(ShownOnCanvas(kPause));
    runner.Abort("done");
}

TEST_F(PauseTest, NeitherTheGuideNorAFinishedRaceNorAnotherPageCanBePaused) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> undo;
        // Esc closes a popup (the keys' back button), so the popup is shown again before the focus goes.
        std::function<void()> again = [] {};
    };
    // Each case puts the race in a state that cannot be paused, and its undo returns it to a
    // normal race for the next one. Cases that Esc does not disturb keep the empty default for
    // again.
    const Case cases[] = {
        {"under the guide",
         [this] {
             panel->UpdateGuide(true);
             StepSeconds(2.5);
         },
         [this] { panel->UpdateGuide(false); }},
        {"after the finish", [this] { local->raceIsOver = true; }, [this] { local->raceIsOver = false; }},
        {"under another popup", [] { MyGame::uiManager->ShowPopup(UIConst::POPUP_TEAM); },
         [] { MyGame::uiManager->removeScreen(MyGame::uiManager->loadScreen(UIConst::POPUP_TEAM)); },
         [] { MyGame::uiManager->ShowPopup(UIConst::POPUP_TEAM); }},
        {"on the loading page", [this] { panel->gameObject()->SetActive(false); },
         [this] { panel->gameObject()->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Read after the arrangement, because the arrangement may change the time scale itself.
        // What matters is that neither Esc nor the lost focus alters it.
        const float scale = engine::Time::timeScale();
        Tap(KeyCode::Escape);
        Step();
        EXPECT_FALSE(ShownOnCanvas(kPause)) << "Esc";
        EXPECT_FALSE(panel->paused()) << "Esc";
        c.again();
        world.SetFocused(false);
        Step();
        EXPECT_FALSE(ShownOnCanvas(kPause)) << "focus lost";
        EXPECT_FALSE(panel->paused()) << "focus lost";
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), scale);
        // The focus returns while the case still holds, so there is no moment at which the race is
        // pausable and the window out of focus.
        world.SetFocused(true);
        c.undo();
        Step();
    }
}

TEST_F(PauseTest, BackAsksWithTheRaceStandingStillAndStayKeepsRacing) {
    Click(Find("Buttons/Button_Back"));
    ASSERT_TRUE(ShownOnCanvas(kQuestion));
    EXPECT_EQ(TextOf("Popup_Confirm/Info/Text_Title"), StrData::GetStr(STR::LEAVE_RACE_TITLE));
    EXPECT_EQ(TextOf("Popup_Confirm/Info/Text_Info"), StrData::GetStr(STR::LEAVE_RACE_TEXT));
    EXPECT_EQ(TextOf(std::string(kQuestionYes) + "/Text"), StrData::GetStr(STR::LEAVE));
    EXPECT_EQ(TextOf(std::string(kQuestionNo) + "/Text"), StrData::GetStr(STR::STAY));
    // The leave question freezes the race by itself, without the pause popup appearing as well.
    ExpectFrozenFor(30);
    EXPECT_FALSE(ShownOnCanvas(kPause)) << "the question stands alone";

    Click(FindOnCanvas(kQuestionNo));
    EXPECT_FALSE(ShownOnCanvas(kQuestion));
    ASSERT_NE(GameplayManager::Instance, nullptr);
    EXPECT_EQ(MyGame::uiManager->currentScreen(), panel);
    ExpectRacing();

    // Esc answers Stay too.
    Click(Find("Buttons/Button_Back"));
    // One key press must be used up by the question. If it also reached the HUD, closing the
    // question would open the pause at once.
    Tap(KeyCode::Escape);
    EXPECT_FALSE(ShownOnCanvas(kQuestion));
    EXPECT_FALSE(ShownOnCanvas(kPause)) << "the Esc that answered does not pause as well";
    ExpectRacing();
}

TEST_F(PauseTest, LeaveRaceFromThePauseAsksAndStayGoesBackToThePause) {
    Tap(KeyCode::Escape);
    Click(FindOnCanvas(kPauseLeave));
    ASSERT_TRUE(ShownOnCanvas(kQuestion));
    // Stay returns to where the question was asked from. Here that is the pause, so the race must
    // remain frozen; asked from the HUD's Back button, the same answer resumes the race.
    Click(FindOnCanvas(kQuestionNo));
    EXPECT_FALSE(ShownOnCanvas(kQuestion));
    EXPECT_TRUE(ShownOnCanvas(kPause));
    ExpectFrozenFor(30);

    Click(FindOnCanvas(kPauseLeave));
    Click(FindOnCanvas(kQuestionYes));
    Step();
    EXPECT_EQ(GameplayManager::Instance, nullptr) << "the race scene is gone";
    EXPECT_EQ(MyGame::uiManager->currentScreen()->gameObject()->name(), UIConst::PANEL_MAIN);
    EXPECT_FALSE(ShownOnCanvas(kPause));
    EXPECT_FALSE(ShownOnCanvas(kQuestion));
    // Leaving happens while the clock and the sound are held. Both are global, so they must be
    // released on this path too, or the menus would stay frozen and silent.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(engine::AudioListener::pause());
    PanelLoading::isGame2Menu = false;
}

TEST_F(PauseTest, ThePauseOpensTheSettingsOverItAndEscClosesThemFirst) {
    Tap(KeyCode::Escape);
    Click(FindOnCanvas(kPauseSettings));
    ASSERT_TRUE(ShownOnCanvas(UIConst::POPUP_SETTINGS));
    EXPECT_TRUE(ShownOnCanvas(kPause));
    ExpectFrozenFor(10);
    Tap(KeyCode::Escape);
    EXPECT_FALSE(ShownOnCanvas(UIConst::POPUP_SETTINGS));
    EXPECT_TRUE(ShownOnCanvas(kPause)) << "one Esc, one popup";
    Tap(KeyCode::Escape);
    EXPECT_FALSE(ShownOnCanvas(kPause));
    ExpectRacing();
}

TEST_F(PauseTest, TheKeysPickedInTheSettingsAreTheKeysTheHudAnswersTo) {
    SetStock(2);
    Tap(KeyCode::Escape);
    Click(FindOnCanvas(kPauseSettings));
    Click(FindOnCanvas("Popup_Settings/Info/Rows/KeyBoost/Button_Key"));
    // After the click the row waits for a key and shows a prompt; the next key press becomes the
    // binding and its name replaces the prompt.
    EXPECT_EQ(TextOf("Popup_Settings/Info/Rows/KeyBoost/Button_Key/Text"), StrData::GetStr(STR::PRESS_A_KEY));
    Tap(KeyCode::B);
    EXPECT_EQ(TextOf("Popup_Settings/Info/Rows/KeyBoost/Button_Key/Text"), "[B]");
    Click(FindOnCanvas("Popup_Settings/Info/Rows/KeySwitch/Button_Key"));
    Tap(KeyCode::J);
    EXPECT_EQ(MyGame::settings->key(RaceAction::Boost), KeyCode::B);
    EXPECT_EQ(MyGame::settings->key(RaceAction::Switch), KeyCode::J);
    // Two presses are needed: the first closes the settings, the second closes the pause beneath
    // them.
    Tap(KeyCode::Escape);
    Tap(KeyCode::Escape);
    ASSERT_FALSE(panel->frozen());

    struct Case {
        KeyCode key;
        bool boosts, switches;
    };
    // The new keys work and the former ones, W, the up arrow and Space, do nothing. The pad
    // buttons keep their roles, because picking a key replaces the keyboard bindings alone.
    for (const Case c :
         {Case{KeyCode::B, true, false}, Case{KeyCode::W, false, false}, Case{KeyCode::UpArrow, false, false},
          Case{KeyCode::J, false, true}, Case{KeyCode::Space, false, false}, Case{KeyCode::GamepadX, true, false},
          Case{KeyCode::GamepadA, false, true}}) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.key)));
        Key(c.key, true);
        EXPECT_EQ(BoostPressed(), c.boosts);
        EXPECT_EQ(SwitchPressed(), c.switches);
        Key(c.key, false);
        // The stock is refilled after each key, so that an empty stock can never be the reason why
        // a later row, such as the pad's boost, fails to boost.
        SetStock(2);
        Step(2);
    }
    // The guide's text must name the newly picked key, even though the panel was built with the
    // earlier one.
    EXPECT_NE(TextOf("Panel_Game/Guide/NO2/Text").find("[B]"), std::string::npos);

    // Back to the keys the game comes with.
    Tap(KeyCode::Escape);
    Click(FindOnCanvas(kPauseSettings));
    Click(FindOnCanvas("Popup_Settings/Info/Buttons/Button_ResetKeys"));
    Tap(KeyCode::Escape);
    Tap(KeyCode::Escape);
    SetStock(2);
    Key(KeyCode::W, true);
    EXPECT_TRUE(BoostPressed());
    Key(KeyCode::W, false);
}

// From the main menu into a race as the player goes, and out of it by Back.
class LeaveRaceTest : public MainMenuTest {};

TEST_F(LeaveRaceTest, LeavingAskedRaceGoesToTheMenuAndTheEnergySpentIsNotReturned) {
    // Read before Play is tapped, so that the later comparisons include what entering the race
    // costs.
    const int power = data->GetCurrency(CurrencyID::POWER);
    Tap(Menu("Functions/Button_Play"));
    // Waits for the HUD for at most 900 frames and stops as soon as it is the current page.
    // Running out of frames is reported by the assertion below, not by the loop.
    for (int frame = 0; frame < 15 * 60 && CurrentPage() != UIConst::PANEL_GAME; ++frame) Step();
    ASSERT_EQ(CurrentPage(), UIConst::PANEL_GAME);
    StepSeconds(1);
    EXPECT_EQ(data->GetCurrency(CurrencyID::POWER), power - Power::LEVEL_USE);

    Click(Find("Panel_Game/Buttons/Button_Back"));
    ASSERT_TRUE(Shown(kQuestion));
    Click(Find(kQuestionYes));
    StepSeconds(1);
    EXPECT_EQ(CurrentPage(), UIConst::PANEL_MAIN);
    EXPECT_EQ(GameplayManager::Instance, nullptr);
    // Compared with the amount before the race, less one entry: a refund would give a higher
    // figure and a second charge a lower one.
    EXPECT_EQ(data->GetCurrency(CurrencyID::POWER), power - Power::LEVEL_USE) << "nothing is paid back";
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyFinishCount), 0) << "a race left is no race finished";
}

}  // namespace
}  // namespace cargame::testing
