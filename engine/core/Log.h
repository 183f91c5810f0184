#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Process-wide text log. Each line goes to stderr (unless switched off), to the log file when one is open (with
// its time), and to the capture sink when one is set. Safe to call from any thread.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Lines below the minimum level are dropped everywhere, the sink included. Default: Info.
    static void Write(LogLevel level, std::string_view message);
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();

    // A log file keeps the runs before this one: lines are appended, each with the local date and time. When
    // the file has grown past `rotateAt` bytes it is moved aside as FILE.1 (FILE.1 becomes FILE.2, the oldest
    // goes) and a fresh one begins. Only a regular file (or none) is opened: a symbolic link, a FIFO or a device
    // at that path is refused, never written through or waited on. False if it cannot be opened, in which case
    // no file is kept.
    static constexpr std::uintmax_t kRotateAt = 1 << 20;
    static constexpr int kKeptOldFiles = 2;
    static bool SetFile(const std::filesystem::path& file, std::uintmax_t rotateAt = kRotateAt);
    static void CloseFile();
    static void SetStderr(bool enabled);

    // Receives the bare message of every line that passes the level filter; nullptr removes it.
    // Called outside the log's lock, so a sink may itself log.
    static void SetSink(Sink sink);

    // One-letter tag used in the line prefix: "[D]", "[I]", "[W]", "[E]".
    static char LevelLetter(LogLevel level);
};

}  // namespace engine
