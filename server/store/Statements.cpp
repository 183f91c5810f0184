/*
 * Supplies the SQL text of every statement and schema step for both dialects. StatementText first
 * picks the texts that differ, which concern transactions, locks and the checkpoint, and leaves
 * the rest to Shared. The ranking rests on three tables: players holds the rows, cup_counts the
 * number of players per cup value and cup_blocks the same per block of values. No trigger ties
 * them together, so a change of cups must also be applied to both count tables.
 */
#include "server/store/Statements.h"

#include <string>
#include <utility>
#include <vector>

namespace cargame::server {
namespace {

// The columns a ranking row is read with, for RankRow.
#define RANK_COLUMNS "uid, nickname, face, cups"
// Each VALUES list used with this must give eight values in this order. The inserts below write an
// empty user_data and a last_upload_at of 0.
#define IMPORT_COLUMNS "(user_key, nickname, face, user_data, cups, cups_at, last_upload_at, created_at)"

// Builds one INSERT for exactly kImportBatch rows, so a smaller group of players does not fit it.
// The second row has p = 5 and reads ($6, $7, $8, '', $9, $10, 0, $10); 100 rows take 500
// parameters.
std::string ImportBatchText() {
    std::string text = "INSERT INTO players " IMPORT_COLUMNS " VALUES ";
    for (int row = 0; row < kImportBatch; ++row) {
        const int p = row * 5;
        if (row > 0) text += ", ";
        // Five parameters a row: key, nickname, face, cups, time reached (also the creation time).
        text += "($" + std::to_string(p + 1) + ", $" + std::to_string(p + 2) + ", $" + std::to_string(p + 3) +
                ", '', $" + std::to_string(p + 4) + ", $" + std::to_string(p + 5) + ", 0, $" + std::to_string(p + 5) +
                ")";
    }
    return text;
}

// The views returned point at literals or at the two static strings, so they stay valid after the
// call. An empty view means that there is no shared text.
std::string_view Shared(Sql statement) {
    static const std::string importBatch = ImportBatchText();
    static const std::string rebuildBlocks = "INSERT INTO cup_blocks (block, players) SELECT cups / " +
                                             std::to_string(kCupsPerBlock) + ", COUNT(*) FROM players GROUP BY 1";
    switch (statement) {
        case Sql::Commit:
            return "COMMIT";
        case Sql::Rollback:
            return "ROLLBACK";
        case Sql::SchemaVersion:
            return "SELECT version FROM schema_version";
        case Sql::InsertSchemaVersion:
            return "INSERT INTO schema_version (version) VALUES ($1)";
        case Sql::SetSchemaVersion:
            return "UPDATE schema_version SET version = $1";
        case Sql::Ping:
            return "SELECT 1";
        case Sql::FindPlayer:
            return "SELECT uid, nickname, face, user_data, cups FROM players WHERE user_key = $1";
        // A user_key that already exists returns no row instead of an error, which tells the
        // caller that nothing was inserted.
        case Sql::InsertPlayer:
            return "INSERT INTO players " IMPORT_COLUMNS
                   " VALUES ($1, $2, $3, '', 0, $4, 0, $4) ON CONFLICT (user_key) DO NOTHING RETURNING uid";
        case Sql::UpdateProfile:
            return "UPDATE players SET nickname = $2, face = $3, user_data = $4 WHERE uid = $1 RETURNING uid";
        // The uid is the key of sessions, so saving again replaces the player's earlier token and
        // expiry.
        case Sql::SaveSession:
            return "INSERT INTO sessions (uid, token_hash, expires_at) VALUES ($1, $2, $3) ON CONFLICT (uid) DO "
                   "UPDATE SET token_hash = excluded.token_hash, expires_at = excluded.expires_at";
        case Sql::FindSession:
            return "SELECT token_hash, expires_at FROM sessions WHERE uid = $1";
        case Sql::SetCups:
            return "UPDATE players SET cups = $2, cups_at = $3, last_upload_at = $3 WHERE uid = $1";
        // Leaves cups_at alone, so the player keeps the same place among those with equal cups.
        case Sql::TouchUpload:
            return "UPDATE players SET last_upload_at = $2 WHERE uid = $1";
        // Adds $2 to the count already there, or starts a row with it; $2 is a change, not the new
        // total.
        case Sql::AddCupCount:
            return "INSERT INTO cup_counts (cups, players) VALUES ($1, $2) ON CONFLICT (cups) DO UPDATE SET players "
                   "= cup_counts.players + excluded.players";
        case Sql::AddCupBlock:
            return "INSERT INTO cup_blocks (block, players) VALUES ($1, $2) ON CONFLICT (block) DO UPDATE SET "
                   "players = cup_blocks.players + excluded.players";
        // This order is the ranking: more cups first, then the earlier cups_at, then the lower
        // uid. The index players_by_ranking has the same order, and the neighbour queries below
        // must agree with it.
        case Sql::TopPlayers:
            return "SELECT " RANK_COLUMNS " FROM players ORDER BY cups DESC, cups_at, uid LIMIT $1";
        case Sql::PlayerPlace:
            return "SELECT cups, cups_at, nickname, face FROM players WHERE uid = $1";
        // Reads upwards from a player, nearest first, so the rows come in reverse ranking order.
        // With equal cups reached at times 10, 20 and 30, the player at 30 gets 20 and then 10.
        // MoreCupsNearest runs in reverse too, while the two queries for lower places follow the
        // ranking.
        case Sql::SameCupsBefore:
            return "SELECT " RANK_COLUMNS
                   " FROM players WHERE cups = $1 AND (cups_at, uid) < ($2, $3) "
                   "ORDER BY cups_at DESC, uid DESC LIMIT $4";
        case Sql::MoreCupsNearest:
            return "SELECT " RANK_COLUMNS
                   " FROM players WHERE cups > $1 ORDER BY cups, cups_at DESC, uid DESC "
                   "LIMIT $2";
        case Sql::SameCupsAfter:
            return "SELECT " RANK_COLUMNS
                   " FROM players WHERE cups = $1 AND (cups_at, uid) > ($2, $3) "
                   "ORDER BY cups_at, uid LIMIT $4";
        case Sql::FewerCupsNearest:
            return "SELECT " RANK_COLUMNS " FROM players WHERE cups < $1 ORDER BY cups DESC, cups_at, uid LIMIT $2";
        // Counts players with more cups by adding whole blocks to the rest of the player's own
        // block. For 300 cups the parameters are 2, 300 and 384: blocks above 2 cover 384 and up,
        // and cup_counts covers 301 to 383. COALESCE turns the NULL sum of no rows into 0.
        case Sql::PlayersAbove:
            return "SELECT (SELECT COALESCE(SUM(players), 0) FROM cup_blocks WHERE block > $1) + "
                   "(SELECT COALESCE(SUM(players), 0) FROM cup_counts WHERE cups > $2 AND cups < $3)";
        case Sql::ImportPlayer:
            return "INSERT INTO players " IMPORT_COLUMNS " VALUES ($1, $2, $3, '', $4, $5, 0, $5)";
        case Sql::ImportPlayerBatch:
            return importBatch;
        case Sql::ClearCupCounts:
            return "DELETE FROM cup_counts";
        case Sql::ClearCupBlocks:
            return "DELETE FROM cup_blocks";
        // Both rebuilds insert plain rows, so the table must be cleared first or existing keys
        // make them fail.
        case Sql::RebuildCupCounts:
            return "INSERT INTO cup_counts (cups, players) SELECT cups, COUNT(*) FROM players GROUP BY 1";
        // Integer division gives the block: 300 / 128 is 2, which holds the values 256 to 383.
        case Sql::RebuildCupBlocks:
            return rebuildBlocks;
        default:
            return {};
    }
}

// The schema is written once; only the key columns differ, written {uid} and {uid-reference}. SQLite's uid
// must be "INTEGER PRIMARY KEY" to be the row id; PostgreSQL gives it an identity. BIGINT is an integer column
// in SQLite too.
constexpr std::string_view kPlayersStep = R"(
CREATE TABLE players (
    uid {uid},
    user_key TEXT NOT NULL UNIQUE,
    nickname TEXT NOT NULL,
    face TEXT NOT NULL,
    user_data TEXT NOT NULL,
    cups INTEGER NOT NULL CHECK (cups >= 0),
    cups_at BIGINT NOT NULL,
    last_upload_at BIGINT NOT NULL,
    created_at BIGINT NOT NULL
);
CREATE INDEX players_by_ranking ON players (cups DESC, cups_at, uid);
CREATE TABLE cup_counts (cups INTEGER PRIMARY KEY, players INTEGER NOT NULL);
CREATE TABLE cup_blocks (block INTEGER PRIMARY KEY, players INTEGER NOT NULL);
)";

// With uid as the primary key a player has at most one session, and SaveSession's ON CONFLICT
// (uid) relies on that key.
constexpr std::string_view kSessionsStep = R"(
CREATE TABLE sessions (
    uid {uid-reference} REFERENCES players (uid),
    token_hash TEXT NOT NULL,
    expires_at BIGINT NOT NULL
);
)";

