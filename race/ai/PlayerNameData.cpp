/*
 * Builds rival names by joining three columns of a randomly drawn table row, from a copy of the
 * table taken at construction.
 */
#include "race/ai/PlayerNameData.h"

#include <algorithm>

#include "foundation/db/GameDB.h"

namespace cargame {

PlayerNameData::PlayerNameData(const GameDB& db, engine::Random& random) : dbs(db.DBPlayerNames), random_(&random) {}

std::string PlayerNameData::GetRandomName() const {
    if (dbs.empty()) return {};
    // The index relies on Range leaving out its upper bound: three rows draw 0, 1 or 2.
    const DBPlayerName& row = dbs[static_cast<size_t>(random_->Range(0, static_cast<int>(dbs.size())))];
    return row.adj + row.lastName + row.firstName;
}

std::string PlayerNameData::GetRandomNameOtherThan(const std::vector<std::string>& taken) const {
    std::vector<std::string> free;
    for (const DBPlayerName& row : dbs) {
        std::string name = row.adj + row.lastName + row.firstName;
        if (std::find(taken.begin(), taken.end(), name) == taken.end()) free.push_back(std::move(name));
    }
    // Rows that spell the same name each stay in the draw, so a repeated name is likelier.
    if (free.empty()) return GetRandomName();
    return free[static_cast<size_t>(random_->Range(0, static_cast<int>(free.size())))];
}

}  // namespace cargame
