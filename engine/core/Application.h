#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class World;

struct AppOptions {
    bool headless = true;
    bool realtime = false;       // pace headless frames to the wall clock
    long long frames = -1;       // stop after this many frames; -1 runs until Quit
    double frameTime = 1.0 / 60.0;
};

// Runs the frame loop of a world until the game quits or the frame limit is reached.
class Application {
public:
    Application(World& world, AppOptions options);
    ~Application();

    int Run();
    static Application* Current();
    static bool isHeadless();
    // Ends the loop after the current frame with this exit code.
    static void Quit(int exitCode = 0);
    bool quitRequested() const { return quit_; }
    const AppOptions& options() const { return options_; }

    // Set by a windowed platform: called at the start of each frame; returns false when the window closed.
    std::function<bool()> pumpEvents;
    // Set by a windowed platform: shows the finished frame (and waits for vsync).
    std::function<void()> present;

private:
    World& world_;
    AppOptions options_;
    bool quit_ = false;
    int exitCode_ = 0;
};

}  // namespace engine
