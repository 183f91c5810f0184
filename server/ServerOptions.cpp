/*
 * Turns the command line into a ServerOptions value and prints the usage text. Parsing starts from
 * the defaults in the struct and overwrites them flag by flag, so a repeated flag keeps its last
 * value. Numbers are range-checked as they are read, and rules that span two options are checked
 * after the loop. The first error ends parsing with a message for the caller to print.
 */
#include "server/ServerOptions.h"

#include <charconv>
#include <limits>

namespace cargame::server {
namespace {

// Accepts plain decimal text only: from_chars skips no spaces and takes no plus sign, and the
// check on `end` refuses leftovers, so "80x" fails although 80 was read. Empty text fails as well.
// `out` changes only on success, and both bounds are inclusive.
template <typename T>
bool ParseNumber(const std::string& text, T lowest, T highest, T& out) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < lowest || value > highest) return false;
    out = value;
    return true;
}

}  // namespace

// The defaults named here are typed out separately from the initialisers in ServerOptions, so a
// change to one needs the other. The stream is the caller's choice: main uses standard output for
// --help and standard error after a bad command line.
void PrintServerUsage(std::ostream& out) {
    out << "Usage: cargame-server [options]\n"
           "  --bind ADDRESS            address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)\n"
           "  --port N                  TCP port (default 8083; 0 picks a free one and prints it)\n"
           "  --db PATH|URL             SQLite file (default cargame-server.db) or postgresql://user@host/db\n"
           "  --db-replica URL          a PostgreSQL standby of --db to read the rankings from\n"
           "  --tls-cert FILE           serve HTTPS with this PEM certificate (needs --tls-key)\n"
           "  --tls-key FILE            the certificate's PEM private key\n"
           "  --content FILE            activities and heartbeat notices to publish (JSON, see docs/online.md)\n"
           "  --threads N               requests served at once (default 64)\n"
           "  --db-connections N        database connections of this process (default 16)\n"
           "  --session-ttl SECONDS     how long a login stays valid (default 604800, a week)\n"
           "  --upload-interval-ms N    shortest time between two cup uploads of one player (default 250)\n"
           "  --max-cups N              highest cup count a player may upload (default 100000)\n"
           "  --help                    show this text\n"
           "The first line on standard output is \"listening on ADDRESS:PORT\"; one line per request goes to\n"
           "standard error. SIGINT or SIGTERM stops the server after the requests in flight.\n";
}

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error) {
    ServerOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on after the help flag, so a later mistake on the same line is still
            // reported as an error.
            options.help = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = flag.starts_with("--") ? flag + " needs a value" : "unknown argument '" + flag + "'";
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it looks like: in "--port --db" the
        // port's value is "--db", which then fails as a number.
        const std::string& value = args[++i];
        const auto bad = [&] {
            error = "bad value '" + value + "' for " + flag;
            return std::nullopt;
        };
        bool ok = true;
        if (flag == "--bind") {
            options.bind = value;
        } else if (flag == "--port") {
            ok = ParseNumber(value, 0, 65535, options.port);
        } else if (flag == "--db") {
            options.db = value;
        } else if (flag == "--db-replica") {
            options.dbReplica = value;
        } else if (flag == "--tls-cert") {
            options.tlsCert = value;
        } else if (flag == "--tls-key") {
            options.tlsKey = value;
        } else if (flag == "--content") {
            options.contentFile = value;
        } else if (flag == "--threads") {
            ok = ParseNumber(value, 1, 4096, options.threads);
        } else if (flag == "--db-connections") {
            ok = ParseNumber(value, 1, 1024, options.dbConnections);
        } else if (flag == "--session-ttl") {
            // The type is spelled out because the bounds have other types and deduction would
            // conflict. The 32-bit ceiling also leaves room for RunServer to multiply the seconds
            // by 1000 within 64 bits.
            ok = ParseNumber<int64_t>(value, 1, std::numeric_limits<int32_t>::max(), options.sessionTtlSeconds);
        } else if (flag == "--upload-interval-ms") {
            ok = ParseNumber<int64_t>(value, 0, std::numeric_limits<int32_t>::max(), options.uploadIntervalMs);
        } else if (flag == "--max-cups") {
            ok = ParseNumber<int32_t>(value, 0, std::numeric_limits<int32_t>::max(), options.maxCups);
        } else {
            error = "unknown option '" + flag + "'";
            return std::nullopt;
        }
        // The text options have no check of their own, so this is where an empty value for them is
        // refused.
        if (!ok || value.empty()) return bad();
    }
    // RunServer picks HTTPS by looking at the certificate alone, so half a pair has to be stopped
    // here.
    if (options.tlsCert.empty() != options.tlsKey.empty()) {
        error = "--tls-cert and --tls-key go together";
        return std::nullopt;
    }
    if (options.db.empty()) {
        error = "--db needs a value";
        return std::nullopt;
    }
    return options;
}

}  // namespace cargame::server
