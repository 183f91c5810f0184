/*
 * Starts the server program as a child process, either to keep it running for tests or to run it
 * to its end and collect its output. The ServerProcess constructor blocks until the child prints
 * where it listens, and takes the port from that line; without it, port_ stays 0 and Started() is
 * false. Both ways redirect the child's output through posix_spawn file actions and wait with
 * WaitFor. The destructor kills a child that Stop has not been called for.
 */
#include "online/server/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

extern char** environ;

namespace cargame::testing {
namespace {

std::atomic<int> launches{0};

// The result points into the strings of `args`, which must stay alive and unchanged until the
// spawn. The null pointer at the end is required by posix_spawn.
std::vector<char*> Argv(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// Waits up to `seconds` for the child; its exit status, or -1 (killed, or still running).
int WaitFor(pid_t pid, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int raw = 0;
    while (true) {
        // waitpid has no timeout of its own, so it is polled without blocking every 5 ms.
        const pid_t done = waitpid(pid, &raw, WNOHANG);
        if (done == pid) return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        if (done < 0 || std::chrono::steady_clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

ServerProcess::ServerProcess(const std::filesystem::path& dir, const std::vector<std::string>& extra) {
    logFile_ = dir / ("server-" + std::to_string(launches++) + ".log");
    // Port 0 lets the system pick a free port, so tests can run side by side; the real number is
    // known only from the child's output.
    std::vector<std::string> args{CARGAME_SERVER_PROGRAM, "--bind", "127.0.0.1", "--port", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv = Argv(args);

    int out[2];
    // Close-on-exec, so that a server started at the same time by another thread does not keep this pipe open.
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate does not inherit close-on-exec, so the child keeps its standard output while
    // the original pipe ends close.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or read would not report the end when the child
    // exits early.
    close(out[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(out[0]);
        return;
    }

    // The first line says where it listens; wait for it (a loaded machine may be slow to start a program).
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        // Wakes up at least every 200 ms, so the deadline also holds for a child that prints
        // nothing.
        if (poll(&p, 1, 200) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    std::smatch match;
    if (std::regex_search(line, match, std::regex("^listening on 127\\.0\\.0\\.1:([0-9]+)\n"))) {
        port_ = std::stoi(match[1]);
    }
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        // Collects the exit status, so the killed child does not stay behind as a zombie.
        WaitFor(pid_, 30);
    }
}

int ServerProcess::Stop(int signal) {
    // This check also protects other processes: kill with a pid of -1 signals every process the
    // user may signal.
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    const int status = WaitFor(pid_, 30);
    pid_ = -1;
    return status;
}

std::string ServerProcess::Log() const {
    std::ifstream in(logFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ProgramRun RunServerProgram(const std::filesystem::path& dir, const std::vector<std::string>& extra) {
    ProgramRun run;
    const auto outputFile = dir / ("run-" + std::to_string(launches++) + ".txt");
    std::vector<std::string> args{CARGAME_SERVER_PROGRAM};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv = Argv(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must come after the open, so that both streams share one file and one write position.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    run.status = WaitFor(pid, 60);
    // The program was still running after a minute or ended by a signal. The status stays -1, and
    // whatever was written is still returned.
    if (run.status < 0) {
        kill(pid, SIGKILL);
        WaitFor(pid, 30);
    }
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

}  // namespace cargame::testing
