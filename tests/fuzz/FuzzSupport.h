#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace cargame::fuzz {

// A property the target checks: a broken one is a finding, so the process stops as a crash would.
inline void Require(bool holds, std::string_view what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz property broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace cargame::fuzz
