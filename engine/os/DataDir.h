#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The folder where the player's data lives (preferences, saves, logs). Resolved in this order: the override
// (`--data-dir`, tests), `$XDG_DATA_HOME/cargame`, `$HOME/.local/share/cargame`. The folder is created the
// first time it is asked for. The environment is read on that first call and again after each SetOverride.
class DataDir {
public:
    static std::filesystem::path Get();
    // An empty path removes the override.
    static void SetOverride(const std::filesystem::path& folder);
    // Whether the game can read its data there: the folder exists (or was made) and can be listed and opened.
    // When not, `problem` names the folder and the reason. A folder that cannot be written passes: the game then
    // keeps the player's progress in memory and says so.
    static bool CheckReadable(std::string& problem);
};

}  // namespace engine
