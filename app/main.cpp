#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/assets/AssetCheck.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/geometry/Mesh.h"
#include "engine/os/DataDir.h"
#include "engine/os/Preferences.h"
#include "engine/platform/RenderSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/FontCheck.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "foundation/boot/GameConstData.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/boot/MyGame.h"
#include "foundation/db/GameDBCheck.h"
#include "foundation/settings/GameSettings.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/UIPathsCheck.h"
#include "frontend/game/RaceScreens.h"
#include "online/net/Messager.h"
#include "progression/cars/CarData.h"
#include "race/session/BalanceReport.h"
#include "race/session/LocalDriver.h"
#include "race/session/RaceSession.h"

using namespace engine;
using cargame::BalanceReport;
using cargame::CommandLine;
using cargame::RaceOptions;
using cargame::RaceSession;

namespace {

// Asks Linux for the path of the running program; if that link cannot be read, argv[0] is resolved
// against the current directory.
std::filesystem::path ExecutablePath(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::absolute(argv0) : self;
}

// A balance run races thousands of times: it plays on a scratch player folder, never on the player's own, and
// removes it at the end.
class ScratchDataDir {
public:
    explicit ScratchDataDir(bool wanted) {
        if (!wanted) return;
        dir_ = std::filesystem::temp_directory_path() / ("cargame-balance-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
        DataDir::SetOverride(dir_);
    }
    ~ScratchDataDir() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

private:
    std::filesystem::path dir_;
};

// Why `folder` cannot serve as the content folder, or nothing when it can.
std::optional<std::string> AssetsProblem(const std::filesystem::path& folder) {
    std::error_code ec;
    const bool isFolder = std::filesystem::is_directory(folder, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        return "cannot read the assets folder '" + folder.string() + "': " + ec.message();
    if (!isFolder) return "cannot find the assets folder '" + folder.string() + "'; pass --assets DIR";
    std::filesystem::directory_iterator listing(folder, ec);
    if (ec) return "cannot read the assets folder '" + folder.string() + "': " + ec.message();
    return std::nullopt;
}

// --data-dir, --assets: where the player's files, the log and the content are. False (said on stderr, with the
// folder and the reason) when either cannot be read.
bool SetUpFolders(const CommandLine& cmd, const char* argv0) {
    if (!cmd.dataDir.empty()) DataDir::SetOverride(cmd.dataDir);
    std::string problem;
    if (!DataDir::CheckReadable(problem)) {
        std::cerr << "cargame: " << problem << "\n";
        return false;
    }
    Log::SetFile(DataDir::Get() / "cargame.log");
    const std::filesystem::path assets = cmd.assetsDir.empty() ? Resources::FindDefaultRoot(ExecutablePath(argv0))
                                                               : std::filesystem::path(cmd.assetsDir);
    if (assets.empty()) {
        Log::Error("cannot find the assets folder; pass --assets DIR");
        return false;
    }
    if (const std::optional<std::string> why = AssetsProblem(assets)) {
        Log::Error(*why);
        return false;
    }
    Resources::SetRoot(assets);
    Log::Info("content folder: " + assets.string());
    return true;
}

// --server URL, else the preference "server_url": the game plays online with that server (the developer switch
// NET=Online, which a --debug NET=... of the command line still overrides). Without either it plays as the scene
// says, offline as shipped.
std::vector<std::string> WithServer(const CommandLine& cmd) {
    std::string server = cmd.server;
    if (server.empty()) {
        const std::string stored = engine::Preferences::Default().GetString(cargame::Config::kServerPreference);
        server = cargame::Config::BaseURL(stored);
        if (!stored.empty() && server.empty())
            Log::Warning("the preference " + std::string(cargame::Config::kServerPreference) + " is not an http:// or https:// URL: " +
                         "playing offline");
    }
    std::vector<std::string> overrides = cmd.debugOverrides;
    if (server.empty()) return overrides;
    cargame::Config::loginURL = server;
    Log::Info("game server: " + server);
    overrides.insert(overrides.begin(), "NET=Online");
    return overrides;
}

// --script FILE: read before anything starts, so a mistake in the script costs no start-up.
bool LoadCommandLineScript(const CommandLine& cmd, std::optional<Script>& script) {
    if (cmd.script.empty()) return true;
    ScriptCommands commands = ScriptCommands::Standard();
    cargame::AddRaceScriptCommands(commands);
    std::string error;
    script = LoadScript(cmd.script, commands, error);
    if (!script) std::cerr << error << "\n";
    return script.has_value();
}

bool IsRaceMode(const CommandLine& cmd) { return cmd.race || cmd.balanceRaces > 0; }

// --check-assets: every template, scene and the game database; the exit status says whether all were good.
int CheckAssetsMode() {
    cargame::RegisterGameDBCheck();
    cargame::RegisterUIPathsCheck();
    RegisterMeshCheck();
    RegisterFontCheck();
    const int errors = CheckAssets(std::cout);
    std::cout << (errors == 0 ? "assets: all good\n" : "assets: " + std::to_string(errors) + " error(s)\n");
    return errors == 0 ? 0 : 1;
}

// --dump-state: the player state as the start-up left it, as one JSON line.
int DumpStateMode() {
    if (!cargame::MyGame::data) {
        Log::Error("the player state could not be created");
        return 1;
    }
    std::cout << cargame::MyGame::data->ToDumpJson().dump() << "\n";
    return 0;
}

std::string Lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// --car: the model's id (RAP) or the name the game shows for it, in any case. Null with the list of the valid
// ones in `error` when no car answers to it.
std::optional<cargame::CarID> FindCar(const std::string& wanted, std::string& error) {
    const cargame::CarData* cars = cargame::MyGame::cars;
    if (!cars) return EnumFromName<cargame::CarID>(wanted);
    std::string valid;
    for (int i = 0; i < cars->GetCarCount(); ++i) {
        const cargame::CarID id = cars->GetCarIDByIndex(i);
        const std::string name(EnumToName(id));
        const std::string shown = cargame::StrData::GetStr(cars->GetCarByID(id).name);
        if (Lowered(wanted) == Lowered(name) || Lowered(wanted) == Lowered(shown)) return id;
        valid += (valid.empty() ? "" : ", ") + name + " (" + shown + ")";
    }
    error = "bad value '" + wanted + "' for --car; the cars are " + valid;
    return std::nullopt;
}

// --race with --car, --level, --autopilot, --time-limit, --scene: the race as the start-up services see it. The
// start-up scene makes the services and hands over to the menus at the end of its first frame, which is run here.
std::optional<RaceOptions> PrepareRaceOptions(World& world, const CommandLine& cmd, int& status) {
    if (!cargame::MyGame::data) {
        Log::Error("the game services could not be created");
        status = 1;
        return std::nullopt;
    }
    const cargame::DBGameConst* consts = cargame::MyGame::consts ? cargame::MyGame::consts->GetData() : nullptr;
    if (cmd.level && consts && *cmd.level > consts->LEVEL_MAX) {
        std::cerr << "cargame: --level " << *cmd.level << " is above the top level " << consts->LEVEL_MAX << "\n";
        status = 2;
        return std::nullopt;
    }
    RaceOptions race;
    race.scene = cmd.scene;
    if (!cmd.car.empty()) {
        std::string error;
        race.car = FindCar(cmd.car, error);
        if (!race.car) {
            std::cerr << "cargame: " << error << "\n";
            status = 2;
            return std::nullopt;
        }
    }
    race.level = cmd.level;
    if (cmd.autopilot) race.autopilot = EnumFromName<cargame::AIType>(*cmd.autopilot);
    race.timeLimit = cmd.timeLimit;
    world.Frame(RaceSession::kFrameTime);
    return race;
}

// --headless --balance RACES [--level N]: every car raced RACES times, then RACES races per driver of the
// player's car; two tables.
int BalanceMode(World& world, const CommandLine& cmd) {
    cargame::RaceScreens::TakeOver(false);
    std::string error;
    const auto rows =
        BalanceReport::Run(world, cmd.balanceRaces, cmd.level.value_or(0), cmd.seed.value_or(1), error);
    if (!error.empty()) {
        Log::Error(error);
        return 1;
    }
    BalanceReport::Print(rows, std::cout);
    // The same number of races per driver of the player's car: skill has to pay.
    const auto drivers =
        BalanceReport::RunDrivers(world, cmd.balanceRaces, cmd.level.value_or(0), cmd.seed.value_or(1), error);
    if (!error.empty()) {
        Log::Error(error);
        return 1;
    }
    std::cout << "\n";
    BalanceReport::Print(drivers, std::cout, "driver");
    return 0;
}

// --headless --race: one race nobody watches, one JSON line per car; 3 when a car did not finish in time.
int HeadlessRaceMode(World& world, const RaceOptions& race) {
    cargame::RaceScreens::TakeOver(false);
    std::string error;
    const auto results = RaceSession::Run(world, race, error);
    if (results.empty()) {
        Log::Error(error);
        return 1;
    }
    for (const auto& r : results) std::cout << RaceSession::ToJsonLine(r) << "\n";
    return RaceSession::AllFinished(results) ? 0 : 3;
}

// The frame loop as a player meets it: the menus, or a watched race (--race in a window, or with --script), with
// --frames, --screenshot, --script and --autopilot.
int InteractiveMode(World& world, Application& app, const CommandLine& cmd, Window* window,
                    const std::optional<RaceOptions>& race, std::optional<Script> script) {
    if (race) {
        cargame::RaceScreens::PresentNextRace();
        std::string error;
        if (!RaceSession::Prepare(world, *race, error)) {
            Log::Error(error);
            return 1;
        }
        cargame::RaceScreens::TakeOver(true);
    }
    ScriptRunner* runner = nullptr;
    if (script) {
        runner = &world.GetSystem<ScriptRunner>();
        runner->Start(std::move(*script));
    }
    // The race manager makes the cars in its first frame; the driver is given before the next one, as the
    // headless race does.
    std::optional<cargame::AIType> driver = race ? race->autopilot : std::nullopt;
    RenderSystem* render = window ? &world.GetSystem<RenderSystem>() : nullptr;
    const long long frames = app.options().frames;
    long long pumped = 0;
    app.pumpEvents = [&] {
        if (driver && cargame::GiveLocalCarDriver(*driver)) driver.reset();
        if (!window) return true;
        // The frame about to run is the last one: capture it before it is presented.
        if (!cmd.screenshot.empty() && ++pumped == frames) render->RequestScreenshot(cmd.screenshot);
        return window->PumpEvents();
    };
    if (window) app.present = [&] { window->Present(); };
    int status = app.Run();
    if (runner && runner->running()) runner->Abort("the game stopped before the end of the script");
    if (runner) status = runner->exitCode();
    if (!cmd.screenshot.empty() && !render->screenshotWritten()) {
        Log::Error("no screenshot was written to '" + cmd.screenshot + "'");
        return 1;
    }
    return status;
}

// --size, --fullscreen: the window, with sound; without a device the silent back end stays. The player's full-screen
// setting opens it full screen too; --fullscreen wins over a windowed setting for the run.
std::unique_ptr<Window> OpenWindow(World& world, const CommandLine& cmd) {
    WindowOptions windowOptions;
    windowOptions.width = cmd.width;
    windowOptions.height = cmd.height;
    windowOptions.minWidth = std::min(cmd.width, cargame::kMinWindowWidth);
    windowOptions.minHeight = std::min(cmd.height, cargame::kMinWindowHeight);
    windowOptions.fullscreen = cmd.fullscreen || cargame::GameSettings().fullscreen();
    std::string error;
    std::unique_ptr<Window> window = Window::Create(windowOptions, error);
    if (!window) {
        std::cerr << "cargame: " << error << "\n"
                  << "cargame: no display to draw on; run with --headless to play without a window\n";
        return nullptr;
    }
    world.GetSystem<RenderSystem>();
    world.GetSystem<AudioSystem>().SetBackend(std::make_unique<SdlMixerAudioBackend>());
    return window;
}

int Run(const CommandLine& cmd, const char* argv0) {
    std::optional<Script> script;
    if (!LoadCommandLineScript(cmd, script)) return ScriptRunner::kFailureExitCode;
    ScratchDataDir scratch(cmd.balanceRaces > 0 && cmd.dataDir.empty());
    if (!SetUpFolders(cmd, argv0)) return 1;

    // Declared before the world so the GL context outlives everything the world releases.
    std::unique_ptr<Window> window;
    World world;
    ProjectSettings settings;
    std::string error;
    if (!LoadProjectSettings(world, settings, &error)) {
        Log::Error("project settings: " + error);
        return 1;
    }
    InstallContentSceneSource(world);
    Random::Global().Seed(cmd.seed.value_or(static_cast<uint64_t>(std::random_device{}())));
    if (cmd.checkAssets) return CheckAssetsMode();

    AppOptions options;
    options.headless = cmd.headless;
    options.realtime = cmd.realtime;
    options.frames = cmd.frames;
    if (!cmd.screenshot.empty() && options.frames < 0) options.frames = 1;
    // The state dump prints and goes: it needs no display.
    options.headless = options.headless || cmd.dumpState;
    if (!options.headless) {
        window = OpenWindow(world, cmd);
        if (!window) return 1;
    }

    // Exists before the first scene wakes, so its behaviours see whether the game is headless.
    Application app(world, options);
    cargame::GameDebug::SetOverrides(WithServer(cmd));
    const bool raceMode = IsRaceMode(cmd);
    if (!world.scenes().LoadScene(cmd.scene.empty() || raceMode ? settings.firstScene : cmd.scene)) return 1;
    if (cmd.dumpState) return DumpStateMode();

    std::optional<RaceOptions> race;
    if (raceMode) {
        int status = 0;
        race = PrepareRaceOptions(world, cmd, status);
        if (!race) return status;
    }
    // A scripted race runs in the normal frame loop, headless or not, so the script sees the game as a player would.
    if (raceMode && cmd.headless && !script)
        return cmd.balanceRaces > 0 ? BalanceMode(world, cmd) : HeadlessRaceMode(world, *race);
    return InteractiveMode(world, app, cmd, window.get(), race, std::move(script));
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
    return Run(*cmd, argv[0]);
}
