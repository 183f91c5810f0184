#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace cargame {

// The smallest window the player can drag the game to (16:10, 800 wide): the interface, scaled by the relatively
// shorter side, is then drawn at 0.70 of its 1136 x 640 layout, where its smallest captions are 9 pixels high and
// still read. A smaller --size (the tests' small windows) is taken as asked and is then the least instead.
inline constexpr int kMinWindowWidth = 800;
inline constexpr int kMinWindowHeight = 500;

// Everything the command line can ask for.
struct CommandLine {
    bool headless = false;
    bool realtime = false;
    bool checkAssets = false;
    bool help = false;
    long long frames = -1;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string assetsDir;
    std::string scene;
    std::vector<std::string> debugOverrides;  // NAME=VALUE of GameDebug switches
    std::string server;                       // --server URL: the game server's base URL (plays online)
    bool dumpState = false;
    int width = 1136;  // window size, --size WxH
    int height = 640;
    bool fullscreen = false;
    std::string screenshot;  // PNG written after the last frame
    std::string script;      // --script FILE: steps played frame by frame (see the README)
    // A race straight from the command line, and the balance report.
    bool race = false;
    std::optional<std::string> autopilot;  // driver of the player's car: "Default" or "Smart"
    std::string car;                       // model of the player's car (its id name, e.g. RAP)
    std::optional<int> level;              // upgrade level of every car in the race
    double timeLimit = 180;                // seconds of game time
    int balanceRaces = 0;                  // --balance RACES: races per model
};

// Parses argv; on a bad command line returns nullopt and writes the reason to `error`.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
void PrintUsage(std::ostream& out);

}  // namespace cargame
