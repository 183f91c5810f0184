#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "GameProcess.h"

namespace cargame::testing {

// The player's state as the game prints it, read from the data folder "data" under `dir`.
inline nlohmann::json DumpState(const std::filesystem::path& dir) {
    const GameRun dump = RunGame(dir, {"--headless", "--dump-state", "--data-dir", "data"});
    EXPECT_EQ(dump.status, 0) << dump.output;
    const size_t start = dump.output.find("{\"currencies\"");
    if (start == std::string::npos) return {};
    return nlohmann::json::parse(dump.output.substr(start, dump.output.find('\n', start) - start), nullptr, false);
}

// A counter of the dumped state; the dump leaves out counters still at 0.
inline int Statistic(const nlohmann::json& state, const char* name) {
    const auto& stats = state["statistics"];
    return stats.contains(name) ? stats[name].get<int>() : 0;
}

}  // namespace cargame::testing
