#include "foundation/save/Archive.h"

#include <cstdio>
#include <system_error>

#include "engine/core/Clock.h"
#include "engine/os/DataDir.h"
#include "engine/os/Files.h"

namespace cargame {
namespace {

std::string DamagedSuffix() {
    const engine::DateTime now = engine::Clock::Now();
    char text[32];
    std::snprintf(text, sizeof text, ".damaged-%04d%02d%02d-%02d%02d%02d", now.year(), now.month(), now.day(),
                  now.hour(), now.minute(), now.second());
    return text;
}

}  // namespace

std::filesystem::path Archive::PathOf(std::string_view name) {
    return engine::DataDir::Get() / std::filesystem::path(name);
}

bool Archive::Exists(std::string_view name) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(PathOf(name), ec);
    if (ec) return ec != std::errc::no_such_file_or_directory;
    return std::filesystem::exists(status);
}

std::optional<std::string> Archive::Read(std::string_view name, std::string* error) {
    return engine::ReadFile(PathOf(name), error, kMaxRecordBytes);
}

bool Archive::Save(std::string_view name, std::string_view bytes, std::string* error) {
    return engine::WriteFileAtomic(PathOf(name), bytes, error);
}

std::optional<std::filesystem::path> Archive::KeepAside(std::string_view name, std::string* error) {
    const std::filesystem::path source = PathOf(name);
    const std::string base = source.string() + DamagedSuffix();
    std::filesystem::path target = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n) {
        target = base + "-" + std::to_string(n);
    }

    std::filesystem::rename(source, target, ec);
    if (!ec) return target;
    // A rename can fail where a copy still works (an odd file system); the copy keeps the bytes just as well.
    // The source then stays in place and is replaced by the next write of the record.
    std::error_code copyError;
    if (std::filesystem::copy_file(source, target, copyError)) return target;
    if (error) *error = "cannot keep '" + source.string() + "' aside: " + ec.message();
    return std::nullopt;
}

}  // namespace cargame
