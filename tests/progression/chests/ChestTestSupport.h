#pragma once

#include <memory>

#include "engine/core/Random.h"
#include "foundation/db/GameDB.h"
#include "foundation/db/RealGameData.h"
#include "foundation/save/SaveTestSupport.h"
#include "foundation/state/DebugSwitches.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "progression/chests/ChestData.h"

namespace cargame::testing {

// The game's own database, read once; each test gets its own copy to change freely.
inline std::shared_ptr<GameDB> RealGameDBCopy() {
    static const std::shared_ptr<GameDB> real = LoadRealGameDB();
    return std::make_shared<GameDB>(*real);
}

// An empty data folder and a frozen clock (SaveFolderTest), the real database, a new player's state and the
// chest service on a seeded generator, connected the way the bootstrap connects them.
class ChestFolderTest : public SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        db = RealGameDBCopy();
        StrData::init(*db);
    }

    void TearDown() override {
        chests.reset();
        data.reset();
        SaveFolderTest::TearDown();
    }

    // (Re)starts the game on the current data folder: the records are saved first, as at the end of a frame.
    void Start(const DebugSwitches& debug = {}) {
        if (data) data->AutoSave();
        chests.reset();
        data.reset();
        GameDataSettings settings;
        settings.db = db;
        settings.debug = debug;
        data = std::make_unique<GameData>(std::move(settings));
        chests = std::make_unique<ChestData>(*db, *data, random, debug);
        data->onGeneralChestAdded.Add([this](ChestID id) { chests->UpdateStatistics(id); });
    }

    static void Wait(double minutes) { engine::Clock::Advance(minutes * 60.0); }

    std::shared_ptr<GameDB> db;
    engine::Random random{20240315};
    std::unique_ptr<GameData> data;
    std::unique_ptr<ChestData> chests;
};

}  // namespace cargame::testing
