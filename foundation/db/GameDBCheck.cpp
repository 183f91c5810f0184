/*
 * Loads the game database straight from its JSON file and writes one line to the report: row
 * counts on success, or the first problem found. Standard exceptions raised while locating or
 * reading end here and become an error count of 1, so the caller needs only the return value.
 */
#include "foundation/db/GameDBCheck.h"

#include <exception>
#include <string>

#include "engine/assets/AssetCheck.h"
#include "engine/assets/Resources.h"
#include "foundation/db/GameDB.h"

namespace cargame {

int CheckGameDB(std::ostream& report) {
    const std::string file = std::string(GameDB::kResourcePath) + ".json";
    try {
        // Read afresh rather than from the cache, so a check after an edit sees the edit.
        GameDB::RegisterLoader();
        const auto located = engine::Resources::Locate<GameDB>(GameDB::kResourcePath);
        if (!located) {
            report << "error: " << file << ": missing (the game database)\n";
            return 1;
        }
        const std::shared_ptr<GameDB> db = GameDB::ReadFile(*located, file);
        report << "game database: " << db->DBCars.size() << " cars, " << db->DBRanks.size() << " ranks, "
               << db->DBMissions.size() << " missions, " << db->strTable.size() << " strings per language\n";
        return 0;
    } catch (const std::exception& e) {
        report << "error: " << e.what() << "\n";
        return 1;
    }
}

void RegisterGameDBCheck() {
    // A function-local static is initialised once, so repeated calls add no second check.
    static const bool registered = [] {
        engine::RegisterAssetCheck(CheckGameDB);
        return true;
    }();
    (void)registered;
}

}  // namespace cargame
