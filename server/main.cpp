#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "server/HttpServer.h"
#include "server/ServerOptions.h"

int main(int argc, char** argv) {
    // Blocked before any thread starts, so every thread inherits the mask and only the server's stopper
    // thread takes these signals (with sigwait), never a worker in the middle of a request.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A client that hangs up mid-answer must not end the process.
    signal(SIGPIPE, SIG_IGN);

    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = cargame::server::ParseServerOptions(args, error);
    if (!options) {
        std::cerr << "cargame-server: " << error << "\n";
        cargame::server::PrintServerUsage(std::cerr);
        return 2;
    }
    if (options->help) {
        cargame::server::PrintServerUsage(std::cout);
        return 0;
    }
    return cargame::server::RunServer(*options);
}
