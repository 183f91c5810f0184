#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/input/Input.h"
#include "foundation/db/Enums.h"
#include "foundation/state/ListenerList.h"

namespace cargame {

// The two controls of a race that the player may put on keys of their own.
enum class RaceAction { Switch, Boost };

// What a change of the settings touched.
enum class SettingsTopic { Volumes, Fullscreen, Language, ShowFps, Keys, RenderScale };

// The player's settings, kept in the preferences store ("preferences.json" in the data folder, see
// engine/os/Preferences.h) so that they hold from one run to the next. Every setter stores at once and raises
// onChanged with what it touched; the composition root applies volumes, window and language from there.
//
// The values are read from the store once, when the settings are made, and kept: the race reads the keys every
// frame. A value the store lacks, or holds in a form it cannot read, reads as its default.
class GameSettings {
public:
    static constexpr float kDefaultMusicVolume = 0.6f;
    static constexpr float kDefaultEffectsVolume = 1.0f;
    // The volumes move in tenths: the -/+ steps of the settings page.
    static constexpr int kVolumeSteps = 10;

    // The preference keys.
    static constexpr const char* kMusicVolumeKey = "settings.musicVolume";
    static constexpr const char* kEffectsVolumeKey = "settings.effectsVolume";
    static constexpr const char* kFullscreenKey = "settings.fullscreen";
    static constexpr const char* kLanguageKey = "settings.language";
    static constexpr const char* kShowFpsKey = "settings.showFps";
    static constexpr const char* kSwitchKeyKey = "settings.key.switch";
    static constexpr const char* kBoostKeyKey = "settings.key.boost";
    // The 3D render scale the player fixed (a float, 1 = full size); absent while the game picks it.
    static constexpr const char* kRenderScaleKey = "settings.renderScale";
    // The fixed scales the settings page offers, besides the game's own choice.
    static constexpr std::array<float, 3> kRenderScales{1.0f, 0.75f, 0.5f};

    // `firstLanguage`: the language until the player picks one (the developer switch LANGUAGE).
    explicit GameSettings(LanguageType firstLanguage = LanguageType::English);

    // 0..1, kept on the steps.
    float musicVolume() const { return musicVolume_; }
    void SetMusicVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }
    void SetEffectsVolume(float volume);

    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool fullscreen);

    LanguageType language() const { return language_; }
    void SetLanguage(LanguageType language);

    bool showFps() const { return showFps_; }
    void SetShowFps(bool show);

    // The size the 3D scene is drawn at, as a share of the window (the interface is always drawn full size):
    // nothing while the game picks it from the frame times (the default), else one of kRenderScales (a stored
    // value between them reads as the nearest; one that cannot be read, as the game's choice).
    std::optional<float> renderScale() const { return renderScale_; }
    void SetRenderScale(std::optional<float> scale);

    // The keyboard key the player gave the action; KeyCode::None while it keeps its own keys. Both are set at
    // once, so a key moved from one action to the other is one change.
    engine::KeyCode key(RaceAction action) const { return action == RaceAction::Switch ? switchKey_ : boostKey_; }
    void SetKeys(engine::KeyCode switchKey, engine::KeyCode boostKey);

    ListenerList<SettingsTopic> onChanged;

private:
    void Saved(SettingsTopic topic);

    float musicVolume_ = kDefaultMusicVolume;
    float effectsVolume_ = kDefaultEffectsVolume;
    bool fullscreen_ = false;
    LanguageType language_;
    bool showFps_ = false;
    std::optional<float> renderScale_;
    engine::KeyCode switchKey_ = engine::KeyCode::None;
    engine::KeyCode boostKey_ = engine::KeyCode::None;
};

}  // namespace cargame
