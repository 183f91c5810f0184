#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "support/UniqueFolder.h"

namespace cargame::testing {

// The game program built next to the test program.
inline std::filesystem::path GameProgram() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path() / "cargame";
}

struct GameRun {
    int status = -1;     // exit status, -1 when the program did not exit normally
    std::string output;  // stdout and stderr together
};

// Runs the game in `dir` with these arguments (each one quoted) and waits for it.
inline GameRun RunGame(const std::filesystem::path& dir, const std::vector<std::string>& args) {
    std::string command = "cd '" + dir.string() + "' && SDL_AUDIODRIVER=dummy '" + GameProgram().string() + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// A fresh scratch folder named after the running test, made by mkdtemp, so two runs never share it.
inline std::filesystem::path ScratchDir(const std::string& name) {
    return MakeUniqueFolder("cargame-e2e-" + name + "-");
}

// The player's state as the game prints it (--dump-state) from the save in `dir`/data; null when it printed none.
inline nlohmann::json DumpState(const std::filesystem::path& dir) {
    const GameRun dump = RunGame(dir, {"--headless", "--dump-state", "--data-dir", "data"});
    EXPECT_EQ(dump.status, 0) << dump.output;
    const size_t start = dump.output.find("{\"currencies\"");
    if (start == std::string::npos) return {};
    return nlohmann::json::parse(dump.output.substr(start, dump.output.find('\n', start) - start), nullptr, false);
}

}  // namespace cargame::testing
