/*
 * Turns the program's arguments into a CommandLine by means of one table, whose rows hold an
 * option's spelling, its argument, its help text and the function that checks and stores its
 * value. ParseCommandLine walks the arguments from left to right, finds the row for each and lets
 * it write into the result. Rules about options that need or exclude one another are judged after
 * the walk, so they hold in whatever order the options were typed. The first problem ends the
 * parse with a message and no result. PrintUsage reads the same table, so a row added there is
 * both parsed and listed.
 */
#include "app/CommandLine.h"

#include "engine/assets/Reflect.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/db/Enums.h"
#include "online/net/Messager.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

namespace cargame {

namespace {

// The whole text must be the number: for "12x" from_chars stops at the x, ptr is not end and the
// answer is false. Empty text, a leading space or plus sign and a value too large for T fail as
// well. After "12x" out already holds 12, so a caller must not use it on failure.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "WxH" with both sides positive.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // Parsed into locals so that a bad half leaves the caller's width and height untouched.
    // "800x600x2" splits at the first x and fails on "600x2".
    int w = 0;
    int h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h) || w <= 0 || h <= 0) return false;
    width = w;
    height = h;
    return true;
}

struct Flag {
    const char* name;
    const char* argument;  // null for switches
    const char* help;
    // Receives an empty string for a switch. False makes ParseCommandLine report a bad value and
    // drop the whole result, so a row may store first and check afterwards.
    std::function<bool(CommandLine&, const std::string&)> apply;
    bool optionalValue = false;  // the argument may follow after '=' or be left out
};

