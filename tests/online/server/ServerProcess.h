#pragma once

#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace cargame::testing {

// A running cargame-server on a free loopback port. Standard error goes to a file in the test's folder.
class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& dir, const std::vector<std::string>& args);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Started() const { return port_ > 0; }
    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    // Sends the signal and waits; the exit status, or -1 when it did not exit by itself in time.
    int Stop(int signal = SIGTERM);
    std::string Log() const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::filesystem::path logFile_;
};

// Runs cargame-server to its end (for command lines that should not serve); status and both outputs.
struct ProgramRun {
    int status = -1;
    std::string output;
};
ProgramRun RunServerProgram(const std::filesystem::path& dir, const std::vector<std::string>& args);

}  // namespace cargame::testing
