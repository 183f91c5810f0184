#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "online/server/ServerProcess.h"

namespace cargame::testing {

enum class Backend { Sqlite, Postgres };

// A folder of its own for one test, named after the test and this process; removed at the end.
std::filesystem::path NewScratchDir();

// A database of its own for one test: an SQLite file in the test's folder, or a new database in the cluster
// of CARGAME_TEST_PG_URL (dropped at the end).
class TestDatabase {
public:
    TestDatabase(Backend backend, const std::filesystem::path& dir);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // What the server's --db takes.
    const std::string& Location() const { return location_; }
    // The PostgreSQL database's name (empty for SQLite).
    const std::string& Name() const { return dropName_; }
    // Runs a fixed statement directly on the database, behind the server's back.
    void Execute(const std::string& sql) const;

private:
    Backend backend_;
    std::string location_;
    std::string dropName_;
};

// The same PostgreSQL URL naming another database.
std::string PostgresUrl(const std::string& url, const std::string& database);

struct Answer {
    int status = 0;       // HTTP status; 0 when no answer came
    std::string body;     // the answer's bytes
    nlohmann::json json;  // the body parsed (null when it is not JSON)
    std::string allow;    // the Allow header
    int Code() const { return json.is_object() && json.contains("code") ? json["code"].get<int>() : -1000; }
    const nlohmann::json& Data() const { return json.at("data"); }
};

// The envelope as the game writes it: uid, time, sign, data, compact.
std::string Envelope(int64_t uid, const std::string& sign, const nlohmann::json& data);

class GameClient {
public:
    explicit GameClient(int port);
    Answer Post(const std::string& path, const std::string& body);
    Answer Call(const std::string& path, int64_t uid, const std::string& sign, const nlohmann::json& data);
    Answer Send(const std::string& method, const std::string& path, const std::string& body = {});

private:
    httplib::Client http_;
};

struct Player {
    int64_t uid = 0;
    std::string token;
    std::string userId;
};
// Registers (and so logs in) a player; fails the test when the server refuses.
Player Register(GameClient& client, const std::string& userId, const std::string& nickname);
// Uploads a cup balance with the player's session; the answer's code.
int Upload(GameClient& client, const Player& player, int cups);

// The time member of an answer, checked to be a plausible server clock.
int64_t AnswerTime(const Answer& answer);

// Each test runs once on SQLite and once on PostgreSQL; the PostgreSQL run is skipped when
// CARGAME_TEST_PG_URL is not set (scripts/test always sets it).
class ServerTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    // A server on this test's database, with extra command-line arguments; it is stopped (and must exit 0)
    // at the end of the test.
    ServerProcess& StartServer(const std::vector<std::string>& args = {});
    GameClient& Client(size_t server = 0);

    std::filesystem::path dir_;
    std::unique_ptr<TestDatabase> db_;
    std::vector<std::unique_ptr<ServerProcess>> servers_;
    std::vector<std::unique_ptr<GameClient>> clients_;
};

std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

#define CARGAME_SERVER_TEST_SUITE(Suite) \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName)

}  // namespace cargame::testing
