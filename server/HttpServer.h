#pragma once

#include "server/ServerOptions.h"

namespace cargame::server {

// Opens the database, listens, prints "listening on ADDRESS:PORT" on standard output and serves until SIGINT
// or SIGTERM. The caller must have blocked both signals in every thread (see main.cpp). Returns the exit
// status: 0 after a clean stop, 1 when the server could not start.
int RunServer(const ServerOptions& options);

}  // namespace cargame::server
