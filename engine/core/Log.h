#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Process-wide text log. Each line goes to stderr (unless switched off), to the log file when one is open, and
// to the capture sink when one is set. Safe to call from any thread.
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

    // Opens (and truncates) the log file; false if it cannot be opened, in which case no file is kept.
    static bool SetFile(const std::filesystem::path& file);
    static void CloseFile();
    static void SetStderr(bool enabled);

    // Receives the bare message of every line that passes the level filter; nullptr removes it.
    // Called outside the log's lock, so a sink may itself log.
    static void SetSink(Sink sink);

    // One-letter tag used in the line prefix: "[D]", "[I]", "[W]", "[E]".
    static char LevelLetter(LogLevel level);
};

}  // namespace engine
