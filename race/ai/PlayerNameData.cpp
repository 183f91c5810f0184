/*
 * Copies the name rows out of the database at construction, so later draws need only that copy and
 * the generator it points to.
 */
#include "race/ai/PlayerNameData.h"

#include "foundation/db/GameDB.h"

namespace cargame {

PlayerNameData::PlayerNameData(const GameDB& db, engine::Random& random) : dbs(db.DBPlayerNames), random_(&random) {}

std::string PlayerNameData::GetRandomName() const {
    if (dbs.empty()) return {};
    const DBPlayerName& row = dbs[static_cast<size_t>(random_->Range(0, static_cast<int>(dbs.size())))];
    return row.adj + row.lastName + row.firstName;
}

}  // namespace cargame
