#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "server/store/Statements.h"

namespace cargame::server {

// A failure of the database (connection lost, constraint, disk full). The message is for the server's log,
// never for a player.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using SqlParam = std::variant<int64_t, std::string_view>;
using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;

// The rows a statement returned. PostgreSQL hands back every value as text, SQLite as typed values; the
// accessors read either.
class SqlRows {
public:
    size_t Size() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }
    int64_t Int(size_t row, size_t column) const;
    std::string Text(size_t row, size_t column) const;

    void AddRow(std::vector<SqlValue> row) { rows_.push_back(std::move(row)); }

private:
    std::vector<std::vector<SqlValue>> rows_;
};

// One connection to the database. Not thread-safe: a pool hands each connection to one thread at a time.
// Statements are prepared on first use and kept for the life of the connection; their parameters are always
// bound, never spliced into the text.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;

    virtual Dialect GetDialect() const = 0;
    virtual SqlRows RunList(Sql statement, std::span<const SqlParam> params) = 0;
    SqlRows Run(Sql statement, std::initializer_list<SqlParam> params) {
        return RunList(statement, std::span<const SqlParam>(params.begin(), params.size()));
    }
    // Fixed texts of our own only (schema steps, session settings): nothing from outside reaches them.
    virtual void Execute(std::string_view fixedSql) = 0;
    // False once the connection is known to be unusable; the pool then opens a new one.
    virtual bool Usable() const = 0;
};

}  // namespace cargame::server
