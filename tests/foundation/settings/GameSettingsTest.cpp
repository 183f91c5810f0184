/*
 * Checks how GameSettings reads its values from preferences.json, brings odd values into range,
 * writes each change at once and tells listeners which topic changed. Every test gets a temporary
 * folder that stands in for the data folder, and it must be in place before the first GameSettings
 * is built. The next run of the game is imitated in two ways: OnDisk opens the file through a
 * separate Preferences, and a second GameSettings reads it back as settings.
 */
#include "foundation/settings/GameSettings.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/os/DataDir.h"
#include "engine/os/Preferences.h"
#include "engine/os/TempFolder.h"

namespace cargame {
namespace {

using engine::KeyCode;

// A player folder of the test's own, as the game's data folder.
class GameSettingsTest : public ::testing::Test {
protected:
    // The folder member is built before this body runs, so its path is ready to use.
    GameSettingsTest() { engine::DataDir::SetOverride(folder.path()); }
    // The body runs before members are destroyed, so the override is dropped while the folder
    // still exists and does not leak into the next test.
    ~GameSettingsTest() override { engine::DataDir::SetOverride({}); }

    // The store as the next run reads it from the file.
    engine::Preferences OnDisk() const { return engine::Preferences(folder / "preferences.json"); }

    engine::testing::TempFolder folder;
};

TEST_F(GameSettingsTest, AFirstStartHasTheDefaultsAndTheLanguageItWasGiven) {
    const GameSettings settings(LanguageType::Chinese);
    EXPECT_FLOAT_EQ(settings.musicVolume(), GameSettings::kDefaultMusicVolume);
    EXPECT_FLOAT_EQ(settings.effectsVolume(), GameSettings::kDefaultEffectsVolume);
    EXPECT_FALSE(settings.fullscreen());
    EXPECT_FALSE(settings.showFps());
    EXPECT_EQ(settings.language(), LanguageType::Chinese);
    EXPECT_EQ(settings.key(RaceAction::Switch), KeyCode::None);
    EXPECT_EQ(settings.key(RaceAction::Boost), KeyCode::None);
    EXPECT_EQ(settings.renderScale(), std::nullopt) << "the game picks the render scale";
}

TEST_F(GameSettingsTest, EverySetterStoresAtOnceAndSaysWhatItTouched) {
    GameSettings settings;
    std::vector<SettingsTopic> told;
    settings.onChanged.Add([&](SettingsTopic topic) { told.push_back(topic); });
    settings.SetMusicVolume(0.3f);
    settings.SetEffectsVolume(0.9f);
    settings.SetFullscreen(true);
    settings.SetLanguage(LanguageType::Chinese);
    settings.SetShowFps(true);
    settings.SetKeys(KeyCode::J, KeyCode::None);
    // The comparison covers order and number: one topic per setter call. Both volumes share a
    // topic, and SetKeys reports once although it takes two keys.
    EXPECT_EQ(told,
              (std::vector<SettingsTopic>{SettingsTopic::Volumes, SettingsTopic::Volumes, SettingsTopic::Fullscreen,
                                          SettingsTopic::Language, SettingsTopic::ShowFps, SettingsTopic::Keys}));

    // Opened while the settings object is still alive, so the values must have been written by the
    // setters and not on destruction.
    const engine::Preferences disk = OnDisk();
    EXPECT_FLOAT_EQ(disk.GetFloat(GameSettings::kMusicVolumeKey), 0.3f);
    EXPECT_FLOAT_EQ(disk.GetFloat(GameSettings::kEffectsVolumeKey), 0.9f);
    EXPECT_EQ(disk.GetInt(GameSettings::kFullscreenKey), 1);
    EXPECT_EQ(disk.GetString(GameSettings::kLanguageKey), "Chinese");
    EXPECT_EQ(disk.GetInt(GameSettings::kShowFpsKey), 1);
    EXPECT_EQ(disk.GetString(GameSettings::kSwitchKeyKey), "J");
    EXPECT_FALSE(disk.HasKey(GameSettings::kBoostKeyKey)) << "a default key is not stored";

    // The next run reads them back; a language once picked wins over the first start's.
    const GameSettings next(LanguageType::English);
    EXPECT_FLOAT_EQ(next.musicVolume(), 0.3f);
    EXPECT_TRUE(next.fullscreen());
    EXPECT_EQ(next.language(), LanguageType::Chinese);
    EXPECT_EQ(next.key(RaceAction::Switch), KeyCode::J);
}

TEST_F(GameSettingsTest, VolumesStayOnTheStepsBetweenSilenceAndFull) {
    GameSettings settings;
    struct Case {
        float set, read;
    };
    // Values snap to steps of a tenth: 0.34 goes down to 0.3 and 0.36 up to 0.4. Those outside 0
    // to 1 stop at the nearer end. NaN needs a rule of its own, since it compares false with both
    // ends; it reads as silence.
    for (const Case c : {Case{0.34f, 0.3f}, Case{0.36f, 0.4f}, Case{-0.5f, 0.0f}, Case{1.7f, 1.0f}, Case{1.0f, 1.0f},
                         Case{0.0f, 0.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        SCOPED_TRACE(c.set);
        settings.SetMusicVolume(c.set);
        EXPECT_FLOAT_EQ(settings.musicVolume(), c.read);
    }
}

TEST_F(GameSettingsTest, TheRenderScaleIsTheGamesChoiceOrOneOfTheFixedScales) {
    struct Case {
        std::optional<float> set, read;
    };
    // A usable number goes to the nearest fixed scale: 0.8 becomes 0.75, and 0.3 is raised to 0.5,
    // the smallest. Zero, NaN and 1.5 are not rounded but hand the choice back to the game.
    for (const Case c : {Case{0.75f, 0.75f}, Case{1.0f, 1.0f}, Case{0.5f, 0.5f}, Case{0.8f, 0.75f},
                         Case{0.3f, 0.5f}, Case{std::nullopt, std::nullopt}, Case{1.5f, std::nullopt},
                         Case{0.0f, std::nullopt}, Case{std::numeric_limits<float>::quiet_NaN(), std::nullopt}}) {
        SCOPED_TRACE(c.set ? std::to_string(*c.set) : "the game's choice");
        GameSettings settings;
        std::vector<SettingsTopic> told;
        settings.onChanged.Add([&](SettingsTopic topic) { told.push_back(topic); });
        // A scale is stored first so that the second call has something to remove when the result
        // is the game's choice. Two notifications are expected even for the 0.5 case, so setting
        // an equal value still notifies.
        settings.SetRenderScale(0.5f);
        settings.SetRenderScale(c.set);
        EXPECT_EQ(settings.renderScale(), c.read);
        EXPECT_EQ(told, (std::vector<SettingsTopic>{SettingsTopic::RenderScale, SettingsTopic::RenderScale}));
        // Stored as a float, absent while the game picks it; the next run reads the same.
        const engine::Preferences disk = OnDisk();
        EXPECT_EQ(disk.HasKey(GameSettings::kRenderScaleKey), c.read.has_value());
        if (c.read) {
            EXPECT_FLOAT_EQ(disk.GetFloat(GameSettings::kRenderScaleKey), *c.read);
        }
        EXPECT_EQ(GameSettings().renderScale(), c.read);
    }
}

TEST_F(GameSettingsTest, WhatTheStoreCannotReadReadsAsTheDefault) {
    // Each key is spoiled in its own way: wrong type, unknown name or number out of range. Wrong
    // types and unknown names fall back to the default, whereas the 7 is a real number and is
    // limited to 1.
    folder.Write("preferences.json", R"({"settings.musicVolume": "loud", "settings.effectsVolume": 7,
        "settings.language": "Klingon", "settings.key.switch": "NoSuchKey", "settings.key.boost": 12,
        "settings.fullscreen": "yes", "settings.renderScale": "half"})");
    const GameSettings settings(LanguageType::English);
    EXPECT_FLOAT_EQ(settings.musicVolume(), GameSettings::kDefaultMusicVolume);
    EXPECT_FLOAT_EQ(settings.effectsVolume(), 1.0f) << "an out-of-range number is brought in";
    EXPECT_EQ(settings.language(), LanguageType::English);
    EXPECT_EQ(settings.key(RaceAction::Switch), KeyCode::None);
    EXPECT_EQ(settings.key(RaceAction::Boost), KeyCode::None);
    EXPECT_FALSE(settings.fullscreen());
    EXPECT_EQ(settings.renderScale(), std::nullopt);
}

}  // namespace
}  // namespace cargame
