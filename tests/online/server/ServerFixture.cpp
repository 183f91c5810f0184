/*
 * Gives each server test a scratch folder, a database of its own, running servers and HTTP clients
 * to talk to them. SetUp makes the folder and then the database; StartServer hands the database's
 * location to a new process and adds a client for its port at the same index, which Client looks
 * up. Requests go through GameClient::Send, which turns the result into an Answer, and Register
 * and Upload build on that. TearDown stops the servers before the database is dropped and deals
 * with the folder last.
 */
#include "online/server/ServerFixture.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>

#include "server/protocol/Protocol.h"
#include "server/store/PostgresConnection.h"
#include "server/store/SqliteConnection.h"

namespace cargame::testing {
namespace {

// Numbers both folders and databases. Together with the process id in their names it keeps tests
// of one run, and test programs running side by side, apart.
std::atomic<int> counter{0};

}  // namespace

std::filesystem::path NewScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "-" + info->name() : "server";
    for (char& c : name) {
        // Names of parameterized tests contain slashes, which would otherwise make nested folders.
        // The cast is needed because isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    }
    const auto dir = std::filesystem::temp_directory_path() /
                     ("cargame-server-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a folder kept by an earlier run may have the same name.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string PostgresUrl(const std::string& url, const std::string& database) {
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t slash = url.find('/', start);
    const size_t query = url.find('?', start);
    const std::string base = url.substr(0, std::min(slash, query));
    const std::string params = query == std::string::npos ? "" : url.substr(query);
    return base + "/" + database + params;
}

TestDatabase::TestDatabase(Backend backend, const std::filesystem::path& dir) : backend_(backend) {
    if (backend == Backend::Sqlite) {
        // Only the path is set here. dropName_ stays empty, which tells the destructor that there
        // is nothing to drop.
        location_ = (dir / "game.db").string();
        return;
    }
    const char* url = std::getenv("CARGAME_TEST_PG_URL");
    if (!url || !*url) return;
    // Digits only: the name cannot be a parameter of CREATE DATABASE, and nothing from outside goes into it.
    dropName_ = "cargame_t" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    server::PostgresConnection admin(url);
    // PostgreSQL folds unquoted names to lower case; this one is lower case already, so it matches
    // the name put into the URL.
    admin.Execute("CREATE DATABASE " + dropName_);
    location_ = PostgresUrl(url, dropName_);
}

TestDatabase::~TestDatabase() {
    if (dropName_.empty()) return;
    try {
        // Connects with the original URL, because PostgreSQL refuses to drop the database a
        // connection is using.
        server::PostgresConnection admin(std::getenv("CARGAME_TEST_PG_URL"));
        // FORCE ends connections that are still open, which would otherwise make the drop fail.
        admin.Execute("DROP DATABASE IF EXISTS " + dropName_ + " WITH (FORCE)");
    } catch (const server::StoreError& e) {
        // An exception leaving a destructor would end the whole test program, so a StoreError is
        // reported as a test failure instead.
        ADD_FAILURE() << "cannot drop the test database: " << e.what();
    }
}

void TestDatabase::Execute(const std::string& sql) const {
    if (backend_ == Backend::Sqlite) {
        server::SqliteConnection(location_).Execute(sql);
    } else {
        server::PostgresConnection(location_).Execute(sql);
    }
}

std::string Envelope(int64_t uid, const std::string& sign, const nlohmann::json& data) {
    return server::EnvelopeText(uid, 123, sign, data);
}

GameClient::GameClient(int port) : http_("127.0.0.1", port) {
    // Timeouts are in seconds; a server that hangs becomes a failed request rather than a test
    // that does not end.
    http_.set_connection_timeout(10);
    http_.set_read_timeout(60);
    http_.set_write_timeout(60);
}

Answer GameClient::Send(const std::string& method, const std::string& path, const std::string& body) {
    httplib::Request request;
    request.method = method;
    request.path = path;
    if (method != "GET" || !body.empty()) {
        request.body = body;
        request.set_header("Content-Type", "application/octet-stream");
    }
    Answer answer;
    const httplib::Result result = http_.send(request);
    // The default Answer has status 0 and null JSON, so Code() gives -1000, which no test can
    // mistake for a successful answer.
    if (!result) return answer;
    answer.status = result->status;
    answer.body = result->body;
    answer.allow = result->get_header_value("Allow");
    answer.json = nlohmann::json::parse(answer.body, nullptr, /*allow_exceptions=*/false);
    // A failed parse yields a discarded value; null is what Code() and the tests expect for a body
    // that is not JSON.
    if (answer.json.is_discarded()) answer.json = nullptr;
    return answer;
}

Answer GameClient::Post(const std::string& path, const std::string& body) {
    return Send("POST", path, body);
}

Answer GameClient::Call(const std::string& path, int64_t uid, const std::string& sign, const nlohmann::json& data) {
    return Post(path, Envelope(uid, sign, data));
}

Player Register(GameClient& client, const std::string& userId, const std::string& nickname) {
    const Answer answer =
        client.Call("/role/registry", 0, "", {{"userId", userId}, {"nickname", nickname}, {"face", "0"}});
    Player player;
    // ASSERT_EQ cannot be used in a function that returns a value. The failure is recorded, and
    // the caller goes on with uid 0 and an empty token.
    EXPECT_EQ(answer.Code(), 0) << answer.body;
    if (answer.Code() != 0) return player;
    player.uid = answer.Data().at("uid").get<int64_t>();
    player.token = answer.Data().at("token").get<std::string>();
    player.userId = userId;
    return player;
}

int Upload(GameClient& client, const Player& player, int cups) {
    // Checks nothing itself, so tests can also use it where they expect a refusal.
    return client.Call("/rank/uploadRank", player.uid, player.token, {{"rankType", 1}, {"point", cups}}).Code();
}

int64_t AnswerTime(const Answer& answer) {
    using namespace std::chrono;
    const int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const int64_t time = answer.json.at("time").get<int64_t>();
    EXPECT_NEAR(static_cast<double>(time), static_cast<double>(now), 60'000.0) << "server time of " << answer.body;
    return time;
}

void ServerTest::SetUp() {
    if (GetParam() == Backend::Postgres) {
        const char* url = std::getenv("CARGAME_TEST_PG_URL");
        if (!url || !*url) {
            // Leaves dir_ empty and db_ null. TearDown still runs after a skip and has to cope
            // with that.
            GTEST_SKIP() << "CARGAME_TEST_PG_URL is not set: no PostgreSQL cluster for this run (scripts/test "
                            "starts one with scripts/pg-test-cluster)";
        }
    }
    dir_ = NewScratchDir();
    db_ = std::make_unique<TestDatabase>(GetParam(), dir_);
}

void ServerTest::TearDown() {
    for (auto& server : servers_) {
        // Passes over a server that the test has stopped itself or that could not be spawned, as
        // both have a pid of -1.
        if (server->Pid() > 0) {
            EXPECT_EQ(server->Stop(), 0) << "the server did not stop cleanly:\n" << server->Log();
        }
    }
    clients_.clear();
    servers_.clear();
    db_.reset();
    // After a failure the folder stays, with the server logs and any SQLite file, for a look at
    // what happened.
    if (!dir_.empty() && !HasFailure()) std::filesystem::remove_all(dir_);
}

ServerProcess& ServerTest::StartServer(const std::vector<std::string>& args) {
    std::vector<std::string> all{"--db", db_->Location()};
    all.insert(all.end(), args.begin(), args.end());
    // Held by pointer, so references returned earlier stay valid when another server makes the
    // vector grow.
    servers_.push_back(std::make_unique<ServerProcess>(dir_, all));
    ServerProcess& server = *servers_.back();
    EXPECT_TRUE(server.Started()) << "the server did not start:\n" << server.Log();
    clients_.push_back(std::make_unique<GameClient>(server.Port()));
    return server;
}

GameClient& ServerTest::Client(size_t server) {
    return *clients_.at(server);
}

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

}  // namespace cargame::testing
