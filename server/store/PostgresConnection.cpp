/*
 * Runs the store's statements on a PostgreSQL server through libpq. RunList has Prepare register a
 * statement under a short name when it is first needed, sends the parameters as text and copies
 * the whole answer into SqlRows. Execute sends fixed text without preparing it. Both pass the
 * libpq result through Check, which turns a failure into a StoreError.
 */
#include "server/store/PostgresConnection.h"

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace cargame::server {
namespace {

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// libpq messages can span several lines and end in a newline; only the first line is kept, and
// null gives an empty text.
std::string FirstLine(const char* message) {
    std::string text = message ? message : "";
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

// A null result, which libpq returns when it runs out of memory for instance, counts as a fatal
// error, and the message then comes from the connection. Any status but the two accepted ones
// throws, even that of an empty query.
void Check(const Result& result, pg_conn* conn, const std::string& what) {
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    throw StoreError(what + ": " + FirstLine(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(conn)));
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& url) {
    conn_ = PQconnectdb(url.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        // libpq's message names the host and the reason; it never repeats the password.
        const std::string reason = FirstLine(PQerrorMessage(conn_));
        PQfinish(conn_);
        conn_ = nullptr;
        throw StoreError("cannot connect to PostgreSQL: " + reason);
    }
    Execute("SET client_min_messages = warning");
}

PostgresConnection::~PostgresConnection() {
    PQfinish(conn_);
}

bool PostgresConnection::Usable() const {
    return conn_ && PQstatus(conn_) == CONNECTION_OK;
}

void PostgresConnection::Execute(std::string_view fixedSql) {
    const std::string text(fixedSql);
    Check(Result(PQexec(conn_, text.c_str())), conn_, "PostgreSQL statement failed");
}

const std::string& PostgresConnection::Prepare(Sql statement) {
    std::string& name = names_[static_cast<size_t>(statement)];
    if (!name.empty()) return name;
    // The name comes from the enum value: FindPlayer is 10, so it becomes "s10".
    const std::string candidate = "s" + std::to_string(static_cast<int>(statement));
    const std::string text(StatementText(statement, Dialect::Postgres));
    if (text.empty()) throw StoreError("statement " + candidate + " is not for PostgreSQL");
    Check(Result(PQprepare(conn_, candidate.c_str(), text.c_str(), 0, nullptr)), conn_,
          "cannot prepare \"" + text + "\"");
    // Set only after the server accepted the statement, so that a failed prepare is tried again on
    // the next call.
    name = candidate;
    return name;
}

SqlRows PostgresConnection::RunList(Sql statement, std::span<const SqlParam> params) {
    const std::string& name = Prepare(statement);
    // Parameters travel as text (NUL-terminated: the rules of the requests keep NUL out of every string); the
    // server converts them to the column types it inferred when preparing.
    std::vector<std::string> texts;
    texts.reserve(params.size());
    for (const SqlParam& param : params) {
        if (const auto* number = std::get_if<int64_t>(&param)) {
            texts.push_back(std::to_string(*number));
        } else {
            texts.emplace_back(std::get<std::string_view>(param));
        }
    }
    // The pointers are taken once texts is complete: growing it later could move the strings they
    // point into. It must also outlive the call below.
    std::vector<const char*> values;
    values.reserve(texts.size());
    for (const std::string& text : texts) values.push_back(text.c_str());

    Result result(
        PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0));
    Check(result, conn_, "PostgreSQL statement " + name + " failed");
    SqlRows rows;
    const int count = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    for (int r = 0; r < count; ++r) {
        std::vector<SqlValue> row;
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result.get(), r, c)) {
                row.emplace_back(nullptr);
            } else {
                // Numbers stay text here too; SqlRows::Int parses them when asked.
                row.emplace_back(
                    std::string(PQgetvalue(result.get(), r, c), static_cast<size_t>(PQgetlength(result.get(), r, c))));
            }
        }
        rows.AddRow(std::move(row));
    }
    return rows;
}

}  // namespace cargame::server
