// Requests per second and latency of cargame-server on loopback with many keep-alive clients, on SQLite and on
// PostgreSQL, with a large table of players. Prints its figures; asserts nothing.
//
//   bench_server [--players N] [--clients N] [--seconds S] [--pg URL]
//
// PostgreSQL is measured when --pg or CARGAME_TEST_PG_URL names a cluster (scripts/pg-test-cluster bench_server
// makes a throw-away one); each run makes and drops a database of its own there.
#include <unistd.h>

#include <httplib.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "online/server/ServerProcess.h"
#include "server/protocol/Protocol.h"
#include "server/store/PostgresConnection.h"
#include "server/store/Store.h"

namespace {

using Clock = std::chrono::steady_clock;
using cargame::server::EnvelopeText;
using cargame::server::ImportedPlayer;
using cargame::server::PostgresConnection;
using cargame::server::Store;
using cargame::testing::ServerProcess;

// The command line or the environment can change each field except uploadersEach. An empty pgUrl
// leaves PostgreSQL out of the run.
struct Settings {
    int players = 1'000'000;
    int clients = 32;
    double seconds = 5;
    int uploadersEach = 400;  // players whose sessions each client uploads for, in turn
    std::string pgUrl;
};

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each client thread fills one of these, and RunPhase merges them once the threads have ended.
// Refused answers have a latency as well, failed ones have none, so latencies.size() is the number
// of requests answered with status 200.
struct PhaseResult {
    std::vector<double> latencies;  // seconds
    // Status 200, but the body does not begin with code 0.
    long refused = 0;
    // No answer at all, or a status other than 200.
    long failed = 0;
};

// Takes the nearest sample without interpolating, so the input must already be in ascending order.
// With 4 samples and p 0.50 the index is 2, the third smallest. With 50 samples and p 0.99 it is
// 49.5 cut to 49, the largest. The min keeps p = 1 inside the vector.
double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t index = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
    return sorted[index];
}

// Sorts the caller's latencies in place, which is why result is not const; the percentiles and the
// maximum read from back() depend on that order. The rate counts refused requests but not failed
// ones: 50,000 latencies over 5 seconds print as 10,000 req/s.
void Report(const char* backend, const char* phase, PhaseResult& result, double seconds) {
    std::sort(result.latencies.begin(), result.latencies.end());
    const double n = static_cast<double>(result.latencies.size());
    std::printf(
        "%-10s %-16s %9.0f req/s  p50 %6.3f ms  p99 %6.3f ms  p99.9 %6.3f ms  max %7.3f ms  (%ld refused, %ld "
        "failed, %.0f requests)\n",
        backend, phase, n / seconds, Percentile(result.latencies, 0.50) * 1e3, Percentile(result.latencies, 0.99) * 1e3,
        Percentile(result.latencies, 0.999) * 1e3, result.latencies.empty() ? 0.0 : result.latencies.back() * 1e3,
        result.refused, result.failed, n);
    // Shows the line at once even when the output goes to a pipe, since the next phase runs for
    // seconds.
    std::fflush(stdout);
}

