/*
 * Keeps the player's settings in memory and mirrors them to the engine's preferences. The
 * constructor reads each stored value once, with a fallback for what is absent. After that, the
 * setters update the member, write the preference and finish in Saved, which flushes the
 * preferences and then notifies listeners of the topic. Volumes and render scales pass through the
 * same rounding on reading and on setting, so a stored value outside the allowed choices is
 * corrected in memory.
 */
#include "foundation/settings/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/EnumNames.h"
#include "engine/os/Preferences.h"

namespace cargame {

namespace {

// The store of the data folder in use (it is rebuilt when the folder changes, so it is never kept).
engine::Preferences& Prefs() {
    return engine::Preferences::Default();
}

// Rounds to the nearest of kVolumeSteps equal steps between 0 and 1. A volume of 1.7 is clamped to
// 1 and stays 1. The finite check comes first because NaN would pass through the clamp; infinity
// also gives 0, not full volume.
float OnSteps(float volume) {
    if (!std::isfinite(volume)) return 0;
    const float steps = static_cast<float>(GameSettings::kVolumeSteps);
    return std::round(std::clamp(volume, 0.0f, 1.0f) * steps) / steps;
}

// The fallback is returned as given, without rounding to a step.
float ReadVolume(const char* key, float fallback) {
    return Prefs().HasKey(key) ? OnSteps(Prefs().GetFloat(key, fallback)) : fallback;
}

// Nullopt means that no scale is chosen. Zero, negative, non-finite and above-1 values also become
// nullopt instead of being clamped, so 1.5 does not turn into 1.
std::optional<float> NearestRenderScale(std::optional<float> scale) {
    if (!scale || !std::isfinite(*scale) || *scale <= 0 || *scale > 1) return std::nullopt;
    float best = GameSettings::kRenderScales.front();
    // The comparison is strict, so a scale exactly halfway between two choices takes the one
    // listed first.
    for (const float choice : GameSettings::kRenderScales)
        if (std::abs(choice - *scale) < std::abs(best - *scale)) best = choice;
    return best;
}

std::optional<float> ReadRenderScale() {
    const char* key = GameSettings::kRenderScaleKey;
    return Prefs().HasKey(key) ? NearestRenderScale(Prefs().GetFloat(key, 0)) : std::nullopt;
}

template <class E>
std::optional<E> ReadName(const char* key) {
    const std::string name = Prefs().GetString(key);
    return name.empty() ? std::nullopt : engine::EnumFromName<E>(name);
}

// The value `none` is stored as an absent key, which the constructor reads back as KeyCode::None
// through value_or.
template <class E>
void WriteName(const char* key, E value, E none) {
    if (value == none) {
        Prefs().DeleteKey(key);
    } else {
        Prefs().SetString(key, std::string(engine::EnumToName(value)));
    }
}

}  // namespace

// Reads only: a fallback such as firstLanguage is not written to the preferences until its setter
// is called.
GameSettings::GameSettings(LanguageType firstLanguage)
    : musicVolume_(ReadVolume(kMusicVolumeKey, kDefaultMusicVolume)),
      effectsVolume_(ReadVolume(kEffectsVolumeKey, kDefaultEffectsVolume)),
      fullscreen_(Prefs().GetInt(kFullscreenKey, 0) != 0),
      language_(ReadName<LanguageType>(kLanguageKey).value_or(firstLanguage)),
      showFps_(Prefs().GetInt(kShowFpsKey, 0) != 0),
      renderScale_(ReadRenderScale()),
      switchKey_(ReadName<engine::KeyCode>(kSwitchKeyKey).value_or(engine::KeyCode::None)),
      boostKey_(ReadName<engine::KeyCode>(kBoostKeyKey).value_or(engine::KeyCode::None)) {}

void GameSettings::SetMusicVolume(float volume) {
    musicVolume_ = OnSteps(volume);
    Prefs().SetFloat(kMusicVolumeKey, musicVolume_);
    Saved(SettingsTopic::Volumes);
}

void GameSettings::SetEffectsVolume(float volume) {
    effectsVolume_ = OnSteps(volume);
    Prefs().SetFloat(kEffectsVolumeKey, effectsVolume_);
    Saved(SettingsTopic::Volumes);
}

void GameSettings::SetFullscreen(bool fullscreen) {
    fullscreen_ = fullscreen;
    Prefs().SetInt(kFullscreenKey, fullscreen ? 1 : 0);
    Saved(SettingsTopic::Fullscreen);
}

void GameSettings::SetLanguage(LanguageType language) {
    language_ = language;
    Prefs().SetString(kLanguageKey, std::string(engine::EnumToName(language)));
    Saved(SettingsTopic::Language);
}

void GameSettings::SetShowFps(bool show) {
    showFps_ = show;
    Prefs().SetInt(kShowFpsKey, show ? 1 : 0);
    Saved(SettingsTopic::ShowFps);
}

void GameSettings::SetRenderScale(std::optional<float> scale) {
    // An unusable scale acts like a cleared one: the member becomes nullopt and the stored key is
    // deleted below.
    renderScale_ = NearestRenderScale(scale);
    if (renderScale_) {
        Prefs().SetFloat(kRenderScaleKey, *renderScale_);
    } else {
        Prefs().DeleteKey(kRenderScaleKey);
    }
    Saved(SettingsTopic::RenderScale);
}

// Both keys change before the single Saved call, so listeners never see a new switch key beside an
// old boost key.
void GameSettings::SetKeys(engine::KeyCode switchKey, engine::KeyCode boostKey) {
    switchKey_ = switchKey;
    boostKey_ = boostKey;
    WriteName(kSwitchKeyKey, switchKey, engine::KeyCode::None);
    WriteName(kBoostKeyKey, boostKey, engine::KeyCode::None);
    Saved(SettingsTopic::Keys);
}

// Setters call this last. Listeners run after the member is updated and the preferences are saved,
// so they can read the new value at once.
void GameSettings::Saved(SettingsTopic topic) {
    Prefs().Save();
    onChanged.Raise(topic);
}

}  // namespace cargame
