#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cargame::server {

enum class Dialect { Sqlite, Postgres };

// Every statement the store runs. The texts use $1, $2 ... for their parameters in both dialects.
enum class Sql {
    BeginWrite,
    BeginRead,
    Commit,
    Rollback,
    LockSchema,
    SchemaVersion,
    InsertSchemaVersion,
    SetSchemaVersion,
    Ping,
    Checkpoint,  // SQLite only
    FindPlayer,
    InsertPlayer,
    UpdateProfile,
    SaveSession,
    FindSession,
    PlayerForUpload,
    SetCups,
    TouchUpload,
    AddCupCount,
    AddCupBlock,
    TopPlayers,
    PlayerPlace,
    SameCupsBefore,
    MoreCupsNearest,
    SameCupsAfter,
    FewerCupsNearest,
    PlayersAbove,
    ImportPlayer,
    ImportPlayerBatch,
    ClearCupCounts,
    ClearCupBlocks,
    RebuildCupCounts,
    RebuildCupBlocks,
    Count_
};

inline constexpr int kStatementCount = static_cast<int>(Sql::Count_);

// Rows per ImportPlayerBatch statement.
inline constexpr int kImportBatch = 100;

// Cup values are grouped in blocks of this many for the ranking counts (see Store.cpp).
inline constexpr int kCupsPerBlock = 128;

// Empty for a statement the dialect does not have.
std::string_view StatementText(Sql statement, Dialect dialect);

// The schema steps, in order: step i takes the schema from version i to version i + 1.
struct SchemaStep {
    std::string what;
    std::string sql;  // several statements, no parameters
};
const std::vector<SchemaStep>& SchemaSteps(Dialect dialect);

}  // namespace cargame::server