const std::vector<Flag>& Flags() {
    // Built on the first call and kept for the whole run, so pointers to its rows stay valid.
    static const std::vector<Flag> flags = {
        {"--headless", nullptr, "run without window, GPU or sound device",
         [](CommandLine& c, const std::string&) { return c.headless = true; }},
        {"--frames", "N", "stop after N frames",
         [](CommandLine& c, const std::string& v) { return ParseNumber(v, c.frames) && c.frames >= 0; }},
        {"--seed", "N", "seed of the random generator (races repeat exactly)",
         [](CommandLine& c, const std::string& v) {
             // The seed is an optional, so it is parsed into a plain number first. Unset stays
             // distinct from a given 0.
             uint64_t s = 0;
             if (!ParseNumber(v, s)) return false;
             c.seed = s;
             return true;
         }},
        {"--data-dir", "DIR", "folder of save files, preferences and the log",
         [](CommandLine& c, const std::string& v) {
             // An empty folder means "not given" to the start-up code, so "--data-dir=" is
             // refused.
             c.dataDir = v;
             return !v.empty();
         }},
        {"--assets", "DIR", "content folder (default: next to the program, else installed, else the source tree)",
         [](CommandLine& c, const std::string& v) {
             c.assetsDir = v;
             return !v.empty();
         }},
        {"--scene", "NAME", "start in this scene instead of the first one (with --race: the race scene)",
         [](CommandLine& c, const std::string& v) {
             c.scene = v;
             return !v.empty();
         }},
        {"--check-assets", nullptr, "load every template, scene and the game database, report errors, exit",
         [](CommandLine& c, const std::string&) { return c.checkAssets = true; }},
        {"--debug", "NAME=VALUE", "override a developer switch of the first scene (repeatable), e.g. UNLOCK_CARS=true",
         [](CommandLine& c, const std::string& v) {
             // ParseCommandLine has checked the override before this runs. Repeated ones are kept
             // in the order they were typed.
             c.debugOverrides.push_back(v);
             return true;
         }},
        {"--server", "URL", "play online with the game server at URL (http:// or https://), e.g. http://127.0.0.1:8083/",
         [](CommandLine& c, const std::string& v) {
             // An empty result from BaseURL marks a URL it does not accept.
             c.server = Config::BaseURL(v);
             return !c.server.empty();
         }},
        {"--dump-state", nullptr, "print the player state after start-up as one JSON object, then exit",
         [](CommandLine& c, const std::string&) { return c.dumpState = true; }},
        {"--realtime", nullptr, "pace headless frames to the wall clock",
         [](CommandLine& c, const std::string&) { return c.realtime = true; }},
        {"--size", "WxH", "size of the window in pixels (default 1136x640); the player cannot shrink it below 800x500",
         [](CommandLine& c, const std::string& v) { return ParseSize(v, c.width, c.height); }},
        {"--fullscreen", nullptr, "fill the screen at the desktop's resolution",
         [](CommandLine& c, const std::string&) { return c.fullscreen = true; }},
        {"--screenshot", "FILE", "write the last frame as a PNG, then exit (with --frames N; default 1 frame)",
         [](CommandLine& c, const std::string& v) {
             c.screenshot = v;
             return !v.empty();
         }},
        {"--script", "FILE", "play the steps in FILE, one per line (see README); exit 0 at its end, 4 if a step fails",
         [](CommandLine& c, const std::string& v) {
             c.script = v;
             return !v.empty();
         }},
        {"--race", nullptr, "go straight into a race with the current player state (headless: print the results)",
         [](CommandLine& c, const std::string&) { return c.race = true; }},
        {"--autopilot", "[=Default|Smart]", "with --race: an AI driver drives the player's car (default Smart)",
         [](CommandLine& c, const std::string& v) {
             // Both "--autopilot" and "--autopilot=" choose Smart. The names are compared exactly,
             // so "smart" is refused.
             c.autopilot = v.empty() ? "Smart" : v;
             return *c.autopilot == "Default" || *c.autopilot == "Smart";
         },
         true},
        {"--car", "NAME", "with --race: the player's car, by model id (RAP) or shown name, in any case",
         [](CommandLine& c, const std::string& v) {
             // Checked once the game database is read, which knows the shown names.
             c.car = v;
             return !v.empty();
         }},
        {"--level", "N", "with --race or --balance: upgrade level of every car in the race",
         [](CommandLine& c, const std::string& v) {
             int level = 0;
             if (!ParseNumber(v, level) || level < 0) return false;
             c.level = level;
             return true;
         }},
        {"--time-limit", "S", "with --headless --race: seconds of game time before the race is called off (default 180)",
         [](CommandLine& c, const std::string& v) {
             try {
                 // stod stops at the first character it cannot use: "90s" gives used = 2 against a
                 // size of 3 and is refused. It throws when there is no number at all or the
                 // number is out of range.
                 size_t used = 0;
                 c.timeLimit = std::stod(v, &used);
                 return used == v.size() && c.timeLimit > 0;
             } catch (const std::exception&) {
                 return false;
             }
         }},
        {"--balance", "RACES", "headless: race every car model RACES times and print a balance table",
         [](CommandLine& c, const std::string& v) { return ParseNumber(v, c.balanceRaces) && c.balanceRaces > 0; }},
        {"--help", nullptr, "show this text", [](CommandLine& c, const std::string&) { return c.help = true; }},
    };
    return flags;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine result;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=' only, so "--debug=NET=Online" gives the name "--debug" and the
        // value "NET=Online".
        if (const size_t eq = name.find('='); eq != std::string::npos && name.rfind("--", 0) == 0) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        const Flag* flag = nullptr;
        for (const Flag& f : Flags())
            if (name == f.name) flag = &f;
        if (!flag) {
            error = "unknown option '" + args[i] + "'";
            return std::nullopt;
        }
        // "--autopilot Smart" therefore leaves "Smart" to be looked up as an option of its own,
        // which ends in an unknown option error.
        if (flag->optionalValue) {
            // Only "--flag=value" carries a value; the next word is never taken.
        } else if (flag->argument && !inlineValue) {
            if (i + 1 >= args.size()) {
                error = std::string("option ") + flag->name + " needs " + flag->argument;
                return std::nullopt;
            }
            // Advancing i keeps the value from being read as an option in the next round. It is
            // taken whatever it begins with, so "--frames -1" reaches its row and is refused there
            // as a bad value.
            value = args[++i];
        } else if (!flag->argument && inlineValue) {
            error = std::string("option ") + flag->name + " takes no value";
            return std::nullopt;
        }
        // Checked here and not in the row, because a row can only answer true or false and this
        // message gives the reason.
        if (name == "--debug") {
            if (const std::string why = GameDebug::CheckOverride(value); !why.empty()) {
                error = "bad --debug " + value + ": " + why;
                return std::nullopt;
            }
        }
        if (!flag->apply(result, value)) {
            error = std::string("bad value '") + value + "' for " + flag->name;
            return std::nullopt;
        }
    }
    if (result.headless && !result.screenshot.empty()) {
        error = "--screenshot needs the window: drop --headless";
        return std::nullopt;
    }
    // The time limit has no unset state, so it counts as given when it differs from 180. That
    // number must match the default in CommandLine.
    const bool raceDetail = result.autopilot || !result.car.empty() || result.timeLimit != 180;
    if (raceDetail && !result.race) {
        error = "--autopilot, --car and --time-limit go with --race";
        return std::nullopt;
    }
    // Level is tested for presence, so "--level 0" needs a race or a balance run too.
    if (result.level && !result.race && result.balanceRaces == 0) {
        error = "--level goes with --race or --balance";
        return std::nullopt;
    }
    if (result.balanceRaces > 0 && (result.race || !result.headless)) {
        error = "--balance runs headless on its own: use --headless --balance RACES";
        return std::nullopt;
    }
    // A scripted run goes through the normal frame loop, which would bypass the balance report.
    if (!result.script.empty() && result.balanceRaces > 0) {
        error = "--script does not go with --balance";
        return std::nullopt;
    }
    // Only an explicit "--frames 0" is caught. The default of -1 passes, and start-up turns it
    // into one frame.
    if (!result.screenshot.empty() && result.frames == 0) {
        error = "--screenshot needs at least one frame";
        return std::nullopt;
    }
    return result;
}

void PrintUsage(std::ostream& out) {
    out << "Usage: cargame [options]\n\nOptions:\n";
    for (const Flag& f : Flags()) {
        std::string left = std::string("  ") + f.name +
                           (f.argument ? std::string(f.optionalValue ? "" : " ") + f.argument : "");
        // Help texts start at column 32, or two spaces after a longer left part. "  --headless" is
        // 12 characters and gets 20 spaces.
        left.resize(std::max<size_t>(left.size() + 2, 32), ' ');
        out << left << f.help << "\n";
    }
}

}  // namespace cargame
