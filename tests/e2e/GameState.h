#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "GameProcess.h"  // DumpState

namespace cargame::testing {

// A counter of the dumped state; the dump leaves out counters still at 0.
inline int Statistic(const nlohmann::json& state, const char* name) {
    const auto& stats = state["statistics"];
    return stats.contains(name) ? stats[name].get<int>() : 0;
}

}  // namespace cargame::testing
