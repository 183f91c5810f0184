#pragma once

#include <array>
#include <string>

#include "server/store/SqlConnection.h"

struct pg_conn;

namespace cargame::server {

// A connection to a PostgreSQL server through libpq. The URL is any libpq connection string
// ("postgresql://user@host:port/database?..."); a password belongs in it or in ~/.pgpass, never in our code.
class PostgresConnection final : public SqlConnection {
public:
    // Throws StoreError when the server cannot be reached.
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    Dialect GetDialect() const override { return Dialect::Postgres; }
    SqlRows RunList(Sql statement, std::span<const SqlParam> params) override;
    void Execute(std::string_view fixedSql) override;
    bool Usable() const override;

private:
    const std::string& Prepare(Sql statement);

    pg_conn* conn_ = nullptr;
    std::array<std::string, kStatementCount> names_{};  // empty until prepared on this connection
};

}  // namespace cargame::server
