#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace cargame::server {

struct ServerOptions {
    std::string bind = "127.0.0.1";
    int port = 8083;  // 0: any free port, printed on the first line of standard output
    std::string db = "cargame-server.db";
    std::string dbReplica;  // a PostgreSQL standby that serves the rankings
    std::string tlsCert;
    std::string tlsKey;
    std::string contentFile;
    int threads = 64;        // each open connection holds one while it is kept alive
    int dbConnections = 16;  // per process
    int64_t sessionTtlSeconds = 7LL * 24 * 3600;
    int64_t uploadIntervalMs = 250;
    int32_t maxCups = 100000;
    bool help = false;
};

// Parses the arguments after the program name; on a bad command line returns nothing and says why in `error`.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error);
void PrintServerUsage(std::ostream& out);

}  // namespace cargame::server
