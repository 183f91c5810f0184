#include "engine/core/Application.h"

#include <chrono>
#include <thread>

#include "engine/core/World.h"

namespace engine {

namespace {
Application* g_app = nullptr;
}

Application::Application(World& world, AppOptions options) : world_(world), options_(options) { g_app = this; }

Application::~Application() {
    if (g_app == this) g_app = nullptr;
}

Application* Application::Current() { return g_app; }

bool Application::isHeadless() { return !g_app || g_app->options_.headless; }

void Application::Quit(int exitCode) {
    if (!g_app) return;
    g_app->quit_ = true;
    g_app->exitCode_ = exitCode;
}

int Application::Run() {
    using Clock = std::chrono::steady_clock;
    const bool fixedFrames = options_.headless && !options_.realtime;
    auto last = Clock::now();
    auto nextFrame = last;
    long long frames = 0;
    while (!quit_) {
        if (options_.frames >= 0 && frames >= options_.frames) break;
        if (pumpEvents && !pumpEvents()) break;
        double dt = options_.frameTime;
        const auto now = Clock::now();
        if (!fixedFrames && frames > 0) dt = std::chrono::duration<double>(now - last).count();
        last = now;
        world_.Frame(dt);
        if (present) present();
        ++frames;
        // Windowed frames are paced to the target rate too: vsync is not available everywhere (virtual
        // displays), and where it is, the present has already waited and this sleeps for nothing.
        if (!fixedFrames) {
            nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.frameTime));
            // A slow frame does not make the next ones hurry to catch up.
            if (const auto after = Clock::now(); nextFrame < after) {
                nextFrame = after;
            } else {
                std::this_thread::sleep_until(nextFrame);
            }
        }
    }
    return exitCode_;
}

}  // namespace engine
