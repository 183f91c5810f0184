/*
 * Turns script text into a list of ready-made steps, and tells whether a scene object shows.
 * LoadScript reads the whole file and hands it to ParseScript, which splits each line into words,
 * looks up the first in the command table and lets that command's factory build a step from the
 * rest. The first mistake ends the parse, so a caller gets a complete script or none.
 */
#include "engine/script/Script.h"

#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ScriptCommands::Add(std::string name, std::string usage, ScriptStepFactory make) {
    // Adding a name that is already present replaces the earlier command.
    commands_[std::move(name)] = Command{std::move(usage), std::move(make)};
}

const ScriptCommands::Command* ScriptCommands::Find(std::string_view name) const {
    const auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

namespace {

// The words of a line up to its comment.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // Tested only where a word starts, so "wait 2 # rest" gives "wait" and "2", while "Btn#2"
        // stays one word.
        if (i >= line.size() || line[i] == '#') break;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

std::string Join(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

}  // namespace

std::optional<Script> ParseScript(std::string_view text, std::string file, const ScriptCommands& commands,
                                  std::string& error) {
    Script script;
    script.file = std::move(file);
    int lineNumber = 0;
    size_t pos = 0;
    // With <=, text ending in a newline yields one more, empty line, which is skipped. The last
    // line sets pos to size + 1, which ends the loop.
    while (pos <= text.size()) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        std::vector<std::string> words = Words(line);
        // Blank and comment lines are counted before they are skipped, so reported numbers match
        // the file.
        if (words.empty()) continue;
        const std::string where = "script " + script.file + ":" + std::to_string(lineNumber) + ": ";
        const ScriptCommands::Command* command = commands.Find(words[0]);
        if (!command) {
            error = where + "unknown command '" + words[0] + "'";
            return std::nullopt;
        }
        const std::vector<std::string> args(words.begin() + 1, words.end());
        std::string why;
        std::unique_ptr<ScriptStep> step = command->make(args, why);
        if (!step) {
            error = where + (why.empty() ? "bad arguments" : why) + " (usage: " + command->usage + ")";
            return std::nullopt;
        }
        script.lines.push_back(ScriptLine{lineNumber, Join(words), std::move(step)});
    }
    return script;
}

std::optional<Script> LoadScript(const std::filesystem::path& path, const ScriptCommands& commands,
                                 std::string& error) {
    // Binary mode keeps any carriage returns; Words treats them as blanks.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "script " + path.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseScript(text.str(), path.string(), commands, error);
}

std::string WhyNotVisible(const std::string& path) {
    GameObject* object = GameObject::FindInScenes(path);
    // The second lookup serves only to tell an inactive object from a missing one.
    if (!object) return GameObject::FindInScenes(path, true) ? "inactive" : "missing";
    const auto* rect = dynamic_cast<const RectTransform*>(&object->transform());
    // Objects without a RectTransform or outside a Canvas skip the screen test and count as
    // visible wherever they are.
    if (rect && object->GetComponentInParent<Canvas>()) {
        const Vector2 centre = rect->screenRect().center();
        // Only the centre counts and the edges are included: on a screen 800 wide, x = 800 passes
        // and 801 does not.
        const bool onScreen = centre.x >= 0 && centre.y >= 0 && centre.x <= static_cast<float>(Input::screenWidth()) &&
                              centre.y <= static_cast<float>(Input::screenHeight());
        if (!onScreen) return "off screen";
    }
    return {};
}

}  // namespace engine
