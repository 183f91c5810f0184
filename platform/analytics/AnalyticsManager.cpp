#include "platform/analytics/AnalyticsManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/os/DataDir.h"

namespace cargame {

std::function<std::string()> AnalyticsManager::sceneProvider_;
std::optional<std::filesystem::path> AnalyticsManager::failedFile_;

ENGINE_REGISTER_COMPONENT(AnalyticsManager);

namespace {

// Appends `line` to `file` as one write. A torn earlier line (a crash mid-write) is closed first so the new
// record stays readable, and a write that fails half-way is cut back off, so the file only ever gains whole
// lines. Returns an error text, empty on success.
std::string AppendLine(const std::filesystem::path& file, std::string line) {
    // Never through a link, and never waiting on a FIFO: only a regular file gains the line.
    const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    std::string error;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
    } else {
        char last = '\n';
        if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
            line.insert(line.begin(), '\n');
        size_t written = 0;
        while (written < line.size()) {
            const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = n < 0 ? std::strerror(errno) : "nothing written";
                break;
            }
            written += static_cast<size_t>(n);
        }
        if (!error.empty() && written > 0 && ::ftruncate(fd, info.st_size) != 0) error += " (partial line left)";
    }
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    return error;
}

template <class E>
std::string NameOf(E id) {
    // A value without a registered name is recorded as its number, so the record still tells which
    // one it was.
    const std::string_view name = engine::EnumToName(id);
    return name.empty() ? std::to_string(static_cast<int>(id)) : std::string(name);
}

}  // namespace

// ---- events ---------------------------------------------------------------------------------------------

void AnalyticsManager::StartLevel(const std::string& scene) {
    Event(EVENT_LEVEL_START, scene);
}
void AnalyticsManager::FinishLevel(const std::string& scene) {
    Event(EVENT_LEVEL_FINISH, scene);
}
void AnalyticsManager::Ranking(int value) {
    Event("Ranking", value);
}
void AnalyticsManager::UseCar(CarID id) {
    Event("Car_Use", NameOf(id));
}
void AnalyticsManager::GetChest(ChestID id) {
    Event("GetChest", NameOf(id));
}
void AnalyticsManager::OpenChest(ChestID id) {
    Event("OpenChest", NameOf(id));
}
void AnalyticsManager::GetRankReward(RankID id) {
    Event("RankReward", NameOf(id));
}

bool AnalyticsManager::Event(std::string_view eventId, int id) {
    return Event(eventId, std::to_string(id));
}

void AnalyticsManager::Log(std::string_view, std::string_view) {}

bool AnalyticsManager::Event(std::string_view eventId, std::string_view label) {
    std::filesystem::path file;
    std::string error;
    // Covers the path lookup as well as the record, so a standard exception from either becomes an
    // error text and does not reach the caller. If FilePath throws, file stays empty and the
    // failure is remembered under the empty path.
    try {
        file = FilePath();
        // Field order is the record's order; invalid UTF-8 in a label is replaced rather than thrown on.
        nlohmann::ordered_json record;
        record["time"] = engine::Clock::Now().ToString();
        record["event"] = std::string(eventId);
        record["label"] = std::string(label);
        record["scene"] = CurrentScene();
        // An indent of -1 writes no line breaks and JSON escapes those inside a label, so a record
        // stays on one line.
        error = AppendLine(file, record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (error.empty()) {
        failedFile_.reset();
        return true;
    }
    // An unset optional differs from every path, so the first failure is logged, as is one on a
    // different file.
    if (failedFile_ != file) {
        failedFile_ = file;
        engine::Log::Warning("analytics: cannot record events in " + file.string() + ": " + error);
    }
    return false;
}

void AnalyticsManager::SetSceneProvider(std::function<std::string()> provider) {
    sceneProvider_ = std::move(provider);
}

std::filesystem::path AnalyticsManager::FilePath() {
    return engine::DataDir::Get() / kFileName;
}

std::string AnalyticsManager::CurrentScene() {
    if (!sceneProvider_) return {};
    // A provider that throws a standard exception costs only the scene field; the event is still
    // recorded.
    try {
        return sceneProvider_();
    } catch (const std::exception&) {
        return {};
    }
}

// ---- application life -----------------------------------------------------------------------------------

void AnalyticsManager::Awake() {
    gameObject()->DontDestroyOnLoad();
}

void AnalyticsManager::Start() {
    Event(EVENT_APP_START, "");
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    Event(paused ? EVENT_APP_PAUSE : EVENT_APP_RESUME, "");
}

// The object is persistent, so it goes only when the process ends.
void AnalyticsManager::OnDestroy() {
    Event(EVENT_APP_QUIT, "");
}

}  // namespace cargame
