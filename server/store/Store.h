#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "server/store/ConnectionPool.h"

namespace cargame::server {

struct PlayerRecord {
    int64_t uid = 0;
    std::string nickname;
    std::string face;
    std::string userData;
    int32_t cups = 0;
};

// One line of the world ranking.
struct RankRow {
    int32_t rank = 0;
    int64_t uid = 0;
    std::string nickname;
    std::string face;
    int32_t cups = 0;
};

struct Ranking {
    std::vector<RankRow> top;   // the best players
    std::vector<RankRow> mine;  // the asking player with neighbours on each side; empty for an unknown player
};

struct SessionRecord {
    std::string tokenHash;
    int64_t expiresAtMs = 0;
};

// A player brought in by ImportPlayers (moving from another server, load tests).
struct ImportedPlayer {
    std::string userId;
    std::string nickname;
    std::string face;
    int32_t cups = 0;
    int64_t reachedAtMs = 0;
};

enum class UploadOutcome { Stored, NoSuchPlayer, TooSoon };

// Everything the game server keeps, on SQLite or PostgreSQL. Safe to use from many threads: each call leases
// its own connection. The store keeps no state of its own beyond those connections, so any number of server
// processes may share one database.
//
// Ranking order: more cups first; equal cups in the order the players reached that balance, then by uid.
// Positions follow competition ranking: players with equal cups share the position one past the number of
// players with more cups (1, 2, 2, 4). That number comes from per-value and per-block player counts kept
// beside the players, so no position costs more than some hundreds of count rows whatever the table size.
class Store {
public:
    // "postgresql://..." or "postgres://..." opens PostgreSQL, anything else is the path of an SQLite file.
    // Creates the schema or brings it up to date. Throws StoreError. With PostgreSQL, `rankingReplica` may
    // name a read-only standby of that database: rankings are then read there (a moment behind the primary),
    // everything else stays on the primary.
    static std::unique_ptr<Store> Open(const std::string& location, size_t connections,
                                       const std::string& rankingReplica = {});
    static bool IsPostgres(const std::string& location);

    ~Store();

    // The schema steps this opening applied, oldest first (empty when the schema was up to date).
    const std::vector<std::string>& AppliedSteps() const { return appliedSteps_; }
    int SchemaVersion() const { return schemaVersion_; }

    std::optional<PlayerRecord> FindPlayer(std::string_view userId);
    // An account id that is registered already gives back that player as it is.
    PlayerRecord RegisterPlayer(std::string_view userId, std::string_view nickname, std::string_view face,
                                int64_t nowMs);
    // False when there is no such player.
    bool UpdateProfile(int64_t uid, std::string_view nickname, std::string_view face, std::string_view userData);

    // One live session per player: a new one replaces the last.
    void SaveSession(int64_t uid, std::string_view tokenHash, int64_t expiresAtMs);
    std::optional<SessionRecord> FindSession(int64_t uid);

    // Refused when the player's last upload is less than minIntervalMs old.
    UploadOutcome UploadCups(int64_t uid, int32_t cups, int64_t nowMs, int64_t minIntervalMs);
    Ranking GetRanking(int64_t uid, int topCount, int neighbours);

    // Adds players in one transaction and recounts the ranking.
    void ImportPlayers(std::span<const ImportedPlayer> players);

    // Throws StoreError when the database does not answer.
    void Ping();

private:
    // One upload on its way through a batch.
    struct Upload {
        int64_t uid;
        int32_t cups;
        int64_t nowMs;
        int64_t minIntervalMs;
        UploadOutcome outcome = UploadOutcome::Stored;
        std::exception_ptr error;
        bool done = false;
    };

    Store(Dialect dialect, ConnectionPool::Opener open, size_t connections);
    void Migrate();
    void CheckpointLoop();
    void JoinUploadBatch(Upload& upload);
    void RunUploads(std::span<Upload* const> uploads);
    static UploadOutcome ApplyUpload(SqlConnection& c, const Upload& u);
    static int64_t PlayersAbove(SqlConnection& c, int64_t cups);

    Dialect dialect_;
    ConnectionPool::Opener open_;
    std::unique_ptr<ConnectionPool> readers_;
    std::unique_ptr<ConnectionPool> replica_;
    ConnectionPool* rankingReaders_ = nullptr;
    // SQLite takes one writer at a time: the one writer connection queues our writers in this process, which is
    // far quicker than SQLite's busy-waiting. PostgreSQL writes on any connection.
    std::unique_ptr<ConnectionPool> sqliteWriter_;
    ConnectionPool* writers_ = nullptr;
    std::mutex batchMutex_;
    std::condition_variable batchDone_;
    std::vector<Upload*> batchQueue_;
    bool batchRunning_ = false;
    std::vector<std::string> appliedSteps_;
    int schemaVersion_ = 0;
    std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
    std::thread checkpointer_;  // SQLite only
};

}  // namespace cargame::server
