#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "server/store/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cargame::server {

// A connection to one SQLite database file, in WAL mode so that readers never wait for the writer.
class SqliteConnection final : public SqlConnection {
public:
    // Creates the file when it is missing. Throws StoreError when it cannot be opened.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    Dialect GetDialect() const override { return Dialect::Sqlite; }
    SqlRows RunList(Sql statement, std::span<const SqlParam> params) override;
    void Execute(std::string_view fixedSql) override;
    bool Usable() const override { return db_ != nullptr; }

private:
    struct Prepared {
        sqlite3_stmt* statement = nullptr;
        std::vector<int> slots;  // the bind index of $1, $2 ...
    };
    Prepared& Prepare(Sql statement);
    [[noreturn]] void Fail(const std::string& what) const;

    sqlite3* db_ = nullptr;
    std::array<Prepared, kStatementCount> prepared_{};
};

}  // namespace cargame::server
