#include "foundation/settings/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/EnumNames.h"
#include "engine/os/Preferences.h"

namespace cargame {

namespace {

// The store is looked up on every use: it is rebuilt when the data folder changes.
engine::Preferences& Prefs() {
    return engine::Preferences::Default();
}

float OnSteps(float volume) {
    if (!std::isfinite(volume)) return 0;
    const float steps = static_cast<float>(GameSettings::kVolumeSteps);
    return std::round(std::clamp(volume, 0.0f, 1.0f) * steps) / steps;
}

float ReadVolume(const char* key, float fallback) {
    return Prefs().HasKey(key) ? OnSteps(Prefs().GetFloat(key, fallback)) : fallback;
}

template <class E>
std::optional<E> ReadName(const char* key) {
    const std::string name = Prefs().GetString(key);
    return name.empty() ? std::nullopt : engine::EnumFromName<E>(name);
}

}  // namespace

GameSettings::GameSettings(LanguageType firstLanguage) : firstLanguage_(firstLanguage) {}

float GameSettings::musicVolume() const {
    return ReadVolume(kMusicVolumeKey, kDefaultMusicVolume);
}

void GameSettings::SetMusicVolume(float volume) {
    Store(SettingsTopic::Volumes, kMusicVolumeKey, OnSteps(volume));
}

float GameSettings::effectsVolume() const {
    return ReadVolume(kEffectsVolumeKey, kDefaultEffectsVolume);
}

void GameSettings::SetEffectsVolume(float volume) {
    Store(SettingsTopic::Volumes, kEffectsVolumeKey, OnSteps(volume));
}

bool GameSettings::fullscreen() const {
    return Prefs().GetInt(kFullscreenKey, 0) != 0;
}

void GameSettings::SetFullscreen(bool fullscreen) {
    Store(SettingsTopic::Fullscreen, kFullscreenKey, fullscreen ? 1 : 0);
}

LanguageType GameSettings::language() const {
    return ReadName<LanguageType>(kLanguageKey).value_or(firstLanguage_);
}

void GameSettings::SetLanguage(LanguageType language) {
    Store(SettingsTopic::Language, kLanguageKey, std::string(engine::EnumToName(language)));
}

bool GameSettings::showFps() const {
    return Prefs().GetInt(kShowFpsKey, 0) != 0;
}

void GameSettings::SetShowFps(bool show) {
    Store(SettingsTopic::ShowFps, kShowFpsKey, show ? 1 : 0);
}

const char* GameSettings::KeyOf(RaceAction action) {
    return action == RaceAction::Switch ? kSwitchKeyKey : kBoostKeyKey;
}

engine::KeyCode GameSettings::key(RaceAction action) const {
    return ReadName<engine::KeyCode>(KeyOf(action)).value_or(engine::KeyCode::None);
}

void GameSettings::SetKeys(engine::KeyCode switchKey, engine::KeyCode boostKey) {
    for (const auto& [action, bound] :
         {std::pair{RaceAction::Switch, switchKey}, std::pair{RaceAction::Boost, boostKey}}) {
        if (bound == engine::KeyCode::None) {
            Prefs().DeleteKey(KeyOf(action));
        } else {
            Prefs().SetString(KeyOf(action), std::string(engine::EnumToName(bound)));
        }
    }
    Saved(SettingsTopic::Keys);
}

void GameSettings::Store(SettingsTopic topic, const std::string& key, float value) {
    Prefs().SetFloat(key, value);
    Saved(topic);
}

void GameSettings::Store(SettingsTopic topic, const std::string& key, int value) {
    Prefs().SetInt(key, value);
    Saved(topic);
}

void GameSettings::Store(SettingsTopic topic, const std::string& key, const std::string& value) {
    Prefs().SetString(key, value);
    Saved(topic);
}

void GameSettings::Saved(SettingsTopic topic) {
    Prefs().Save();
    onChanged.Raise(topic);
}

}  // namespace cargame
