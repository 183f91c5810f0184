#pragma once

#include <vector>

#include "foundation/db/GameDB.h"

namespace cargame {

// Access to the game-wide constants row of the game database.
class GameConstData {
public:
    static constexpr int REAL_DATA = 0;
    static constexpr int TEST_DATA = 1;

    explicit GameConstData(const GameDB* db) {
        if (db) dbGameConsts = db->DBGameConsts;
    }

    std::vector<DBGameConst> dbGameConsts;

    // The first constants row, or null when the list is empty. Readers ask at the moment of use.
    const DBGameConst* GetData() const { return dbGameConsts.empty() ? nullptr : &dbGameConsts.front(); }
};

}  // namespace cargame
