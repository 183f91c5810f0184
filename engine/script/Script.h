#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a step reports each time it is advanced.
enum class StepStatus { Running, Done, Failed };

// One command of a script, made when the script is loaded and advanced once per frame when its turn comes.
class ScriptStep {
public:
    virtual ~ScriptStep() = default;
    // Called at the start of each frame until it returns Done or Failed (then `error` says what failed).
    // A step that returns Done lets the next step begin in the same frame.
    virtual StepStatus Tick(std::string& error) = 0;
};

// Builds a step from its arguments (the words after the command); on bad arguments returns null and sets
// `error`. Called at load time, so a script with a mistake fails before the game starts.
using ScriptStepFactory =
    std::function<std::unique_ptr<ScriptStep>(const std::vector<std::string>& args, std::string& error)>;

// The commands a script may use. The engine's own ones come from Standard(); the game adds its own.
class ScriptCommands {
public:
    struct Command {
        std::string usage;  // "wait SECONDS"
        ScriptStepFactory make;
    };

    // wait, frames, click, click-until-hidden, press, hold, release, expect-visible, expect-hidden,
    // wait-until-visible, wait-until-hidden, screenshot, write-rects, quit.
    static ScriptCommands Standard();

    void Add(std::string name, std::string usage, ScriptStepFactory make);
    const Command* Find(std::string_view name) const;
    const std::map<std::string, Command, std::less<>>& all() const { return commands_; }

private:
    std::map<std::string, Command, std::less<>> commands_;
};

struct ScriptLine {
    int line = 0;      // 1-based line in the file
    std::string text;  // the command as written, without comment
    std::unique_ptr<ScriptStep> step;
};

struct Script {
    std::string file;  // as named on the command line; messages start with "script FILE:LINE:"
    std::vector<ScriptLine> lines;
};

// One command per line; words are separated by blanks; '#' at the start of a line or after a blank starts a
// comment. On a mistake returns nullopt with `error` = "script FILE:LINE: why".
std::optional<Script> ParseScript(std::string_view text, std::string file, const ScriptCommands& commands,
                                  std::string& error);
std::optional<Script> LoadScript(const std::filesystem::path& path, const ScriptCommands& commands, std::string& error);

// Whether the object at `path` shows: it exists, is active in the hierarchy and, for an interface object, its
// centre lies on the screen. Returns empty when visible, else why not ("missing", "inactive", "off screen").
// `path` is a root object's name followed by child names ("Canvas/Panel_Main/Btn_Play"), or a bare name
// looked for anywhere.
std::string WhyNotVisible(const std::string& path);

// A step's duration argument: a finite, non-negative number of seconds written in full; nullopt otherwise.
std::optional<double> ParseSeconds(const std::string& text);

}  // namespace engine
