#pragma once

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "foundation/db/Rows.h"

namespace cargame {

class GameDB;

// The made-up names of the rivals, drawn from the name table of the game database.
class PlayerNameData {
public:
    // Draws from `random`, the game's seeded generator unless a test gives its own; it must outlive the service.
    explicit PlayerNameData(const GameDB& db, engine::Random& random = engine::Random::Global());

    // A uniformly drawn row: adj, lastName and firstName joined in that order without separators; empty when
    // the table has no rows.
    std::string GetRandomName() const;
    // The same, drawn among the rows whose name is not in `taken` (rivals of one race never share a name); any
    // row when every name is taken.
    std::string GetRandomNameOtherThan(const std::vector<std::string>& taken) const;

    std::vector<DBPlayerName> dbs;

private:
    engine::Random* random_;
};

}  // namespace cargame
