/*
 * Formats each message as a tagged line and hands it to up to three outputs: stderr, a file and a
 * capture callback. The settings live in one state object behind one mutex, which Write and the
 * setters take. Write holds it for the stderr and file output, so lines from different threads do
 * not mix, and releases it before the callback runs.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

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

LogState& State() {
    // Built on the first call, so logging already works while other files' static objects are
    // being initialised.
    static LogState state;
    return state;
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
        // The 5 covers '[', the letter, ']', the space and the newline: a 10-character message
        // gives a 15-character line.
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
            std::fwrite(line.data(), 1, line.size(), state.file.get());
            // Flushed per line so the log survives a crash.
            std::fflush(state.file.get());
        }
        sink = state.sink;
    }
    // With the lock released, sink calls from several threads can overlap and arrive in another
    // order than the file's lines.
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

bool Log::SetFile(const std::filesystem::path& file) {
    // Opened before the lock is taken, so a slow open does not hold up threads that are logging.
    std::unique_ptr<std::FILE, FileCloser> opened(std::fopen(file.c_str(), "wb"));
    std::lock_guard lock(State().mutex);
    // The move closes the previous file, even when the new one failed to open.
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
    // An empty function becomes a null pointer, which Write skips; calling an empty std::function
    // would throw.
    std::shared_ptr<Sink> shared = sink ? std::make_shared<Sink>(std::move(sink)) : nullptr;
    std::lock_guard lock(State().mutex);
    State().sink = std::move(shared);
}

}  // namespace engine
