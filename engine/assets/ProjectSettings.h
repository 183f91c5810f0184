#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Layers.h"

namespace engine {

class World;

// The game-wide settings of Settings/Project.json: the named layers and which of them collide, the fixed step,
// and the first scene to load.
class ProjectSettings {
public:
    static constexpr const char* kResourcePath = "Settings/Project";

    std::array<std::string, Layers::kCount> layers;  // "" for unnamed layers
    std::vector<std::pair<int, int>> ignoredCollisions;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;
    std::string firstScene;

    // Throws ContentError naming the file and the key.
    static ProjectSettings Parse(const Json& content, const std::string& fileName = "Settings/Project.json");
    static ProjectSettings ReadFile(const std::filesystem::path& file,
                                    const std::string& fileName = "Settings/Project.json");
    // Replaces the layer table and collision matrix, and sets the world's time steps.
    void Apply(World& world) const;
};

// Reads Settings/Project.json under the assets folder and applies it. On failure nothing is applied, the reason
// goes to `error` (and the log) and false is returned.
bool LoadProjectSettings(World& world, std::string* error = nullptr);
// Same, and keeps what was read (the first scene) in `loaded`.
bool LoadProjectSettings(World& world, ProjectSettings& loaded, std::string* error = nullptr);

}  // namespace engine
