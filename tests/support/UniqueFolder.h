#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace cargame::testing {

// A new, empty folder under the system temp directory whose name starts with `prefix` and no other run can have:
// mkdtemp makes it atomically, so two test runs on one machine (two checkouts, two CI jobs, the same process id in
// two containers) never share or delete each other's folders.
inline std::filesystem::path MakeUniqueFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder '" + pattern + "': " + std::strerror(errno));
    return pattern;
}

}  // namespace cargame::testing
