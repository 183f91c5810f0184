#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "foundation/db/Enums.h"

namespace cargame {

// The game's one door to analytics. Events stay on this machine: each is appended as one JSON line to
// "analytics.jsonl" in the player's data folder,
//   {"time":"2024-03-15 10:30:00","event":"Ranking","label":"0","scene":"SCENE_2"}
// with the local time of the game clock, the event id, its label and the scene current at the time. Nothing is
// sent anywhere. Recording never stops the game: a failed append is dropped, and logged once until appending
// works again.
//
// The behaviour lives on a persistent object of the first scene and records the application's life: start on
// its first frame, pause and resume, and quit when the object goes with the process.
class AnalyticsManager : public engine::Behaviour {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    // Event ids of the application's life and of the race levels.
    static constexpr std::string_view EVENT_APP_START = "AppStart";
    static constexpr std::string_view EVENT_APP_PAUSE = "AppPause";
    static constexpr std::string_view EVENT_APP_RESUME = "AppResume";
    static constexpr std::string_view EVENT_APP_QUIT = "AppQuit";
    static constexpr std::string_view EVENT_LEVEL_START = "LevelStart";
    static constexpr std::string_view EVENT_LEVEL_FINISH = "LevelFinish";

    // The race scene's name ("SCENE_2").
    static void StartLevel(const std::string& scene);
    static void FinishLevel(const std::string& scene);
    // Finishing place, 0 for first.
    static void Ranking(int value);
    static void UseCar(CarID id);
    static void GetChest(ChestID id);
    static void OpenChest(ChestID id);
    static void GetRankReward(RankID id);

    // The form every event goes through. Returns whether the line was written (callers need not look).
    static bool Event(std::string_view eventId, std::string_view label);
    static bool Event(std::string_view eventId, int id);
    // Kept for callers of the analytics interface; records nothing.
    static void Log(std::string_view title, std::string_view label);

    // Where the scene name of each event comes from (the scene switcher); without one the field is empty.
    static void SetSceneProvider(std::function<std::string()> provider);
    static std::filesystem::path FilePath();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    static std::string CurrentScene();

    static std::function<std::string()> sceneProvider_;
    // The file whose failure was last logged: a run of failed appends to one file is logged once.
    static std::optional<std::filesystem::path> failedFile_;
};

}  // namespace cargame
