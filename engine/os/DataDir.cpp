#include "engine/os/DataDir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct DataDirState {
    std::mutex mutex;
    std::filesystem::path override;
    // The folder last handed out and created; cleared whenever the override changes.
    std::optional<std::filesystem::path> resolved;
};

DataDirState& State() {
    static DataDirState state;
    return state;
}

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Services and some sandboxes run without HOME; the password database still knows it.
    std::vector<char> buffer(16 * 1024);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return std::filesystem::temp_directory_path();
}

std::filesystem::path Resolve(const std::filesystem::path& override) {
    if (!override.empty()) return override;
    // Relative values are invalid by the XDG rules and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "cargame";
    }
    return HomeFolder() / ".local" / "share" / "cargame";
}

}  // namespace

std::filesystem::path DataDir::Get() {
    DataDirState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.resolved) return *state.resolved;

    std::filesystem::path folder = Resolve(state.override);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        // Carry on: writes will fail and be reported, but the game still runs without persistence.
        Log::Warning("cannot create data folder '" + folder.string() + "': " + ec.message());
    }
    state.resolved = folder;
    return folder;
}

bool DataDir::CheckReadable(std::string& problem) {
    const std::filesystem::path folder = Get();
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        problem = "cannot use the data folder '" + folder.string() + "': " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        problem = "the data folder '" + folder.string() + "' is not a folder";
        return false;
    }
    if (::access(folder.c_str(), R_OK | X_OK) != 0) {
        problem = "cannot read the data folder '" + folder.string() + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

void DataDir::SetOverride(const std::filesystem::path& folder) {
    DataDirState& state = State();
    std::lock_guard lock(state.mutex);
    state.override = folder;
    state.resolved.reset();
}

}  // namespace engine
