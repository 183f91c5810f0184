#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces `file` with `bytes` so that after a crash or power cut it holds either the old or the new content,
// never a mix: the bytes go to a temporary file in the same folder, which is synced and renamed over the
// target, and the folder is synced too. Missing parent folders are created. On failure the target is left
// as it was, no temporary file remains, and `error` (when given) says what went wrong.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);

// The whole content of a regular file, or nothing if it is missing or cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

}  // namespace engine
