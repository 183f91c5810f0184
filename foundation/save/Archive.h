#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cargame {

// Whole-file access to the player's save files in the data folder (engine::DataDir). A record's file is the
// folder plus the record's file name, with no extension.
class Archive {
public:
    // The largest record file read. A real record is well under a kilobyte (a player owning every car and
    // every mission flag is about 500 bytes); anything this large is not a record, and reading it would cost the
    // start its time and memory.
    static constexpr std::uintmax_t kMaxRecordBytes = 4u << 20;

    static std::filesystem::path PathOf(std::string_view name);
    // Something is stored under `name` (a file, or anything else that would block writing one). An entry that
    // cannot even be looked at (no permission) counts as present: it is not a new player's missing file.
    static bool Exists(std::string_view name);
    // The whole content of a regular file of at most kMaxRecordBytes, or nothing (with `error`) when it is
    // missing, larger, not a regular file (a FIFO, a device, a folder) or cannot be read. Never waits.
    static std::optional<std::string> Read(std::string_view name, std::string* error = nullptr);
    // Replaces the file atomically: after a crash it holds the old bytes or the new ones, never a mix.
    static bool Save(std::string_view name, std::string_view bytes, std::string* error = nullptr);
    // Renames what is stored under `name` to "<name>.damaged-YYYYMMDD-HHMMSS" (local time, with "-2", "-3" ...
    // when that name is taken), so a file the game cannot read is kept for support and never written over.
    // Returns the new path, or nothing (with `error`) when the file could not be moved or copied aside.
    static std::optional<std::filesystem::path> KeepAside(std::string_view name, std::string* error = nullptr);
};

}  // namespace cargame