// Runs `clients` keep-alive clients for the given time; `next(client, random)` builds the next request.
template <typename NextRequest>
PhaseResult RunPhase(int port, const Settings& settings, NextRequest next) {
    // Sized before any thread starts and never resized, so each thread can hold a reference to its
    // own element and write it without a lock.
    std::vector<PhaseResult> perClient(static_cast<size_t>(settings.clients));
    std::vector<std::thread> threads;
    const auto end = Clock::now() + std::chrono::duration<double>(settings.seconds);
    for (int c = 0; c < settings.clients; ++c) {
        // The client number is captured by value because the loop goes on changing c. The rest is
        // captured by reference, which holds because the threads are joined before this function
        // returns.
        threads.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", port);
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            // A fixed seed for each client number gives the clients different sequences that
            // repeat from run to run: client 0 starts from 1, client 1 from 7920.
            std::mt19937_64 random(static_cast<uint64_t>(c) * 7919 + 1);
            PhaseResult& result = perClient[static_cast<size_t>(c)];
            // Room for many samples up front, so that growing the vector seldom interrupts the
            // loop.
            result.latencies.reserve(200'000);
            // The time is checked between requests; one that has begun is always waited for and
            // counted.
            while (Clock::now() < end) {
                // Built before the clock is read, so making the envelope is not part of the
                // latency. Several threads call next at once, so it may change only state that
                // belongs to client c.
                const auto [path, body] = next(c, random);
                const auto start = Clock::now();
                const httplib::Result answer = http.Post(path, body, "application/octet-stream");
                const double took = Since(start);
                if (!answer || answer->status != 200) {
                    ++result.failed;
                    continue;
                }
                result.latencies.push_back(took);
                // Compares the first nine characters instead of parsing the JSON, which keeps the
                // client's own work small. It relies on the server writing "code" first and
                // without spaces; a shorter body counts as refused.
                if (answer->body.compare(0, 9, "{\"code\":0") != 0) ++result.refused;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    PhaseResult all;
    for (PhaseResult& r : perClient) {
        all.latencies.insert(all.latencies.end(), r.latencies.begin(), r.latencies.end());
        all.refused += r.refused;
        all.failed += r.failed;
    }
    return all;
}

// The fixed seed gives both databases the same players for the same count. User ids run from
// bench-0 upwards, and the logins in Measure ask for them by that pattern, so the two must change
// together.
std::vector<ImportedPlayer> MakePlayers(int count) {
    // Most players hold few cups and a long tail climbs high, as on a real ladder; a million players then
    // spread over thousands of distinct values with large ties at the bottom.
    std::mt19937_64 random(42);
    // The parameter is the rate, so the mean is 900 cups. The draw is capped at 99,999 and its
    // fraction is cut off below.
    std::exponential_distribution<double> cups(1.0 / 900.0);
    std::vector<ImportedPlayer> players(static_cast<size_t>(count));
    const int64_t start = 1'700'000'000'000;
    for (int i = 0; i < count; ++i) {
        ImportedPlayer& p = players[static_cast<size_t>(i)];
        p.userId = "bench-" + std::to_string(i);
        p.nickname = "Racer" + std::to_string(i);
        p.face = "0";
        p.cups = static_cast<int32_t>(std::min(99'999.0, cups(random)));
        // One millisecond apart, so players with equal cups still differ in the time they reached
        // them.
        p.reachedAtMs = start + i;
    }
    return players;
}

// Runs the whole sequence for one database: import, start the server, log in, then the upload
// phase followed by the list phase. The lists are therefore read from a table the uploads have
// already changed.
void Measure(const char* backend, const std::string& db, const std::filesystem::path& dir, const Settings& settings) {
    auto start = Clock::now();
    {
        // The inner block closes this store before the server process opens the same database. The
        // import time printed below includes opening the store and making the players.
        std::unique_ptr<Store> store = Store::Open(db, 1);
        const std::vector<ImportedPlayer> players = MakePlayers(settings.players);
        store->ImportPlayers(players);
    }
    std::printf("%-10s %d players imported in %.1f s\n", backend, settings.players, Since(start));

    // The server as its own process, as it runs in production; its log goes to a file in `dir`.
    ServerProcess server(dir, {"--db", db});
    if (!server.Started()) {
        std::printf("%-10s the server did not start; see %s\n", backend, dir.c_str());
        return;
    }

    // Sessions for the players that upload: each client logs in its own share.
    std::vector<std::vector<std::pair<int64_t, std::string>>> sessions(static_cast<size_t>(settings.clients));
    std::vector<std::thread> logins;
    for (int c = 0; c < settings.clients; ++c) {
        logins.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", server.Port());
            http.set_keep_alive(true);
            for (int i = 0; i < settings.uploadersEach; ++i) {
                // Gives each client a consecutive block: client 2 at i = 5 takes player 805. With
                // fewer players than clients times uploadersEach the index wraps round, and
                // clients share players.
                const int index = (c * settings.uploadersEach + i) % settings.players;
                const auto answer = http.Post("/role/findByUserId",
                                              EnvelopeText(0, 0, "", {{"userId", "bench-" + std::to_string(index)}}),
                                              "application/octet-stream");
                if (!answer) continue;
                // With false as the last argument a malformed body gives a discarded value instead
                // of an exception, and is_object() then turns it away. An exception leaving this
                // thread would end the program.
                const auto json = nlohmann::json::parse(answer->body, nullptr, false);
                // The default of -1 makes an answer without a code count as a failed login; that
                // player simply gets no session.
                if (json.is_object() && json.value("code", -1) == 0) {
                    sessions[static_cast<size_t>(c)].emplace_back(json["data"]["uid"].get<int64_t>(),
                                                                  json["data"]["token"].get<std::string>());
                }
            }
        });
    }
    for (std::thread& t : logins) t.join();

    // One counter per client, changed only by that client's thread. It walks through the client's
    // own sessions in a circle, so with 400 of them upload 401 uses the first again.
    std::vector<size_t> turn(static_cast<size_t>(settings.clients), 0);
    PhaseResult uploads = RunPhase(server.Port(), settings, [&](int c, std::mt19937_64& random) {
        const auto& mine = sessions[static_cast<size_t>(c)];
        const auto& [uid, token] = mine[turn[static_cast<size_t>(c)]++ % mine.size()];
        return std::pair<std::string, std::string>(
            "/rank/uploadRank",
            EnvelopeText(uid, 0, token, {{"rankType", 1}, {"point", static_cast<int>(random() % 3000)}}));
    });
    Report(backend, "rank/uploadRank", uploads, settings.seconds);

    PhaseResult lists = RunPhase(server.Port(), settings, [&](int, std::mt19937_64& random) {
        // Any uid from 1 to the number of players, so the readers are not limited to the players
        // that logged in.
        const auto uid = static_cast<int64_t>(1 + random() % static_cast<uint64_t>(settings.players));
        return std::pair<std::string, std::string>("/rank/rankList", EnvelopeText(uid, 0, "", {{"rankType", 1}}));
    });
    Report(backend, "rank/rankList", lists, settings.seconds);
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    // Read before the flags, so --pg wins over the environment.
    if (const char* url = std::getenv("CARGAME_TEST_PG_URL")) settings.pgUrl = url;
    // Flags come in pairs of name and value, hence the step of two.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const char* value = argv[i + 1];
        if (flag == "--players") {
            // atoi gives 0 for text that is not a number, and the lower limit turns that into 1.
            // The counts are used as divisors and vector sizes, so they must not be 0 or negative.
            settings.players = std::max(1, std::atoi(value));
        } else if (flag == "--clients") {
            settings.clients = std::max(1, std::atoi(value));
        } else if (flag == "--seconds") {
            settings.seconds = std::max(0.5, std::atof(value));
        } else if (flag == "--pg") {
            settings.pgUrl = value;
        } else {
            std::fprintf(stderr, "usage: bench_server [--players N] [--clients N] [--seconds S] [--pg URL]\n");
            return 2;
        }
    }
    // The process id in the name keeps runs at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("cargame-bench-server-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::printf("cargame-server on loopback: %d keep-alive clients, %.0f s a phase, %u cores\n", settings.clients,
                settings.seconds, std::thread::hardware_concurrency());

    try {
        Measure("SQLite", (dir / "bench.db").string(), dir, settings);
        if (settings.pgUrl.empty()) {
            std::printf("PostgreSQL skipped: give --pg URL or run under scripts/pg-test-cluster\n");
        } else {
            // A fixed prefix and digits only, so the name can go into the SQL below without
            // quoting.
            const std::string name = "cargame_bench_" + std::to_string(::getpid());
            PostgresConnection(settings.pgUrl).Execute("CREATE DATABASE " + name);
            // Swaps the database name in the URL and keeps the options after it: an ending of
            // /postgres?sslmode=disable becomes /cargame_bench_4711?sslmode=disable for process
            // 4711.
            const size_t slash = settings.pgUrl.rfind('/');
            const size_t query = settings.pgUrl.find('?', slash);
            const std::string url = settings.pgUrl.substr(0, slash + 1) + name +
                                    (query == std::string::npos ? "" : settings.pgUrl.substr(query));
            Measure("PostgreSQL", url, dir, settings);
            // Connects through the original URL because PostgreSQL refuses to drop the database a
            // connection is using. FORCE ends sessions that are still open on it.
            PostgresConnection(settings.pgUrl).Execute("DROP DATABASE " + name + " WITH (FORCE)");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_server: %s\n", e.what());
        std::filesystem::remove_all(dir);
        return 1;
    }
    std::filesystem::remove_all(dir);
    return 0;
}
