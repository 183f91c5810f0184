#pragma once

#include <array>
#include <optional>

#include "foundation/settings/GameSettings.h"
#include "foundation/state/ListenerList.h"
#include "frontend/core/IScreen.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace cargame {

// The settings ("Popup_Settings"), from the main menu and from the pause popup: music and effects volumes in
// tenths, window or full screen, English or Chinese, the frame-rate counter, the keys of the two race actions,
// the 3D resolution (the game's choice, or one of GameSettings::kRenderScales), and Quit (asked first). Each change is stored at once (GameSettings) and applied from there; the page shows
// what is in effect.
//
// A key button waits for the next key pressed and gives it to its action (Esc, the pad's B or Start give up);
// "Default keys" brings back the keys the game comes with.
class PopupSettings : public IScreen {
public:
    static constexpr float kCardInDuration = 0.2f;

    enum class Volume { Music, Effects };

    // One -/+ row.
    struct VolumeRow {
        engine::Button* minus = nullptr;
        engine::Button* plus = nullptr;
        engine::Image* bar = nullptr;
        engine::Text* value = nullptr;
    };
    // A row of two answers.
    struct ChoiceRow {
        engine::Button* first = nullptr;
        engine::Button* second = nullptr;
    };
    // The 3D resolution: the game's own choice, then each fixed scale.
    struct ScaleRow {
        engine::Button* automatic = nullptr;
        std::array<engine::Button*, GameSettings::kRenderScales.size()> fixed{};
    };
    struct KeyRow {
        engine::Button* button = nullptr;
        engine::Text* text = nullptr;
    };

    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData*) override {}
    void Show() override;
    void Hide() override {}

    // Redraws every row from the settings in effect.
    void Refresh();
    // Up or down by `steps` tenths.
    void StepVolume(Volume which, int steps);
    void ChooseFullscreen(bool fullscreen);
    void ChooseLanguage(LanguageType language);
    void ChooseShowFps(bool show);
    // Nothing: the game picks the scale from the frame times.
    void ChooseRenderScale(std::optional<float> scale);
    // The key button of `action` waits for a key.
    void StartKeyPick(RaceAction action);
    std::optional<RaceAction> pickingKey() const { return picking_; }
    void ResetKeys();
    // Quit asks first, then ends the game.
    void AskQuit();
    void Close();

    ~PopupSettings() override;
    void Update() override;
    void OnDisable() override;

    engine::GameObject* info = nullptr;
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonResetKeys = nullptr;
    engine::Button* buttonQuit = nullptr;
    VolumeRow music;
    VolumeRow effects;
    ChoiceRow display;   // window, full screen
    ChoiceRow language;  // English, Chinese
    ChoiceRow fps;       // off, on
    ScaleRow renderScale;
    KeyRow keySwitch;
    KeyRow keyBoost;

private:
    void PickKey();
    static GameSettings* Settings();
    static void ShowChoice(const ChoiceRow& row, bool second);
    static void ShowChosen(engine::Button* button, bool chosen);
    static void ShowVolume(const VolumeRow& row, float volume);

    std::optional<RaceAction> picking_;
    int pickFrame_ = -1;  // the frame the pick began: its own keys are not the answer
    ListenerList<>::Handle languageSubscription_ = 0;
};

}  // namespace cargame
