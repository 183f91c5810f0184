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
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/boot/GameConstData.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "foundation/db/GameDBCheck.h"
#include "frontend/core/UIPathsCheck.h"
#include "race/session/BalanceReport.h"
#include "race/session/LocalDriver.h"
#include "race/session/RaceSession.h"

using namespace engine;
using cargame::BalanceReport;
using cargame::GameDebug;
using cargame::RaceOptions;
using cargame::RaceSession;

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
    // Read before anything starts, so a mistake in the script costs no start-up.
    std::optional<Script> script;
    if (!cmd->script.empty()) {
        ScriptCommands commands = ScriptCommands::Standard();
        cargame::AddRaceScriptCommands(commands);
        script = LoadScript(cmd->script, commands, error);
        if (!script) {
            std::cerr << error << "\n";
            return ScriptRunner::kFailureExitCode;
        }
    }

    // A balance run races thousands of times: it plays on a scratch player state, never on the player's own.
    std::filesystem::path scratchData;
    if (cmd->balanceRaces > 0 && cmd->dataDir.empty()) {
        scratchData = std::filesystem::temp_directory_path() /
                      ("cargame-balance-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(scratchData);
        DataDir::SetOverride(scratchData);
    }
    struct ScratchCleanup {
        std::filesystem::path dir;
        ~ScratchCleanup() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    } scratchCleanup{scratchData};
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
        cargame::RegisterUIPathsCheck();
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
    const bool raceMode = cmd->race || cmd->balanceRaces > 0;
    const std::string firstScene = cmd->scene.empty() || raceMode ? settings.firstScene : cmd->scene;
    if (!world.scenes().LoadScene(firstScene)) return 1;
    if (cmd->dumpState) {
        if (!cargame::MyGame::data) {
            Log::Error("the player state could not be created");
            return 1;
        }
        std::cout << cargame::MyGame::data->ToDumpJson().dump() << "\n";
        return 0;
    }

    RaceOptions race;
    if (raceMode) {
        if (!cargame::MyGame::data) {
            Log::Error("the game services could not be created");
            return 1;
        }
        const cargame::DBGameConst* consts = cargame::MyGame::consts ? cargame::MyGame::consts->GetData() : nullptr;
        if (cmd->level && consts && *cmd->level > consts->LEVEL_MAX) {
            std::cerr << "cargame: --level " << *cmd->level << " is above the top level " << consts->LEVEL_MAX << "\n";
            return 2;
        }
        race.scene = cmd->scene;
        if (!cmd->car.empty()) race.car = EnumFromName<cargame::CarID>(cmd->car);
        race.level = cmd->level;
        if (cmd->autopilot) race.autopilot = EnumFromName<cargame::AIType>(*cmd->autopilot);
        race.timeLimit = cmd->timeLimit;
        // The start-up scene makes the game services and hands over to the menus at the end of its first frame.
        world.Frame(RaceSession::kFrameTime);
    }
    // A scripted race runs in the normal frame loop, headless or not, so the script sees the game as a player would.
    if (raceMode && (!cmd->headless || script)) {
        if (!RaceSession::Prepare(world, race, error)) {
            Log::Error(error);
            return 1;
        }
    } else if (raceMode) {
        if (cmd->balanceRaces > 0) {
            const auto rows = BalanceReport::Run(world, cmd->balanceRaces, cmd->level.value_or(0),
                                                 cmd->seed.value_or(1), error);
            if (!error.empty()) {
                Log::Error(error);
                return 1;
            }
            BalanceReport::Print(rows, std::cout);
            return 0;
        }
        const auto results = RaceSession::Run(world, race, error);
        if (results.empty()) {
            Log::Error(error);
            return 1;
        }
        for (const auto& r : results) std::cout << RaceSession::ToJsonLine(r) << "\n";
        return RaceSession::AllFinished(results) ? 0 : 3;
    }

    ScriptRunner* runner = nullptr;
    if (script) {
        runner = &world.GetSystem<ScriptRunner>();
        runner->Start(std::move(*script));
    }
    // The race manager makes the cars in its first frame; the driver is given before the next one, as the
    // headless race does.
    std::optional<cargame::AIType> driver;
    if (raceMode && cmd->autopilot) driver = EnumFromName<cargame::AIType>(*cmd->autopilot);
    long long pumped = 0;
    app.pumpEvents = [&] {
        if (driver && cargame::GiveLocalCarDriver(*driver)) driver.reset();
        if (!window) return true;
        // The frame about to run is the last one: capture it before it is presented.
        if (!cmd->screenshot.empty() && ++pumped == options.frames) render->RequestScreenshot(cmd->screenshot);
        return window->PumpEvents();
    };
    if (window) app.present = [&] { window->Present(); };
    int status = app.Run();
    if (runner && runner->running()) runner->Abort("the game stopped before the end of the script");
    if (runner) status = runner->exitCode();
    if (!cmd->screenshot.empty() && !render->screenshotWritten()) {
        Log::Error("no screenshot was written to '" + cmd->screenshot + "'");
        return 1;
    }
    return status;
}
