#include "server/store/SqliteConnection.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace cargame::server {

SqliteConnection::SqliteConnection(const std::string& path) {
    // Each connection is used by one thread at a time, so SQLite's own per-connection mutex is not needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open the database " + path + ": " + reason);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another server process on the same file may hold the write lock for a moment.
    sqlite3_busy_timeout(db_, 5000);
    // NORMAL in WAL mode: a power cut may lose the last commits, never the file. Reads go through a memory map
    // of the file, shared by all connections, rather than a copy in each connection's cache. The store's own
    // thread checkpoints the log, so no commit waits for that.
    const char* setup =
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON; "
        "PRAGMA mmap_size = 1073741824; PRAGMA wal_autocheckpoint = 0;";
    // Two processes turning a new file to WAL at once would each wait for the other, so SQLite refuses one at
    // once instead of waiting: that one tries again a moment later.
    int rc = SQLITE_BUSY;
    for (int attempt = 0; attempt < 250 && (rc & 0xff) == SQLITE_BUSY; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const std::string reason = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot set up the database " + path + ": " + reason);
    }
}

SqliteConnection::~SqliteConnection() {
    for (Prepared& p : prepared_) sqlite3_finalize(p.statement);
    sqlite3_close(db_);
}

void SqliteConnection::Fail(const std::string& what) const {
    throw StoreError(what + ": " + sqlite3_errmsg(db_));
}

void SqliteConnection::Execute(std::string_view fixedSql) {
    const std::string text(fixedSql);
    char* message = nullptr;
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string reason = message ? message : "unknown error";
        sqlite3_free(message);
        throw StoreError("SQLite statement failed: " + reason);
    }
}

SqliteConnection::Prepared& SqliteConnection::Prepare(Sql statement) {
    Prepared& p = prepared_[static_cast<size_t>(statement)];
    if (p.statement) return p;
    const std::string_view text = StatementText(statement, Dialect::Sqlite);
    if (text.empty())
        throw StoreError("statement " + std::to_string(static_cast<int>(statement)) + " is not for SQLite");
    if (sqlite3_prepare_v3(db_, text.data(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &p.statement,
                           nullptr) != SQLITE_OK) {
        Fail("cannot prepare \"" + std::string(text) + "\"");
    }
    // SQLite reads "$1" as a named parameter; look the names up so a text may use them in any order.
    const int count = sqlite3_bind_parameter_count(p.statement);
    for (int i = 1; i <= count; ++i) {
        const int slot = sqlite3_bind_parameter_index(p.statement, ("$" + std::to_string(i)).c_str());
        if (slot == 0) break;
        p.slots.push_back(slot);
    }
    return p;
}

SqlRows SqliteConnection::RunList(Sql statement, std::span<const SqlParam> params) {
    Prepared& p = Prepare(statement);
    sqlite3_stmt* s = p.statement;
    if (params.size() != p.slots.size()) {
        throw StoreError("statement " + std::to_string(static_cast<int>(statement)) + " takes " +
                         std::to_string(p.slots.size()) + " parameters, not " + std::to_string(params.size()));
    }
    size_t i = 0;
    for (const SqlParam& param : params) {
        const int slot = p.slots[i++];
        int rc = SQLITE_OK;
        if (const auto* number = std::get_if<int64_t>(&param)) {
            rc = sqlite3_bind_int64(s, slot, *number);
        } else {
            const std::string_view text = std::get<std::string_view>(param);
            rc = sqlite3_bind_text64(s, slot, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK) Fail("cannot bind a parameter");
    }

    SqlRows rows;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(s);
        std::vector<SqlValue> row;
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(s, c)) {
                case SQLITE_INTEGER:
                    row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(s, c)));
                    break;
                case SQLITE_NULL:
                    row.emplace_back(nullptr);
                    break;
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                    row.emplace_back(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, c))));
                }
            }
        }
        rows.AddRow(std::move(row));
    }
    const bool ok = rc == SQLITE_DONE;
    // Reset before reporting, so that a failed statement does not keep a read snapshot or a lock open.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (!ok) Fail("SQLite statement failed");
    return rows;
}

}  // namespace cargame::server
