#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/os/DataDir.h"
#include "online/net/Messager.h"
#include "online/overlay/LoadingManager.h"
#include "online/server/ServerFixture.h"
#include "online/server/ServerProcess.h"
#include "support/UniqueFolder.h"

namespace cargame::testing {

// One exchange as the game server logged it: the call's path and the answer's code.
struct Logged {
    std::string path;
    int code = 0;
    bool operator==(const Logged&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Logged& l) {
    return out << l.path << " code=" << l.code;
}

// The game calls in the server's request log, in order (health checks and other methods left out).
inline std::vector<Logged> ServerCalls(const ServerProcess& server) {
    std::vector<Logged> calls;
    const std::string log = server.Log();
    static const std::regex line(R"(POST /([a-zA-Z/]+) \d+ code=(\d+))");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        calls.push_back({(*it)[1].str(), std::stoi((*it)[2].str())});
    return calls;
}

// The calls to `path` (every call when empty) in the server's request log, once it holds at least `count` of them
// or `seconds` have passed: the server writes an exchange's line after its answer, so a line may come a moment
// after the answer, and after the line of a later call on another connection.
inline std::vector<Logged> ServerCallsTo(const ServerProcess& server, const std::string& path, size_t count,
                                         double seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        std::vector<Logged> calls;
        for (const Logged& call : ServerCalls(server))
            if (path.empty() || call.path == path) calls.push_back(call);
        if (calls.size() >= count || std::chrono::steady_clock::now() > end) return calls;
        ::usleep(2000);
    }
}

inline std::string BaseURL(int port) {
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

// The online client against a real cargame-server on a free loopback port, with a player folder of its own (the
// preferences keep the account id) and a clock for the retry waits that the test moves by hand.
// Calls `step` until `done`, for at most `seconds` of real time: the answers come over real sockets. False when
// the time ran out.
inline bool StepFramesUntil(const std::function<void()>& step, const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        step();
        ::usleep(500);
    }
    return true;
}

class OnlineClientTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        dir_ = MakeUniqueFolder("cargame-online-client-");
        engine::DataDir::SetOverride(dir_ / "data");
        LoadingManager::NoHide = false;
    }
    void TearDown() override {
        world_.reset();
        for (auto& s : servers_) EXPECT_EQ(s->Stop(), 0) << s->Log();
        servers_.clear();
        Config::loginURL = Config::kDefaultLoginURL;
        engine::DataDir::SetOverride({});
        LoadingManager::NoHide = false;
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A server on the test's database (one file, shared by every server the test starts).
    ServerProcess& StartServer(std::vector<std::string> args = {}) {
        args.insert(args.begin(), {"--db", (dir_ / "game.db").string()});
        servers_.push_back(std::make_unique<ServerProcess>(dir_, args));
        EXPECT_TRUE(servers_.back()->Started()) << servers_.back()->Log();
        Config::loginURL = BaseURL(servers_.back()->Port());
        return *servers_.back();
    }

    // A fresh run of the game's world: the client's managers are made anew in it, as at a start of the game.
    Messager& NewWorld() {
        world_.reset();
        world_ = std::make_unique<engine::World>();
        Messager& messager = Messager::Get();
        messager.SetClock([this] { return clock_; });
        messager.onRequestSent = [this](const std::string& path, const std::string& body) {
            sent_.push_back({path, body});
        };
        return messager;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world_->Frame(kFrame);
    }
    // Steps frames until `done` (real time bounds the wait: the answers come over real sockets).
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        return StepFramesUntil([this] { Step(); }, done, seconds);
    }

    // Steps frames for a while of real time (answers and refusals arrive over real sockets).
    void StepFor(double seconds) {
        StepUntil([] { return false; }, seconds);
    }

    struct Sent {
        std::string path;
        std::string body;
    };

    std::filesystem::path dir_;
    std::vector<std::unique_ptr<ServerProcess>> servers_;
    std::unique_ptr<engine::World> world_;
    std::vector<Sent> sent_;
    double clock_ = 100;
};

}  // namespace cargame::testing
