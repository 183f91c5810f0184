/*
 * Tests the settings popup over the main menu: each change must show in the page, reach
 * MyGame::settings and take effect at once in sound, window, renderer, texts or keys. The tests
 * press the real buttons, keys and pad buttons and read the result from the engine's own state.
 * Part of that state is static and outlives a world, so both fixtures put it back when they end.
 * The last suite boots the game twice in one player folder to check that the settings survive a
 * restart.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/os/DataDir.h"
#include "engine/os/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScale.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/db/GameDB.h"
#include "foundation/settings/GameSettings.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/settings/PopupSettings.h"
#include "platform/sound/GameSound.h"
#include "support/ShippedGame.h"
#include "tests/frontend/main/MainMenuFixture.h"

namespace cargame::testing {
namespace {

using engine::GameObject;
using engine::KeyCode;

constexpr const char* kSettings = "Popup_Settings";
constexpr const char* kRows = "Popup_Settings/Info/Rows/";

// The text a language's table has for `key`.
std::string TextIn(LanguageType language, STR key) {
    // Goes straight to the given language's table, so the expected text does not depend on the
    // language that is active.
    return MyGame::GameDB->StrTableOf(language)[static_cast<size_t>(key)];
}

// The settings over the main menu of a fresh player.
class PopupSettingsTest : public MainMenuTest {
protected:
    // The window switch and the fixed render scale are static, so they would carry over into the
    // next test. The switch one test installs also captures a local vector by reference and must
    // not stay in place after that test.
    void TearDown() override {
        engine::Screen::SetFullScreenSwitch({}, false);
        engine::RenderScale::SetFixed(std::nullopt);
        MainMenuTest::TearDown();
    }
    // Press and release each get a frame of their own, so the game sees one full key press and a
    // second call counts as a new one.
    void Press(KeyCode key) {
        engine::Input::InjectKey(key, true);
        Step();
        engine::Input::InjectKey(key, false);
        Step();
    }
    void OpenSettings() {
        Tap(Menu("Functions/Button_Settings"));
        ASSERT_TRUE(Shown(kSettings));
        SettleCard();
    }
    // Past a popup's entry animation, so its buttons sit where the player clicks them.
    void SettleCard() { StepSeconds(0.3); }
    void TapRow(const std::string& path) { Tap(Find(kRows + path)); }
    std::string Text(const std::string& path) const {
        GameObject* go = Find(path);
        engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : std::string("<no text>");
    }
    // The volume the sound device is told for the voice of `clip`.
    float VoiceVolume(const std::string& clip) {
        // Works with the silent backend, which keeps its voices readable. With another backend the
        // cast to a reference would throw.
        const auto& silent =
            dynamic_cast<const engine::SilentAudioBackend&>(world.GetSystem<engine::AudioSystem>().backend());
        for (const auto& [id, voice] : silent.voices())
            if (voice.clip == clip) return voice.settings.volume;
        // No volume is negative, so -1 means that no voice plays this clip.
        return -1;
    }
};

TEST_F(PopupSettingsTest, TheSettingsButtonAndEscOnTheMenuOpenThemAndEscClosesThem) {
    OpenSettings();
    Press(KeyCode::Escape);
    EXPECT_FALSE(Shown(kSettings));
    // The settings lie over the menu as a popup, so the menu panel is the current screen the whole
    // time.
    EXPECT_EQ(ui->currentScreen(), panel) << "the menu stays";

    Press(KeyCode::Escape);
    EXPECT_TRUE(Shown(kSettings)) << "Esc on the menu opens them";
    SettleCard();
    Tap(Find("Popup_Settings/Info/Button_Close"));
    EXPECT_FALSE(Shown(kSettings));
    // On the pad, Start opens the settings and B closes them, as Esc does both on the keyboard.
    Press(KeyCode::GamepadStart);
    EXPECT_TRUE(Shown(kSettings));
    Press(KeyCode::GamepadB);
    EXPECT_FALSE(Shown(kSettings));

    // Over another popup the Esc is not the menu's.
    Tap(Menu("Buttons/Button_Team"));
    ASSERT_TRUE(Shown(UIConst::POPUP_TEAM));
    Press(KeyCode::Escape);
    EXPECT_FALSE(Shown(kSettings));
}

TEST_F(PopupSettingsTest, TheVolumesMoveInTenthsAndReachWhatPlaysAtOnce) {
    ASSERT_NE(GameSound::instance, nullptr);
    ASSERT_NE(GameSound::instance->musicSource(), nullptr) << "the music plays from the start";
    ASSERT_TRUE(GameSound::instance->musicSource()->isPlaying());
    OpenSettings();
    EXPECT_EQ(Text(std::string(kRows) + "Music/Text_Value"), "60%");
    EXPECT_EQ(Text(std::string(kRows) + "Effects/Text_Value"), "100%");
    // The level the device is told must match the shown default of 60%, not just the text on the
    // page.
    EXPECT_FLOAT_EQ(VoiceVolume("Sounds/Music"), 0.6f);

    // Each tap is one tenth: 60%, 50%, 40%.
    TapRow("Music/Button_Minus");
    TapRow("Music/Button_Minus");
    EXPECT_EQ(Text(std::string(kRows) + "Music/Text_Value"), "40%");
    EXPECT_FLOAT_EQ(MyGame::settings->musicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(engine::AudioListener::groupVolume(engine::AudioGroup::Music), 0.4f);
    EXPECT_FLOAT_EQ(VoiceVolume("Sounds/Music"), 0.4f) << "the music that plays follows";

    // Three taps down and one up: 100 - 30 + 10 = 80%.
    for (int i = 0; i < 3; ++i) TapRow("Effects/Button_Minus");
    TapRow("Effects/Button_Plus");
    EXPECT_EQ(Text(std::string(kRows) + "Effects/Text_Value"), "80%");
    EXPECT_FLOAT_EQ(engine::AudioListener::groupVolume(engine::AudioGroup::Effects), 0.8f);
    // The two groups are independent: turning the effects down leaves the music at 0.4.
    EXPECT_FLOAT_EQ(engine::AudioListener::groupVolume(engine::AudioGroup::Music), 0.4f);
    GameSound::Play(SoundType::Nitro);
    EXPECT_FLOAT_EQ(VoiceVolume("Sounds/Nitro"), 0.8f) << "an effect plays at the effects' volume";
    // Three taps from 80% would add up to 110%, so this reaches the upper limit and must stop at
    // 100%.
    for (int i = 0; i < 3; ++i) TapRow("Effects/Button_Plus");
    EXPECT_EQ(Text(std::string(kRows) + "Effects/Text_Value"), "100%") << "no louder than full";
}

TEST_F(PopupSettingsTest, FullScreenAndWindowSwitchTheWindowAtOnce) {
    std::vector<bool> asked;
    // Stands in for the real window. It records each request and answers with the state that was
    // asked for, as a window that obeys would.
    engine::Screen::SetFullScreenSwitch(
        [&](bool on) {
            asked.push_back(on);
            return on;
        },
        false);
    OpenSettings();
    TapRow("Display/Button_Fullscreen");
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_TRUE(engine::Screen::fullScreen());
    EXPECT_TRUE(MyGame::settings->fullscreen());
    TapRow("Music/Button_Minus");
    // Applying the music volume must not send the window a second request, even though full screen
    // is still set.
    EXPECT_EQ(asked.size(), 1u) << "another setting leaves the window alone";
    TapRow("Display/Button_Windowed");
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
    EXPECT_FALSE(MyGame::settings->fullscreen());
}

TEST_F(PopupSettingsTest, TheFrameRateCounterShowsInTheCornerWhenAskedFor) {
    EXPECT_FALSE(Shown("Item_Fps/Label"));
    OpenSettings();
    TapRow("Fps/Button_On");
    StepSeconds(0.6);
    EXPECT_TRUE(Shown("Item_Fps/Label"));
    // The expected label is built from the same string as the counter's, with a rate of 60.
    EXPECT_EQ(Text("Item_Fps/Label/Text"), StrData::GetStr(STR::FPS_COUNTER, 60));
    TapRow("Fps/Button_Off");
    Step();
    EXPECT_FALSE(Shown("Item_Fps/Label"));
}

TEST_F(PopupSettingsTest, The3DResolutionIsTheGamesChoiceUntilThePlayerFixesOne) {
    OpenSettings();
    // Tells the chosen button by the colour of its face. A button that cannot be found counts as
    // not chosen.
    const auto chosen = [&](const std::string& button) {
        GameObject* go = Find(std::string(kRows) + "RenderScale/" + button);
        const engine::Image* face = go ? go->GetComponent<engine::Image>() : nullptr;
        return face && face->color.r < 0.5f;  // the accent blue; the idle face is near white
    };
    // An empty optional stands for Auto: no scale is fixed, and the game decides.
    EXPECT_EQ(engine::RenderScale::fixed(), std::nullopt);
    EXPECT_TRUE(chosen("Button_Auto"));
    EXPECT_EQ(Text(std::string(kRows) + "RenderScale/Button_75/Text"), "75%");

    struct Case {
        const char* button;
        std::optional<float> scale;
    };
    // Auto comes last, so the loop also covers the way back from a fixed scale to none.
    for (const Case c : {Case{"Button_75", 0.75f}, Case{"Button_50", 0.5f}, Case{"Button_100", 1.0f},
                         Case{"Button_Auto", std::nullopt}}) {
        SCOPED_TRACE(c.button);
        TapRow(std::string("RenderScale/") + c.button);
        EXPECT_EQ(MyGame::settings->renderScale(), c.scale);
        EXPECT_EQ(engine::RenderScale::fixed(), c.scale) << "the renderer takes it at once";
        // Goes over the whole row, so a button that stays lit after another was chosen is caught
        // too.
        for (const char* other : {"Button_Auto", "Button_100", "Button_75", "Button_50"})
            EXPECT_EQ(chosen(other), std::string(other) == c.button) << other;
    }
}

TEST_F(PopupSettingsTest, The3DResolutionAnswersTheKeyboardAndThePad) {
    OpenSettings();
    engine::FocusNavigator* navigator = engine::FocusNavigator::Find();
    ASSERT_NE(navigator, nullptr);
    const auto focusedName = [&] {
        const engine::Selectable* focused = navigator->focused();
        return focused ? focused->gameObject()->name() : std::string("<nothing>");
    };
    // From the boost key above, down reaches the row; the arrows and the pad move along it.
    GameObject* boostKey = Find(std::string(kRows) + "KeyBoost/Button_Key");
    ASSERT_NE(boostKey, nullptr);
    // The focus is set by hand on the row above, so the Down key has a known starting point.
    navigator->Focus(boostKey->GetComponent<engine::Selectable>());
    Press(KeyCode::DownArrow);
    // rfind with position 0 is a test for the prefix. Which button of the row gets the focus is
    // left open; the next check just requires that it belongs to the RenderScale row.
    EXPECT_EQ(focusedName().rfind("Button_", 0), 0u) << focusedName();
    EXPECT_NE(Find(std::string(kRows) + "RenderScale/" + focusedName()), nullptr) << focusedName();

    // From here the moves need an exact start: one step right of Auto is 100%, and one more is
    // 75%.
    navigator->Focus(Find(std::string(kRows) + "RenderScale/Button_Auto")->GetComponent<engine::Selectable>());
    Press(KeyCode::RightArrow);
    EXPECT_EQ(focusedName(), "Button_100");
    // Moving the focus does not choose anything. Return, and A on the pad below, press the focused
    // button.
    Press(KeyCode::Return);
    EXPECT_EQ(MyGame::settings->renderScale(), 1.0f);
    Press(KeyCode::DPadRight);
    EXPECT_EQ(focusedName(), "Button_75");
    Press(KeyCode::GamepadA);
    EXPECT_EQ(MyGame::settings->renderScale(), 0.75f);
    EXPECT_EQ(engine::RenderScale::fixed(), 0.75f);
}

TEST_F(PopupSettingsTest, AnotherLanguageRewritesEveryTextAtOnceEvenOnPagesSetUpBefore) {
    // The credits card is set up in English, then closed.
    Tap(Menu("Buttons/Button_Team"));
    SettleCard();
    Tap(Find("Popup_Team/Info/Button_Accept"));
    ASSERT_EQ(Text("Popup_Team/Info/Thanks"), TextIn(LanguageType::English, STR::TEAM_THANKS));
    ASSERT_EQ(Text("Panel_Main/Functions/Button_Play/Text"), TextIn(LanguageType::English, STR::TOGGLE_PLAY));

    // The credits card is closed at this point, yet its texts must be in the new language without
    // it being opened again.
    OpenSettings();
    TapRow("Language/Button_Chinese");
    struct Case {
        const char* path;
        STR key;
    };
    for (const Case& c :
         {Case{"Panel_Main/Functions/Button_Play/Text", STR::TOGGLE_PLAY},
          Case{"Panel_Main/Buttons/Button_Team/Text", STR::STAFF}, Case{"Popup_Team/Info/Text_Title", STR::STAFF},
          Case{"Popup_Team/Info/Thanks", STR::TEAM_THANKS}, Case{"Popup_Team/Info/Role", STR::TEAM_ROLE},
          Case{"Popup_Settings/Info/Text_Title", STR::SETTINGS},
          Case{"Popup_Settings/Info/Rows/Music/Text_Label", STR::MUSIC_VOLUME}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Text(c.path), TextIn(LanguageType::Chinese, c.key));
        // If both tables held the same text, the check above would pass without a rewrite, so the
        // two languages must differ for each key.
        EXPECT_NE(TextIn(LanguageType::Chinese, c.key), TextIn(LanguageType::English, c.key));
    }
    EXPECT_EQ(StrData::language(), LanguageType::Chinese);
    EXPECT_EQ(MyGame::settings->language(), LanguageType::Chinese);

    TapRow("Language/Button_English");
    EXPECT_EQ(Text("Popup_Team/Info/Thanks"), TextIn(LanguageType::English, STR::TEAM_THANKS));
}

TEST_F(PopupSettingsTest, AKeyButtonTakesTheNextKeyAndGivesUpOnEsc) {
    OpenSettings();
    const std::string boost = std::string(kRows) + "KeyBoost/Button_Key";
    EXPECT_EQ(Text(boost + "/Text"), "[\u2191]  [W]  [Shift]");
    Tap(Find(boost));
    EXPECT_EQ(Text(boost + "/Text"), StrData::GetStr(STR::PRESS_A_KEY));
    // The pick goes on after the refused arrow. That is why the Esc on the next line ends the pick
    // and leaves the page open.
    Press(KeyCode::LeftArrow);  // the side arrows steer: not a key to give
    Press(KeyCode::Escape);
    EXPECT_TRUE(Shown(kSettings)) << "Esc gives up the pick, it does not close the page";
    EXPECT_EQ(Text(boost + "/Text"), "[\u2191]  [W]  [Shift]");
    // None means that the player has chosen no key of their own, and the button then lists the
    // default keys.
    EXPECT_EQ(MyGame::settings->key(RaceAction::Boost), KeyCode::None);

    Tap(Find(boost));
    // A key serves one action at a time. Space moves to the boost, and the lane switch keeps just
    // its fixed arrows until the keys are reset.
    Press(KeyCode::Space);  // the lane key: it changes hands
    EXPECT_EQ(Text(boost + "/Text"), "[Space]");
    EXPECT_EQ(Text(std::string(kRows) + "KeySwitch/Button_Key/Text"), "[\u2190] [\u2192]");
    Tap(Find("Popup_Settings/Info/Buttons/Button_ResetKeys"));
    EXPECT_EQ(Text(boost + "/Text"), "[\u2191]  [W]  [Shift]");
    EXPECT_EQ(Text(std::string(kRows) + "KeySwitch/Button_Key/Text"), "[Space]  [\u2190] [\u2192]");
}

TEST_F(PopupSettingsTest, QuitAsksFirstAndOnlyLeaveEndsTheGame) {
    engine::AppOptions options;
    // Built over the same world so that the quit request can be read from it. Its main loop is not
    // started here.
    engine::Application app(world, options);
    OpenSettings();
    Tap(Find("Popup_Settings/Info/Buttons/Button_Quit"));
    ASSERT_TRUE(Shown("Popup_Confirm"));
    SettleCard();
    EXPECT_EQ(Text("Popup_Confirm/Info/Text_Title"), StrData::GetStr(STR::QUIT_TITLE));
    EXPECT_FALSE(app.quitRequested());
    Tap(Find("Popup_Confirm/Info/Buttons/Button_Close"));
    EXPECT_FALSE(Shown("Popup_Confirm"));
    EXPECT_TRUE(Shown(kSettings));
    EXPECT_FALSE(app.quitRequested());

    Tap(Find("Popup_Settings/Info/Buttons/Button_Quit"));
    // No wait for the card here: a key press, unlike a tap, does not depend on where the buttons
    // are.
    Press(KeyCode::Escape);  // Esc answers the question, not the page under it
    EXPECT_FALSE(app.quitRequested());
    EXPECT_TRUE(Shown(kSettings));
    Tap(Find("Popup_Settings/Info/Buttons/Button_Quit"));
    SettleCard();
    Tap(Find("Popup_Confirm/Info/Buttons/Button_Confirm"));
    EXPECT_TRUE(app.quitRequested());
}

// Two runs of the game, one after the other, in one player folder.
class SettingsRestartTest : public ::testing::Test {
protected:
    // Starts one run of the game. emplace destroys a world that is still there before it builds
    // the new one, and the player folder in `content` stays the same, so a second call reads what
    // the first run saved.
    void Boot() {
        world.emplace();
        engine::Input::SetScreenSize(1136, 640);
        ASSERT_TRUE(BootShippedGame(*world, 5));
        ASSERT_NE(MyGame::settings, nullptr);
    }
    // The world goes first, while the static settings are still in place, and they are put back
    // after it.
    void TearDown() override {
        world.reset();
        engine::Screen::SetFullScreenSwitch({}, false);
        engine::RenderScale::SetFixed(std::nullopt);
    }

    // Declared before `world` and therefore destroyed after it, so the folder outlasts a world
    // that still uses it.
    ShippedContent content{"cargame-settings-"};
    std::optional<engine::World> world;
};

TEST_F(SettingsRestartTest, WhatThePlayerSetHoldsInTheNextRun) {
    Boot();
    EXPECT_EQ(StrData::language(), LanguageType::English) << "the first start speaks the design's default";
    // Belongs to the first run, so it must not be used after the world is reset below.
    GameSettings& first = *MyGame::settings;
    first.SetMusicVolume(0.3f);
    first.SetEffectsVolume(0.7f);
    first.SetFullscreen(true);
    first.SetShowFps(true);
    first.SetLanguage(LanguageType::Chinese);
    // The lane switch key comes first and the boost key second, as the checks after the second
    // start show.
    first.SetKeys(KeyCode::J, KeyCode::K);
    first.SetRenderScale(0.5f);
    // Ends the first run before the file is read, so the check sees what was saved by then.
    world.reset();
    // The fixed scale is static and would still be 0.5 from the first run. Clearing it means that
    // the 0.5 found later must come from the second start.
    engine::RenderScale::SetFixed(std::nullopt);

    // On disk, as the next run reads it.
    const engine::Preferences stored(content.dataFolder() / "preferences.json");
    EXPECT_FLOAT_EQ(stored.GetFloat(GameSettings::kMusicVolumeKey), 0.3f);
    // Language and keys are stored by name and not by number, so renaming one of these enum values
    // would affect files that are already saved.
    EXPECT_EQ(stored.GetString(GameSettings::kLanguageKey), "Chinese");
    EXPECT_EQ(stored.GetString(GameSettings::kBoostKeyKey), "K");

    Boot();
    const GameSettings& next = *MyGame::settings;
    EXPECT_FLOAT_EQ(next.musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(next.effectsVolume(), 0.7f);
    EXPECT_TRUE(next.fullscreen());
    EXPECT_TRUE(next.showFps());
    EXPECT_EQ(next.key(RaceAction::Switch), KeyCode::J);
    EXPECT_EQ(next.key(RaceAction::Boost), KeyCode::K);
    EXPECT_EQ(next.renderScale(), 0.5f);
    // Reading the setting back is not enough: the second start must also pass it on to the
    // renderer, the sound groups and the texts, without the settings page being opened.
    EXPECT_EQ(engine::RenderScale::fixed(), 0.5f) << "applied at start";
    EXPECT_FLOAT_EQ(engine::AudioListener::groupVolume(engine::AudioGroup::Music), 0.3f) << "applied at start";
    EXPECT_FLOAT_EQ(engine::AudioListener::groupVolume(engine::AudioGroup::Effects), 0.7f);
    EXPECT_EQ(StrData::language(), LanguageType::Chinese);
    EXPECT_EQ(StrData::GetStr(STR::TOGGLE_PLAY),
              MyGame::GameDB->StrTableOf(LanguageType::Chinese)[static_cast<size_t>(STR::TOGGLE_PLAY)]);
}

}  // namespace
}  // namespace cargame::testing
