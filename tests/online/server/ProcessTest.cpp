// The server as a program: its command line, its schema across restarts, HTTPS, and a clean stop.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "online/server/ServerFixture.h"
#include "server/store/PostgresConnection.h"

namespace cargame::testing {
namespace {

// Runs the server program as a separate process and judges it from outside, by its exit status,
// its log and its HTTP answers. The TEST_P cases take their folder and database from the fixture
// (dir_, db_), while the plain TEST cases make a scratch folder and remove it as their last step.
// A typical case starts a server, registers a player over HTTP, then disturbs the process or its
// database and checks what the client sees. Stop() returns the exit status, so comparing it with 0
// is the check for a clean shutdown. Cases that need PostgreSQL or openssl skip themselves when
// the environment lacks them.
class ServerProcessTest : public ServerTest {};

// Both servers run on the fixture's database, one after the other. What the second one answers
// about the player can therefore come only from what the first one stored.
TEST_P(ServerProcessTest, ARestartKeepsThePlayersAndDoesNotMigrateAgain) {
    ServerProcess& first = StartServer();
    const Player player = Register(Client(), "dev-restart", "Hal");
    ASSERT_EQ(Upload(Client(), player, 250), 0);
    ASSERT_EQ(first.Stop(), 0);
    // The space after the step number is part of the search: without it "schema step 1" would also
    // match a step 10.
    EXPECT_NE(first.Log().find("schema step 1 "), std::string::npos) << first.Log();
    EXPECT_NE(first.Log().find("schema step 2 "), std::string::npos) << first.Log();

    ServerProcess& second = StartServer();
    // The session lived through the restart: sessions are in the database, not in the process.
    EXPECT_EQ(
        Client(1)
            .Call("/role/update", player.uid, player.token, {{"nickname", "Hal"}, {"face", "1"}, {"userData", ""}})
            .Code(),
        0);
    // The empty token is enough here, because the ranking is looked up by uid without a session.
    const Answer ranking = Client(1).Call("/rank/rankList", player.uid, "", {{"rankType", 1}});
    EXPECT_EQ(ranking.Data()["my"][0]["point"], 250);
    const Answer found = Client(1).Call("/role/findByUserId", 0, "", {{"userId", "dev-restart"}});
    ASSERT_EQ(found.Code(), 0) << found.body;
    // The uid must be the one given before the restart. The face "1" was written through the
    // second server a moment ago, so reading it back proves that the update was stored and not
    // merely answered with code 0.
    EXPECT_EQ(found.Data()["uid"], player.uid);
    EXPECT_EQ(found.Data()["face"], "1");
    ASSERT_EQ(second.Stop(), 0);
    // Searched after Stop(), so the log covers the second server's whole run. The shorter text
    // without a number matches any step, so a single repeated migration fails the test.
    EXPECT_EQ(second.Log().find("schema step"), std::string::npos) << second.Log();
}

TEST_P(ServerProcessTest, ADatabaseFromANewerServerIsLeftAlone) {
    // A full start and stop creates the schema first; without it there would be no schema_version
    // row for the next statement to raise.
    ASSERT_EQ(StartServer().Stop(), 0);
    db_->Execute("UPDATE schema_version SET version = 99");
    // This run is expected to end by itself, so the program's exit status and output are collected
    // instead of waiting for it to serve.
    const ProgramRun run = RunServerProgram(dir_, {"--port", "0", "--db", db_->Location()});
    EXPECT_EQ(run.status, 1);
    // The 2 in the message matches the two schema steps seen in the restart test. A new schema
    // step changes this text, and both tests have to follow.
    EXPECT_NE(run.output.find("schema version 99, newer than this server knows (2)"), std::string::npos) << run.output;
}

// Two servers race to create the same schema. Registering through one and looking the player up
// through the other then shows that both ended up on one working database.
TEST_P(ServerProcessTest, ServersStartingTogetherOnANewDatabaseBothServe) {
    std::unique_ptr<ServerProcess> a, b;
    const std::vector<std::string> args{"--db", db_->Location()};
    // The constructors run on two threads so that the starts can overlap; one after the other, the
    // second server would find a finished schema. Each thread writes its own pointer and both are
    // joined before either pointer is read, so no lock is needed.
    std::thread first([&] { a = std::make_unique<ServerProcess>(dir_, args); });
    std::thread second([&] { b = std::make_unique<ServerProcess>(dir_, args); });
    first.join();
    second.join();
    ASSERT_TRUE(a->Started()) << a->Log();
    ASSERT_TRUE(b->Started()) << b->Log();
    GameClient clientA(a->Port()), clientB(b->Port());
    const Player player = Register(clientA, "dev-together", "Ivy");
    EXPECT_EQ(clientB.Call("/role/findByUserId", 0, "", {{"userId", "dev-together"}}).Data()["uid"], player.uid);
    EXPECT_EQ(a->Stop(), 0);
    EXPECT_EQ(b->Stop(), 0);
}

// Connects, sends the head and half the body, and returns the socket.
int StartSlowRequest(int port, const std::string& body, size_t sent) {
    // Any failure on the way gives -1, which the caller tests for before it uses the socket. On
    // success the caller owns the socket and must close it.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
    // Content-Length announces the whole body although only `sent` bytes follow, and that keeps
    // the server waiting. With a body of 100 bytes and sent = 50, the head says 100 and 50 are
    // still owed. "Connection: close" makes the server close the socket after its answer, which is
    // what ends the caller's read loop.
    const std::string head =
        "POST /rank/rankList HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, sent);
    // A short write counts as a failure too, since the caller sends the rest from a fixed offset.
    if (write(fd, head.data(), head.size()) != static_cast<ssize_t>(head.size())) return -1;
    return fd;
}

TEST_P(ServerProcessTest, SigtermFinishesTheRequestInFlightThenExitsCleanly) {
    ServerProcess& server = StartServer();
    const std::string body = Envelope(0, "", {{"rankType", 1}});
    // The body is cut at size / 2, and the same division below finds the rest. An odd size works
    // as well: of 101 bytes, 50 go now and 51 later.
    const int fd = StartSlowRequest(server.Port(), body, body.size() / 2);
    ASSERT_GE(fd, 0);
    // Gives the server time to accept the connection and start reading. If the signal came first,
    // there would be no request in flight to finish.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(kill(server.Pid(), SIGTERM), 0);
    // Gives the signal time to take effect before the next line tries a new connection.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The server has stopped taking connections but still answers the request it was reading.
    EXPECT_EQ(GameClient(server.Port()).Send("GET", "/health").status, 0);
    const std::string rest = body.substr(body.size() / 2);
    ASSERT_EQ(write(fd, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    std::string answer;
    char buffer[4096];
    // read gives 0 once the server has closed the connection and a negative number on an error;
    // both end the loop. The answer may come in several pieces, and the buffer has no terminating
    // zero, so exactly n bytes are appended.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
    close(fd);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;
    // Code 0 means the two halves were put together into one valid envelope. The text stops before
    // the time's value, which differs from run to run.
    EXPECT_NE(answer.find("\r\n\r\n{\"code\":0,\"desc\":\"\",\"time\":"), std::string::npos) << answer;
    EXPECT_EQ(server.Stop(), 0) << server.Log();
    EXPECT_NE(server.Log().find("SIGTERM, finishing the requests in flight"), std::string::npos);
}

TEST_P(ServerProcessTest, SigintStopsTheServerCleanlyToo) {
    ServerProcess& server = StartServer();
    // Shows that the server was really serving before the signal, so the exit status below
    // describes a stop and not a failed start.
    ASSERT_EQ(Client().Send("GET", "/health").status, 200);
    EXPECT_EQ(server.Stop(SIGINT), 0) << server.Log();
    EXPECT_NE(server.Log().find("SIGINT, finishing the requests in flight"), std::string::npos) << server.Log();
}

TEST_P(ServerProcessTest, HttpsWithTheGivenCertificate) {
    // `command -v` fails when the shell finds no such program, and the test is then skipped rather
    // than failed.
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "the openssl command is missing (scripts/setup installs it); it makes the test certificate";
    }
    const std::string cert = (dir_ / "cert.pem").string();
    const std::string key = (dir_ / "key.pem").string();
    // -nodes leaves the key without a passphrase, so the server can load it unattended. The client
    // connects by IP address, so the address has to be in subjectAltName for the host check. The
    // quotes keep paths with spaces in one piece for the shell.
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
        "subjectAltName=IP:127.0.0.1 -keyout '" +
        key + "' -out '" + cert + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    ServerProcess& server = StartServer({"--tls-cert", cert, "--tls-key", key});
    httplib::SSLClient client("127.0.0.1", server.Port());
    // The certificate is self-signed, so it serves as its own authority: verification can stay on
    // and still succeed.
    client.set_ca_cert_path(cert.c_str());
    client.enable_server_certificate_verification(true);
    const httplib::Result result =
        client.Post("/rank/rankList", Envelope(0, "", {{"rankType", 1}}), "application/octet-stream");
    // The result is empty when no answer came at all, for example after a failed handshake, so it
    // must be tested before it is dereferenced below.
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
    EXPECT_TRUE(result->body.starts_with("{\"code\":0,")) << result->body;
    EXPECT_NE(server.Log().find("serving HTTPS"), std::string::npos);
    // Plain HTTP on that port gets no game answer.
    EXPECT_EQ(GameClient(server.Port()).Send("GET", "/health").status, 0);
}

// Instantiates the TEST_P cases above, which would not run without it. The plain TEST cases below
// do not depend on it.
CARGAME_SERVER_TEST_SUITE(ServerProcessTest);

// Polls the player's own ranking entry until it shows `point`; false after ten seconds.
bool WaitForPoint(GameClient& client, const Player& player, int point) {
    // 200 tries with 50 ms between them make the ten seconds; the time the calls take comes on
    // top.
    for (int i = 0; i < 200; ++i) {
        const Answer a = client.Call("/rank/rankList", player.uid, "", {{"rankType", 1}});
        // The order matters: an answer may have no entry for the player until the standby has
        // caught up, and the empty check keeps [0] away from an empty array.
        if (a.Code() == 0 && !a.Data()["my"].empty() && a.Data()["my"][0]["point"] == point) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(ServerReplicaTest, RankingsAreReadFromTheStandbyAndEverythingElseFromThePrimary) {
    const char* replica = std::getenv("CARGAME_TEST_PG_REPLICA_URL");
    // The replica's variable must be set and not empty, since its value is used below; the
    // primary's variable is only tested for being set.
    if (!replica || !*replica || !std::getenv("CARGAME_TEST_PG_URL")) {
        GTEST_SKIP() << "CARGAME_TEST_PG_URL and CARGAME_TEST_PG_REPLICA_URL are not set: no PostgreSQL primary "
                        "and standby for this run (scripts/test starts them with scripts/pg-test-cluster)";
    }
    const auto dir = NewScratchDir();
    TestDatabase db(Backend::Postgres, dir);
    const std::string replicaDb = PostgresUrl(replica, db.Name());
    // The new database reaches the standby a moment later.
    std::unique_ptr<server::PostgresConnection> standby;
    // The constructor throws StoreError while the standby does not have the database yet. The loop
    // ends at the first connection that works, or after about ten seconds with the pointer still
    // null.
    for (int i = 0; i < 200 && !standby; ++i) {
        try {
            standby = std::make_unique<server::PostgresConnection>(replicaDb);
        } catch (const server::StoreError&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ASSERT_TRUE(standby) << "the test database did not reach the standby";

    ServerProcess server(dir, {"--db", db.Location(), "--db-replica", replicaDb, "--upload-interval-ms", "0"});
    ASSERT_TRUE(server.Started()) << server.Log();
    EXPECT_NE(server.Log().find("rankings from a PostgreSQL replica"), std::string::npos) << server.Log();
    GameClient client(server.Port());
    const Player player = Register(client, "dev-replica", "Rae");
    ASSERT_EQ(Upload(client, player, 10), 0);
    ASSERT_TRUE(WaitForPoint(client, player, 10));

    // With the standby's replay paused, a new upload is stored on the primary but the ranking does not see it.
    standby->Execute("SELECT pg_wal_replay_pause()");
    ASSERT_EQ(Upload(client, player, 20), 0);
    // Long enough for a running replay to deliver the 20. Without the wait, a 10 below could be
    // ordinary lag and would prove nothing about where rankings are read.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Answer stale = client.Call("/rank/rankList", player.uid, "", {{"rankType", 1}});
    ASSERT_EQ(stale.Code(), 0);
    EXPECT_EQ(stale.Data()["my"][0]["point"], 10) << stale.body;
    // Logins and their sessions are on the primary, so they work at once.
    EXPECT_EQ(client.Call("/role/findByUserId", 0, "", {{"userId", "dev-replica"}}).Code(), 0);

    // The pause holds for the whole standby, not just this connection, so it has to be lifted
    // here. The 20 then arrives without a new upload.
    standby->Execute("SELECT pg_wal_replay_resume()");
    EXPECT_TRUE(WaitForPoint(client, player, 20));
    standby.reset();
    EXPECT_EQ(server.Stop(), 0);
    std::filesystem::remove_all(dir);
}

TEST(ServerDatabaseLossTest, ALostDatabaseGivesRetryableAnswersNotACrash) {
    if (!std::getenv("CARGAME_TEST_PG_URL")) {
        GTEST_SKIP() << "CARGAME_TEST_PG_URL is not set: no PostgreSQL cluster for this run (scripts/test starts "
                        "one with scripts/pg-test-cluster)";
    }
    const auto dir = NewScratchDir();
    TestDatabase db(Backend::Postgres, dir);
    ServerProcess server(dir, {"--db", db.Location()});
    ASSERT_TRUE(server.Started()) << server.Log();
    GameClient client(server.Port());
    const Player player = Register(client, "dev-lost", "Lou");
    // A real uid proves the server had a working database before it is taken away.
    ASSERT_GT(player.uid, 0);

    // PostgreSQL cannot drop the database a session is connected to, so this goes through the
    // cluster's own URL. FORCE ends the server's open sessions, which would otherwise make the
    // DROP fail.
    server::PostgresConnection(std::getenv("CARGAME_TEST_PG_URL"))
        .Execute("DROP DATABASE " + db.Name() + " WITH (FORCE)");
    // The same client asks again with no restart in between. The loss must come back as HTTP 503
    // with code 9 in the usual JSON, and /health must report it the same way.
    const Answer ranking = client.Call("/rank/rankList", player.uid, "", {{"rankType", 1}});
    EXPECT_EQ(ranking.status, 503);
    EXPECT_EQ(ranking.Code(), 9) << ranking.body;
    const Answer health = client.Send("GET", "/health");
    EXPECT_EQ(health.status, 503);
    EXPECT_EQ(health.Code(), 9) << health.body;
    EXPECT_EQ(server.Stop(), 0);
    // The log says what went wrong, for the operator.
    EXPECT_NE(server.Log().find("POST /rank/rankList 503 code=9 "), std::string::npos) << server.Log();
    std::filesystem::remove_all(dir);
}

// Every commit adds pages to SQLite's log; the server's checkpoints must keep starting it over while writes
// keep coming, or the log would grow without end.
TEST(ServerSqliteLogTest, TheLogStaysBoundedUnderSteadyUploads) {
    const auto dir = NewScratchDir();
    const auto db = dir / "game.db";
    ServerProcess server(dir, {"--db", db.string(), "--upload-interval-ms", "0"});
    ASSERT_TRUE(server.Started()) << server.Log();
    GameClient client(server.Port());
    std::vector<Player> players;
    for (int i = 0; i < 40; ++i) players.push_back(Register(client, "dev-log-" + std::to_string(i), "L"));
    // One upload commits about five pages of 4 KiB, so these 6000 would leave a log of some 120 MB.
    uintmax_t largest = 0;
    for (int i = 0; i < 6000; ++i) {
        // The 40 players take turns, 150 uploads each. The points run 0, 37, 74 and wrap at 5000,
        // so i = 136 gives 5032 % 5000 = 32. A player's next turn comes 40 uploads later and is
        // shifted by 1480, so it always brings a different value.
        ASSERT_EQ(Upload(client, players[static_cast<size_t>(i) % players.size()], (i * 37) % 5000), 0);
        // Sampled after the upload, so the log file already exists at i = 0; file_size throws when
        // the file is missing.
        if (i % 500 == 0) largest = std::max(largest, std::filesystem::file_size(dir / "game.db-wal"));
    }
    largest = std::max(largest, std::filesystem::file_size(dir / "game.db-wal"));
    // 48 << 20 is 48 MiB, well under the 120 MB of a log that is never started over and still
    // roomy for one that grows between checkpoints.
    EXPECT_LT(largest, uintmax_t{48} << 20);
    EXPECT_EQ(server.Stop(), 0);
    std::filesystem::remove_all(dir);
}

TEST(ServerCommandLineTest, BadCommandLinesAndFilesStopTheServerWithAReason) {
    const auto dir = NewScratchDir();
    // Valid JSON with the wrong type inside, so the refusal must come from checking the content
    // and not from parsing it.
    std::ofstream(dir / "broken.json") << "{\"activities\": 5}";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;
    };
    // The exit status tells the kinds of failure apart: 0 for the help text, 2 for a command line
    // that is wrong in itself, 1 for a well-formed one whose files or databases cannot be used.
    // Port 70000 is bad because ports end at 65535.
    const std::vector<Case> cases = {
        {{"--help"}, 0, "Usage: cargame-server"},
        {{"--no-such-option", "1"}, 2, "unknown option '--no-such-option'"},
        {{"--port"}, 2, "--port needs a value"},
        {{"--port", "70000"}, 2, "bad value '70000' for --port"},
        {{"--threads", "many"}, 2, "bad value 'many' for --threads"},
        {{"--tls-cert", "cert.pem"}, 2, "--tls-cert and --tls-key go together"},
        {{"--port", "0", "--db", (dir / "game.db").string(), "--tls-cert", (dir / "none.pem").string(), "--tls-key",
          (dir / "none.key").string()},
         1,
         "cannot load the TLS certificate"},
        {{"--port", "0", "--db", (dir / "missing" / "game.db").string()}, 1, "cannot open the database"},
        {{"--port", "0", "--db", (dir / "game.db").string(), "--content", (dir / "broken.json").string()},
         1,
         "activities must be an array"},
        {{"--port", "0", "--db", (dir / "game.db").string(), "--db-replica", "postgresql://nobody@127.0.0.1:1/none"},
         1,
         "a ranking replica is a PostgreSQL standby of a PostgreSQL database"},
        {{"--port", "0", "--db", "postgresql://nobody@127.0.0.1:1/none?connect_timeout=5"},
         1,
         "cannot connect to PostgreSQL"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunServerProgram(dir, c.args);
        // The first argument names the failing row in the message, so a new row needs at least one
        // argument.
        EXPECT_EQ(run.status, c.status) << c.args.front() << ":\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args.front() << ":\n" << run.output;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cargame::testing
