#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "engine/assets/Reflect.h"
#include "foundation/db/GameDB.h"

namespace cargame::testing {

// The game's own database file in the source tree: the tests check the content that ships.
inline std::filesystem::path RealGameDataFile() {
    return std::filesystem::path(CARGAME_SOURCE_ASSETS) / "AssetsBundle" / "Data.json";
}

inline engine::Json ReadRealGameDataJson() {
    std::ifstream in(RealGameDataFile(), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + RealGameDataFile().string());
    return engine::Json::parse(in);
}

inline std::shared_ptr<GameDB> LoadRealGameDB() {
    return GameDB::ReadFile(RealGameDataFile(), "AssetsBundle/Data.json");
}

}  // namespace cargame::testing