std::string ForDialect(std::string_view text, Dialect dialect) {
    const bool sqlite = dialect == Dialect::Sqlite;
    const std::pair<std::string_view, std::string_view> keys[] = {
        {"{uid}", sqlite ? "INTEGER PRIMARY KEY" : "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"},
        {"{uid-reference}", sqlite ? "INTEGER PRIMARY KEY" : "BIGINT PRIMARY KEY"},
    };
    std::string out(text);
    for (const auto& [name, value] : keys) {
        // The search goes on after the inserted text, so a replacement is not scanned again.
        for (size_t at = out.find(name); at != std::string::npos; at = out.find(name, at + value.size())) {
            out.replace(at, name.size(), value);
        }
    }
    return out;
}

std::vector<SchemaStep> MakeSteps(Dialect dialect) {
    return {
        {"players and the ranking counts", ForDialect(kPlayersStep, dialect)},
        {"login sessions", ForDialect(kSessionsStep, dialect)},
    };
}

}  // namespace

std::string_view StatementText(Sql statement, Dialect dialect) {
    if (dialect == Dialect::Sqlite) {
        switch (statement) {
            // IMMEDIATE takes the write lock at once, so two writers never both read and then clash.
            case Sql::BeginWrite:
                return "BEGIN IMMEDIATE";
            case Sql::BeginRead:
                return "BEGIN";
            // Takes no lock of its own; under SQLite the write lock of BEGIN IMMEDIATE already
            // keeps other writers out.
            case Sql::LockSchema:
                return "SELECT 1";
            case Sql::PlayerForUpload:
                return "SELECT cups, last_upload_at FROM players WHERE uid = $1";
            // Copies what it can of the log into the database file without waiting for anyone.
            case Sql::Checkpoint:
                return "PRAGMA wal_checkpoint(PASSIVE)";
            default:
                return Shared(statement);
        }
    }
    switch (statement) {
        case Sql::BeginWrite:
            return "BEGIN";
        // One snapshot for all the reads of a ranking answer.
        case Sql::BeginRead:
            return "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";
        // Servers starting together on one database migrate one after the other.
        case Sql::LockSchema:
            return "SELECT pg_advisory_xact_lock(7302012001)";
        // FOR UPDATE holds the player's row until the transaction ends, so two uploads for one
        // player cannot both work from the same old cups.
        case Sql::PlayerForUpload:
            return "SELECT cups, last_upload_at FROM players WHERE uid = $1 FOR UPDATE";
        // Checkpoint ends up here and gets an empty text from Shared, which PostgresConnection
        // reports as an error.
        default:
            return Shared(statement);
    }
}

// Both lists are built on the first call and live until the program ends, so the reference stays
// valid.
const std::vector<SchemaStep>& SchemaSteps(Dialect dialect) {
    static const std::vector<SchemaStep> sqlite = MakeSteps(Dialect::Sqlite);
    static const std::vector<SchemaStep> postgres = MakeSteps(Dialect::Postgres);
    return dialect == Dialect::Sqlite ? sqlite : postgres;
}

}  // namespace cargame::server
