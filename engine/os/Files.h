#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

// Replaces `file` with `bytes` so that after a crash or power cut it holds either the old or the new content,
// never a mix: the bytes go to a temporary file in the same folder, which is synced and renamed over the
// target, and the folder is synced too. Missing parent folders are created. On failure the target is left
// as it was, no temporary file remains, and `error` (when given) says what went wrong. A symbolic link at
// `file` is replaced, never written through.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);

// The first half of WriteFileAtomic: the bytes in a fresh, synced temporary file beside `file`, named
// "<name>.tmp-<pid>-<n>". Its path, or nothing (with `error`; no temporary remains).
std::optional<std::filesystem::path> WriteTemporary(const std::filesystem::path& file, std::string_view bytes,
                                                    std::string* error = nullptr);
// Makes the entries of `folder` (created, renamed, removed files) durable.
bool SyncFolder(const std::filesystem::path& folder);

inline constexpr std::uintmax_t kNoSizeLimit = std::numeric_limits<std::uintmax_t>::max();

// The whole content of a regular file, or nothing if it is missing or cannot be read. The type is checked on
// what was opened, and opening never waits: a FIFO, a device, a socket or a folder is refused at once. A file
// larger than `maxBytes` is refused without being read, and so is one too large for the memory at hand.
// `error` says why nothing came back.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string* error = nullptr,
                                    std::uintmax_t maxBytes = kNoSizeLimit);

// "<name>.tmp-<pid>-<n>", as WriteTemporary names them: the target's name and the writer's process.
struct TemporaryName {
    std::string target;
    pid_t pid = 0;
};
std::optional<TemporaryName> ParseTemporaryName(std::string_view fileName);

// Removes the temporary files left in `folder` by writes that never finished (a killed or crashed run), for
// the targets named in `targets`. A temporary of another process that is still running is left alone. Returns
// how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder, const std::set<std::string>& targets);

}  // namespace engine
