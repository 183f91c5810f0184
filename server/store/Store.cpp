#include "server/store/Store.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "server/Crypto.h"
#include "server/store/PostgresConnection.h"
#include "server/store/SqliteConnection.h"

namespace cargame::server {
namespace {

// Rolls back unless committed, so an error anywhere leaves the database as it was.
class Transaction {
public:
    Transaction(SqlConnection& c, Sql begin) : c_(c) { c_.Run(begin, {}); }
    ~Transaction() {
        if (!open_) return;
        try {
            c_.Run(Sql::Rollback, {});
        } catch (const StoreError&) {
            // The connection is gone; the server rolled back for us.
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit() {
        c_.Run(Sql::Commit, {});
        open_ = false;
    }

private:
    SqlConnection& c_;
    bool open_ = true;
};

// Accounts are found by a hash of the account id: the id is what a client logs in with, so the database
// does not keep it in the clear.
std::string AccountKey(std::string_view userId) {
    return Sha256Hex(userId);
}

// A row of Sql::FindPlayer.
PlayerRecord ReadPlayer(const SqlRows& rows) {
    return PlayerRecord{rows.Int(0, 0), rows.Text(0, 1), rows.Text(0, 2), rows.Text(0, 3),
                        static_cast<int32_t>(rows.Int(0, 4))};
}

void AppendRankRows(const SqlRows& rows, std::vector<RankRow>& out) {
    for (size_t i = 0; i < rows.Size(); ++i) {
        out.push_back({0, rows.Int(i, 0), rows.Text(i, 1), rows.Text(i, 2), static_cast<int32_t>(rows.Int(i, 3))});
    }
}

// Moves one player from one value to another in a count table. Rows are always changed in ascending key
// order, so two uploads crossing each other's values cannot deadlock on PostgreSQL.
void MoveCount(SqlConnection& c, Sql add, int64_t from, int64_t to) {
    if (from == to) return;
    if (from < to) {
        c.Run(add, {from, int64_t{-1}});
        c.Run(add, {to, int64_t{1}});
    } else {
        c.Run(add, {to, int64_t{1}});
        c.Run(add, {from, int64_t{-1}});
    }
}

}  // namespace

bool Store::IsPostgres(const std::string& location) {
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<Store> Store::Open(const std::string& location, size_t connections, const std::string& rankingReplica) {
    if (!rankingReplica.empty() && !(IsPostgres(location) && IsPostgres(rankingReplica))) {
        throw StoreError("a ranking replica is a PostgreSQL standby of a PostgreSQL database");
    }
    std::unique_ptr<Store> store;
    if (IsPostgres(location)) {
        store.reset(new Store(
            Dialect::Postgres, [location] { return std::make_unique<PostgresConnection>(location); }, connections));
    } else {
        store.reset(new Store(
            Dialect::Sqlite, [location] { return std::make_unique<SqliteConnection>(location); }, connections));
    }
    store->Migrate();
    if (!rankingReplica.empty()) {
        store->replica_ = std::make_unique<ConnectionPool>(
            [rankingReplica] { return std::make_unique<PostgresConnection>(rankingReplica); }, connections);
        store->rankingReaders_ = store->replica_.get();
        // Reach it now, so a wrong address stops the start rather than every ranking request.
        store->replica_->Acquire()->Run(Sql::Ping, {});
    }
    if (store->dialect_ == Dialect::Sqlite) {
        store->checkpointer_ = std::thread([s = store.get()] { s->CheckpointLoop(); });
    }
    return store;
}

Store::Store(Dialect dialect, ConnectionPool::Opener open, size_t connections)
    : dialect_(dialect), open_(std::move(open)) {
    readers_ = std::make_unique<ConnectionPool>(open_, connections);
    rankingReaders_ = readers_.get();
    if (dialect_ == Dialect::Sqlite) {
        sqliteWriter_ = std::make_unique<ConnectionPool>(open_, 1);
        writers_ = sqliteWriter_.get();
    } else {
        writers_ = readers_.get();
    }
}

Store::~Store() {
    if (!checkpointer_.joinable()) return;
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    checkpointer_.join();
}

void Store::CheckpointLoop() {
    // Log pages beyond which the log is brought to a full checkpoint, so SQLite starts it again from the
    // beginning: a log that is never fully copied would grow for as long as writes keep coming.
    constexpr int64_t kLogPagesBeforeRestart = 4096;
    std::unique_ptr<SqlConnection> own;
    std::unique_lock lock(stopMutex_);
    while (!stopSignal_.wait_for(lock, std::chrono::milliseconds(100), [&] { return stopping_; })) {
        lock.unlock();
        try {
            if (!own || !own->Usable()) own = open_();
            // Rows: busy, pages in the log, pages copied. The copying and its disk sync happen here, beside the
            // writers, not inside one of their commits.
            const SqlRows copied = own->Run(Sql::Checkpoint, {});
            if (!copied.Empty() && copied.Int(0, 1) > kLogPagesBeforeRestart) {
                // With our writer held, the few pages written meanwhile are copied too and the log is complete.
                ConnectionPool::Lease writer = writers_->Acquire();
                writer->Run(Sql::Checkpoint, {});
            }
        } catch (const StoreError&) {
            // Another process may be checkpointing the same file; the next round tries again.
        }
        lock.lock();
    }
}

void Store::Migrate() {
    ConnectionPool::Lease lease = writers_->Acquire();
    SqlConnection& c = *lease;
    Transaction tx(c, Sql::BeginWrite);
    c.Run(Sql::LockSchema, {});
    c.Execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    const SqlRows rows = c.Run(Sql::SchemaVersion, {});
    int version = 0;
    if (rows.Empty()) {
        c.Run(Sql::InsertSchemaVersion, {int64_t{0}});
    } else {
        version = static_cast<int>(rows.Int(0, 0));
    }
    const std::vector<SchemaStep>& steps = SchemaSteps(dialect_);
    const int count = static_cast<int>(steps.size());
    if (version > count) {
        throw StoreError("the database has schema version " + std::to_string(version) +
                         ", newer than this server knows (" + std::to_string(count) + "): run a newer cargame-server");
    }
    for (int step = version; step < count; ++step) {
        c.Execute(steps[static_cast<size_t>(step)].sql);
        appliedSteps_.push_back(std::to_string(step + 1) + " (" + steps[static_cast<size_t>(step)].what + ")");
    }
    if (version < count) c.Run(Sql::SetSchemaVersion, {int64_t{count}});
    tx.Commit();
    schemaVersion_ = count;
}

std::optional<PlayerRecord> Store::FindPlayer(std::string_view userId) {
    const std::string key = AccountKey(userId);
    ConnectionPool::Lease c = readers_->Acquire();
    const SqlRows rows = c->Run(Sql::FindPlayer, {key});
    if (rows.Empty()) return std::nullopt;
    return ReadPlayer(rows);
}

PlayerRecord Store::RegisterPlayer(std::string_view userId, std::string_view nickname, std::string_view face,
                                   int64_t nowMs) {
    const std::string key = AccountKey(userId);
    ConnectionPool::Lease lease = writers_->Acquire();
    SqlConnection& c = *lease;
    Transaction tx(c, Sql::BeginWrite);
    const SqlRows inserted = c.Run(Sql::InsertPlayer, {key, nickname, face, nowMs});
    if (!inserted.Empty()) {
        c.Run(Sql::AddCupCount, {int64_t{0}, int64_t{1}});
        c.Run(Sql::AddCupBlock, {int64_t{0}, int64_t{1}});
        tx.Commit();
        return PlayerRecord{inserted.Int(0, 0), std::string(nickname), std::string(face), {}, 0};
    }
    const SqlRows rows = c.Run(Sql::FindPlayer, {key});
    tx.Commit();
    if (rows.Empty()) throw StoreError("a registered account id has no player");
    return ReadPlayer(rows);
}

bool Store::UpdateProfile(int64_t uid, std::string_view nickname, std::string_view face, std::string_view userData) {
    ConnectionPool::Lease c = writers_->Acquire();
    return !c->Run(Sql::UpdateProfile, {uid, nickname, face, userData}).Empty();
}

void Store::SaveSession(int64_t uid, std::string_view tokenHash, int64_t expiresAtMs) {
    ConnectionPool::Lease c = writers_->Acquire();
    c->Run(Sql::SaveSession, {uid, tokenHash, expiresAtMs});
}

std::optional<SessionRecord> Store::FindSession(int64_t uid) {
    ConnectionPool::Lease c = readers_->Acquire();
    const SqlRows rows = c->Run(Sql::FindSession, {uid});
    if (rows.Empty()) return std::nullopt;
    return SessionRecord{rows.Text(0, 0), rows.Int(0, 1)};
}

UploadOutcome Store::UploadCups(int64_t uid, int32_t cups, int64_t nowMs, int64_t minIntervalMs) {
    Upload upload{uid, cups, nowMs, minIntervalMs};
    if (dialect_ == Dialect::Sqlite) {
        JoinUploadBatch(upload);
    } else {
        // One transaction per upload: a batch would lock several players' rows in no fixed order, and two
        // servers' batches could then deadlock each other.
        Upload* one = &upload;
        RunUploads({&one, 1});
    }
    if (upload.error) std::rethrow_exception(upload.error);
    return upload.outcome;
}

void Store::JoinUploadBatch(Upload& upload) {
    // Whoever finds no batch running takes every upload waiting, its own included, into one transaction;
    // the others wait for it. One commit then serves many players.
    std::unique_lock lock(batchMutex_);
    batchQueue_.push_back(&upload);
    while (!upload.done) {
        if (batchRunning_) {
            batchDone_.wait(lock);
            continue;
        }
        batchRunning_ = true;
        std::vector<Upload*> batch;
        batch.swap(batchQueue_);
        lock.unlock();
        RunUploads(batch);
        lock.lock();
        for (Upload* u : batch) u->done = true;
        batchRunning_ = false;
        batchDone_.notify_all();
    }
}

void Store::RunUploads(std::span<Upload* const> uploads) {
    try {
        ConnectionPool::Lease lease = writers_->Acquire();
        SqlConnection& c = *lease;
        Transaction tx(c, Sql::BeginWrite);
        for (Upload* u : uploads) u->outcome = ApplyUpload(c, *u);
        tx.Commit();
        return;
    } catch (...) {
        if (uploads.size() == 1) {
            uploads.front()->error = std::current_exception();
            return;
        }
    }
    // One failing upload must not fail the others of its batch: each goes again on its own.
    for (Upload* u : uploads) RunUploads({&u, 1});
}

UploadOutcome Store::ApplyUpload(SqlConnection& c, const Upload& u) {
    const SqlRows current = c.Run(Sql::PlayerForUpload, {u.uid});
    if (current.Empty()) return UploadOutcome::NoSuchPlayer;
    const int64_t oldCups = current.Int(0, 0);
    const int64_t lastUpload = current.Int(0, 1);
    // A clock that went back (another server's, or this one's) must not lock a player out.
    if (lastUpload <= u.nowMs && u.nowMs - lastUpload < u.minIntervalMs) return UploadOutcome::TooSoon;
    if (oldCups == u.cups) {
        c.Run(Sql::TouchUpload, {u.uid, u.nowMs});
    } else {
        c.Run(Sql::SetCups, {u.uid, int64_t{u.cups}, u.nowMs});
        MoveCount(c, Sql::AddCupCount, oldCups, u.cups);
        MoveCount(c, Sql::AddCupBlock, oldCups / kCupsPerBlock, u.cups / kCupsPerBlock);
    }
    return UploadOutcome::Stored;
}

int64_t Store::PlayersAbove(SqlConnection& c, int64_t cups) {
    // Whole blocks above the player's block, then the values above the player's inside that block.
    const int64_t block = cups / kCupsPerBlock;
    const SqlRows rows = c.Run(Sql::PlayersAbove, {block, cups, (block + 1) * kCupsPerBlock});
    return rows.Int(0, 0);
}

Ranking Store::GetRanking(int64_t uid, int topCount, int neighbours) {
    ConnectionPool::Lease lease = rankingReaders_->Acquire();
    SqlConnection& c = *lease;
    Transaction tx(c, Sql::BeginRead);
    Ranking ranking;

    AppendRankRows(c.Run(Sql::TopPlayers, {int64_t{topCount}}), ranking.top);
    // The top list starts at the very first player, so its positions follow from the list itself.
    for (size_t i = 0; i < ranking.top.size(); ++i) {
        const bool tied = i > 0 && ranking.top[i].cups == ranking.top[i - 1].cups;
        ranking.top[i].rank = tied ? ranking.top[i - 1].rank : static_cast<int32_t>(i + 1);
    }

    const SqlRows me = uid > 0 ? c.Run(Sql::PlayerPlace, {uid}) : SqlRows{};
    if (!me.Empty()) {
        const int64_t cups = me.Int(0, 0);
        const int64_t reachedAt = me.Int(0, 1);
        const auto wanted = static_cast<size_t>(neighbours);

        std::vector<RankRow> above;  // nearest first
        AppendRankRows(c.Run(Sql::SameCupsBefore, {cups, reachedAt, uid, int64_t{neighbours}}), above);
        if (above.size() < wanted) {
            AppendRankRows(c.Run(Sql::MoreCupsNearest, {cups, static_cast<int64_t>(wanted - above.size())}), above);
        }
        std::vector<RankRow> below;
        AppendRankRows(c.Run(Sql::SameCupsAfter, {cups, reachedAt, uid, int64_t{neighbours}}), below);
        if (below.size() < wanted) {
            AppendRankRows(c.Run(Sql::FewerCupsNearest, {cups, static_cast<int64_t>(wanted - below.size())}), below);
        }

        ranking.mine.assign(above.rbegin(), above.rend());
        ranking.mine.push_back({0, uid, me.Text(0, 2), me.Text(0, 3), static_cast<int32_t>(cups)});
        ranking.mine.insert(ranking.mine.end(), below.begin(), below.end());

        std::map<int32_t, int32_t> rankOfCups;
        for (RankRow& row : ranking.mine) {
            auto found = rankOfCups.find(row.cups);
            if (found == rankOfCups.end()) {
                found = rankOfCups.emplace(row.cups, static_cast<int32_t>(1 + PlayersAbove(c, row.cups))).first;
            }
            row.rank = found->second;
        }
    }
    tx.Commit();
    return ranking;
}

void Store::ImportPlayers(std::span<const ImportedPlayer> players) {
    ConnectionPool::Lease lease = writers_->Acquire();
    SqlConnection& c = *lease;
    Transaction tx(c, Sql::BeginWrite);
    size_t next = 0;
    std::vector<std::string> keys(static_cast<size_t>(kImportBatch));
    while (players.size() - next >= static_cast<size_t>(kImportBatch)) {
        std::vector<SqlParam> params;
        params.reserve(static_cast<size_t>(kImportBatch) * 5);
        for (int row = 0; row < kImportBatch; ++row) {
            const ImportedPlayer& p = players[next + static_cast<size_t>(row)];
            keys[static_cast<size_t>(row)] = AccountKey(p.userId);
            params.insert(params.end(),
                          {keys[static_cast<size_t>(row)], p.nickname, p.face, int64_t{p.cups}, p.reachedAtMs});
        }
        c.RunList(Sql::ImportPlayerBatch, params);
        next += static_cast<size_t>(kImportBatch);
    }
    for (; next < players.size(); ++next) {
        const ImportedPlayer& p = players[next];
        const std::string key = AccountKey(p.userId);
        c.Run(Sql::ImportPlayer, {key, p.nickname, p.face, int64_t{p.cups}, p.reachedAtMs});
    }
    c.Run(Sql::ClearCupCounts, {});
    c.Run(Sql::ClearCupBlocks, {});
    c.Run(Sql::RebuildCupCounts, {});
    c.Run(Sql::RebuildCupBlocks, {});
    tx.Commit();
}

void Store::Ping() {
    ConnectionPool::Lease c = readers_->Acquire();
    c->Run(Sql::Ping, {});
}

}  // namespace cargame::server
