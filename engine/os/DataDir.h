#pragma once

#include <filesystem>

namespace engine {

// The folder where the player's data lives (preferences, saves, logs). Resolved in this order: the override
// (`--data-dir`, tests), `$XDG_DATA_HOME/cargame`, `$HOME/.local/share/cargame`. The folder is created the
// first time it is asked for. The environment is read on that first call and again after each SetOverride.
class DataDir {
public:
    static std::filesystem::path Get();
    // An empty path removes the override.
    static void SetOverride(const std::filesystem::path& folder);
};

}  // namespace engine
