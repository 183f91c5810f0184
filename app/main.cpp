#include <filesystem>
#include <iostream>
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
    if (!options.headless) {
        Log::Warning("this build has no window yet: running headless");
        options.headless = true;
        options.realtime = true;
    }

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

    Application app(world, options);
    return app.Run();
}
