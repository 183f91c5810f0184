#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace engine::testing {

// A fresh, uniquely named folder under the system temp directory, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        // The process id keeps test binaries running side by side apart; the counter separates
        // folders made within one clock tick.
        path_ = std::filesystem::temp_directory_path() / ("cargame-test-" + std::to_string(::getpid()) + "-" +
                                                          std::to_string(ticks) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error_code overload reports a failed removal instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }
    // Writes `text` to the file at `child`, creating the folders on the way.
    void Write(const std::filesystem::path& child, const std::string& text) const {
        std::filesystem::create_directories((path_ / child).parent_path());
        std::ofstream(path_ / child) << text;
    }

private:
    std::filesystem::path path_;
};

}  // namespace engine::testing
