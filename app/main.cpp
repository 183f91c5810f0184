#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/assets/AssetCheck.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/os/DataDir.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/platform/RenderSystem.h"
#include "engine/platform/Window.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "foundation/db/GameDBCheck.h"

using namespace engine;
using cargame::GameDebug;

namespace {

std::filesystem::path ExecutablePath(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::absolute(argv0) : self;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto cmd = cargame::ParseCommandLine(args, error);
    if (!cmd) {
        std::cerr << "cargame: " << error << "\n\n";
        cargame::PrintUsage(std::cerr);
        return 2;
    }
    if (cmd->help) {
        cargame::PrintUsage(std::cout);
        return 0;
    }

    if (!cmd->dataDir.empty()) DataDir::SetOverride(cmd->dataDir);
    Log::SetFile(DataDir::Get() / "cargame.log");

    const std::filesystem::path assets =
        cmd->assetsDir.empty() ? Resources::FindDefaultRoot(ExecutablePath(argv[0]))
                                : std::filesystem::path(cmd->assetsDir);
    if (assets.empty() || !std::filesystem::is_directory(assets)) {
        Log::Error("cannot find the assets folder" + (assets.empty() ? std::string() : " '" + assets.string() + "'") +
                   "; pass --assets DIR");
        return 1;
    }
    Resources::SetRoot(assets);

    // Declared before the world so the GL context outlives everything the world releases.
    std::unique_ptr<Window> window;
    World world;
    ProjectSettings settings;
    if (!LoadProjectSettings(world, settings, &error)) {
        Log::Error("project settings: " + error);
        return 1;
    }
    InstallContentSceneSource(world);
    Random::Global().Seed(cmd->seed.value_or(static_cast<uint64_t>(std::random_device{}())));

    if (cmd->checkAssets) {
        cargame::RegisterGameDBCheck();
        const int errors = CheckAssets(std::cout);
        std::cout << (errors == 0 ? "assets: all good\n" : "assets: " + std::to_string(errors) + " error(s)\n");
        return errors == 0 ? 0 : 1;
    }

    AppOptions options;
    options.headless = cmd->headless;
    options.realtime = cmd->realtime;
    options.frames = cmd->frames;
    if (!cmd->screenshot.empty() && options.frames < 0) options.frames = 1;
    RenderSystem* render = nullptr;
    if (!options.headless) {
        WindowOptions windowOptions;
        windowOptions.width = cmd->width;
        windowOptions.height = cmd->height;
        windowOptions.fullscreen = cmd->fullscreen;
        window = Window::Create(windowOptions, error);
        if (!window) {
            std::cerr << "cargame: " << error << "\n"
                      << "cargame: no display to draw on; run with --headless to play without a window\n";
            return 1;
        }
        render = &world.GetSystem<RenderSystem>();
        // Sound only with a window; without a device the silent back end stays.
        world.GetSystem<AudioSystem>().SetBackend(std::make_unique<SdlMixerAudioBackend>());
    }

    // Exists before the first scene wakes, so its behaviours see whether the game is headless.
    Application app(world, options);
    GameDebug::SetOverrides(cmd->debugOverrides);
    const std::string firstScene = cmd->scene.empty() ? settings.firstScene : cmd->scene;
    if (!world.scenes().LoadScene(firstScene)) return 1;
    if (cmd->dumpState) {
        if (!cargame::MyGame::data) {
            Log::Error("the player state could not be created");
            return 1;
        }
        std::cout << cargame::MyGame::data->ToDumpJson().dump() << "\n";
        return 0;
    }

    if (window) {
        long long pumped = 0;
        app.pumpEvents = [&] {
            // The frame about to run is the last one: capture it before it is presented.
            if (!cmd->screenshot.empty() && ++pumped == options.frames) render->RequestScreenshot(cmd->screenshot);
            return window->PumpEvents();
        };
        app.present = [&] { window->Present(); };
    }
    const int status = app.Run();
    if (!cmd->screenshot.empty() && !render->screenshotWritten()) {
        Log::Error("no screenshot was written to '" + cmd->screenshot + "'");
        return 1;
    }
    return status;
}
