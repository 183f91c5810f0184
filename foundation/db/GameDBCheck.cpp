#include "foundation/db/GameDBCheck.h"

#include <exception>
#include <string>

#include "engine/assets/AssetCheck.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "foundation/db/GameDB.h"

namespace cargame {

namespace {

// What the game loads by a name the database or its enums give: the race scenes (a race loads one of them at
// random), the race template of every car, the template of every road chunk. Each one missing is an error line.
int CheckReferences(const GameDB& db, const std::string& file, std::ostream& report) {
    int errors = 0;
    auto need = [&](const std::string& path, const std::string& where) {
        if (engine::Resources::Locate<engine::Template>(path)) return;
        report << "error: " << file << ": " << where << ": no template '" << path << "'\n";
        ++errors;
    };
    for (int id = 0; id < static_cast<int>(SceneID::Count); ++id) {
        const std::string name(engine::EnumToName(static_cast<SceneID>(id)));
        need("Scenes/" + name, "SceneID " + name + " (a race scene)");
    }
    for (size_t i = 0; i < db.DBCars.size(); ++i)
        need("Cars/" + std::string(engine::EnumToName(db.DBCars[i].name)),
             "DBCars[" + std::to_string(i) + "]: field 'name' (the car's race template)");
    for (size_t i = 0; i < db.DBRoadChunks.size(); ++i)
        need("Roads/" + db.DBRoadChunks[i].root + "/" + db.DBRoadChunks[i].templateName,
             "DBRoadChunks[" + std::to_string(i) + "]: fields 'root' and 'templateName'");
    return errors;
}

}  // namespace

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

int CheckGameDBReferences(std::ostream& report) {
    const std::string file = std::string(GameDB::kResourcePath) + ".json";
    const auto located = engine::Resources::Locate<GameDB>(GameDB::kResourcePath);
    if (!located) return 0;  // CheckGameDB reports it
    std::shared_ptr<GameDB> db;
    try {
        db = GameDB::ReadFile(*located, file);
    } catch (const std::exception&) {
        return 0;  // CheckGameDB reports it
    }
    return CheckReferences(*db, file, report);
}

void RegisterGameDBCheck() {
    static const bool registered = [] {
        engine::RegisterAssetCheck(CheckGameDB);
        engine::RegisterAssetCheck(CheckGameDBReferences);
        return true;
    }();
    (void)registered;
}

}  // namespace cargame
