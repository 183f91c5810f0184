/*
 * Formats each message once and sends it to stderr, an optional log file and an optional callback,
 * with the settings in one process-wide state behind a mutex. Write filters by level and writes
 * both streams under that lock, then calls the callback after releasing it. SetFile moves an
 * oversized file aside, opens the path without following links, and then swaps the handle in. The
 * setters take the same lock, so a change falls between two lines, never inside one.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

namespace engine {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct LogState {
    std::mutex mutex;
    LogLevel minLevel = LogLevel::Info;
    bool toStderr = true;
    std::unique_ptr<std::FILE, FileCloser> file;
    // Shared so a sink being replaced while another thread is calling it stays alive until that call ends.
    std::shared_ptr<Log::Sink> sink;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

// "2027-01-03 08:10:42.125 " in local time.
std::string TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    // Writes 19 characters, to which the next call adds five such as ".125 ", so text needs 25
    // bytes with the terminator.
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(text + n, sizeof text - n, ".%03d ", static_cast<int>(millis));
    return text;
}

// lstat looks at a link itself, so a link counts as not regular. Errors other than a missing path
// give false, which leaves the file where it is.
bool IsRegularOrMissing(const std::filesystem::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

// FILE -> FILE.1 -> FILE.2 ...; the last one kept is overwritten. Only regular files are moved.
void RotateIfLarge(const std::filesystem::path& file, std::uintmax_t rotateAt) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (static_cast<std::uintmax_t>(info.st_size) < rotateAt) return;
    auto old = [&file](int n) { return std::filesystem::path(file.string() + "." + std::to_string(n)); };
    std::error_code ec;
    // Works down from the highest number so that no file is overwritten before it has moved: with
    // two kept, FILE.1 becomes FILE.2, then FILE becomes FILE.1. A missing FILE.1 just sets ec,
    // which is ignored.
    for (int n = Log::kKeptOldFiles; n > 1; --n) {
        if (IsRegularOrMissing(old(n - 1)) && IsRegularOrMissing(old(n))) std::filesystem::rename(old(n - 1), old(n), ec);
    }
    if (IsRegularOrMissing(old(1))) std::filesystem::rename(file, old(1), ec);
}

// Appends to a regular file only: O_NOFOLLOW refuses a link, O_NONBLOCK keeps a FIFO without a reader from
// blocking the start (it fails at once), and the file type is checked on what was actually opened.
std::FILE* OpenForAppend(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the stream owns fd and fclose will close it; on failure it still has to be closed
    // here.
    std::FILE* opened = ::fdopen(fd, "ab");
    if (!opened) ::close(fd);
    return opened;
}

}  // namespace

char Log::LevelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return 'D';
        case LogLevel::Info:
            return 'I';
        case LogLevel::Warning:
            return 'W';
        case LogLevel::Error:
            return 'E';
    }
    return '?';
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::shared_ptr<Sink> sink;
    {
        std::lock_guard lock(state.mutex);
        if (level < state.minLevel) return;

        std::string line;
        line.reserve(message.size() + 5);
        line += '[';
        line += LevelLetter(level);
        line += "] ";
        line += message;
        line += '\n';
        if (state.toStderr) {
            std::fwrite(line.data(), 1, line.size(), stderr);
        }
        if (state.file) {
            const std::string stamp = TimeStamp();
            std::fwrite(stamp.data(), 1, stamp.size(), state.file.get());
            std::fwrite(line.data(), 1, line.size(), state.file.get());
            // Flushed per line so the log survives a crash.
            std::fflush(state.file.get());
        }
        sink = state.sink;
    }
    // The view passed on still points at the caller's text, so a sink that keeps it must copy it.
    if (sink) (*sink)(level, message);
}

void Log::SetMinLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minLevel = level;
}

LogLevel Log::MinLevel() {
    std::lock_guard lock(State().mutex);
    return State().minLevel;
}

// The file work runs before the lock is taken, so other threads go on logging to the previous file
// meanwhile. The swap closes that file even when the new one failed to open.
bool Log::SetFile(const std::filesystem::path& file, std::uintmax_t rotateAt) {
    RotateIfLarge(file, rotateAt);
    std::unique_ptr<std::FILE, FileCloser> opened(OpenForAppend(file));
    std::lock_guard lock(State().mutex);
    State().file = std::move(opened);
    return State().file != nullptr;
}

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    State().file.reset();
}

void Log::SetStderr(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().toStderr = enabled;
}

void Log::SetSink(Sink sink) {
    // An empty function becomes a null pointer, so Write has just one test to make before the
    // call.
    std::shared_ptr<Sink> shared = sink ? std::make_shared<Sink>(std::move(sink)) : nullptr;
    std::lock_guard lock(State().mutex);
    State().sink = std::move(shared);
}

}  // namespace engine
