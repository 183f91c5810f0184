/*
 * Compares a JSON table of object paths with the interface templates and reports each path that
 * leads nowhere. ReadTable flattens the table into lookups grouped by template, so CheckUIPaths
 * loads each template once and tests all its screens against it. Problems are written to the
 * report and counted; exceptions from reading the table or loading a template are caught here.
 */
#include "frontend/core/UIPathsCheck.h"

#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetCheck.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"

namespace cargame {

namespace {

struct Lookup {
    std::string name;  // "ui::Panel_Game::Control_Button_Boost", "ui::Popup_Lottery::Lottery_Items_Cells[3]"
    std::string path;  // from the template's root
};

// One screen's lookups, all below its root.
struct Screen {
    Lookup root;
    std::vector<Lookup> lookups;
};

std::string Below(const std::string& at, const std::string& path) {
    // An empty `at` adds no slash: "" and "Control/Hand" give "Control/Hand", while "Page" and
    // "Control/Hand" give "Page/Control/Hand".
    return at.empty() ? path : at + "/" + path;
}

// Template resource path -> the screens rooted in it. Throws on a malformed table.
std::map<std::string, std::vector<Screen>> ReadTable(const engine::Json& table) {
    std::map<std::string, std::vector<Screen>> templates;
    // Every entry needs "screen", "at", "paths" and "arrays", even if the last two are empty,
    // because at() throws on a missing key.
    for (const auto& [tpl, screens] : table.at("templates").items()) {
        for (const engine::Json& entry : screens) {
            Screen& screen = templates[tpl].emplace_back();
            screen.root = {"ui::" + entry.at("screen").get<std::string>(), entry.at("at").get<std::string>()};
            const std::string& at = screen.root.path;
            for (const auto& [name, path] : entry.at("paths").items())
                screen.lookups.push_back({screen.root.name + "::" + name, Below(at, path.get<std::string>())});
            for (const auto& [name, paths] : entry.at("arrays").items()) {
                // Array elements become separate lookups, so a report can name the exact index:
                // two paths under "Cells" end in "Cells[0]" and "Cells[1]".
                for (size_t i = 0; i < paths.size(); ++i)
                    screen.lookups.push_back({screen.root.name + "::" + name + "[" + std::to_string(i) + "]",
                                              Below(at, paths.at(i).get<std::string>())});
            }
        }
    }
    return templates;
}

}  // namespace

int CheckUIPaths(std::ostream& report) {
    const std::string table = kUIPathsTable;
    std::map<std::string, std::vector<Screen>> templates;
    try {
        std::ifstream in(engine::Resources::Root() / table);
        if (!in) {
            report << "error: " << table << ": missing (the objects the screens look up)\n";
            // An unreadable or malformed table counts as one error, since no path can be checked
            // without it.
            return 1;
        }
        templates = ReadTable(engine::Json::parse(in));
    } catch (const std::exception& e) {
        report << "error: " << table << ": " << e.what() << "\n";
        return 1;
    }

    int errors = 0;
    size_t paths = 0;
    for (const auto& [tpl, screens] : templates) {
        std::shared_ptr<engine::Template> content;
        try {
            content = engine::Template::LoadAsset(tpl);
        } catch (const std::exception&) {
            continue;  // a broken template: the template check has reported it
        }
        if (!content || content->roots().empty()) {
            report << "error: " << tpl << ".json: cannot be found (" << table << " lists objects in it)\n";
            ++errors;
            continue;
        }
        // Used only to make the messages readable; the paths in the table start below this root.
        const std::string& rootName = content->nodes()[content->roots().front()].name;
        // Returns true when the object is missing, and does the reporting and counting itself.
        // That is why the loop over a screen's lookups can ignore the result.
        const auto missing = [&](const Lookup& lookup) {
            if (content->FindNode(lookup.path) >= 0) return false;
            report << "error: " << content->fileName() << ": " << rootName << "/" << lookup.path << ": no such object ("
                   << lookup.name << ")\n";
            ++errors;
            return true;
        };
        for (const Screen& screen : screens) {
            // Counted before the root is tested: a screen with 12 lookups and no root adds 12
            // paths but one error.
            paths += screen.lookups.size();
            // Without its root, a screen's other objects are not reported one by one.
            if (missing(screen.root)) continue;
            for (const Lookup& lookup : screen.lookups) missing(lookup);
        }
    }
    // Templates that were skipped still count in the second number, but their paths are not in the
    // first.
    report << "screen paths: " << paths << " paths in " << templates.size() << " templates\n";
    return errors;
}

void RegisterUIPathsCheck() {
    // A local static is initialised once, so repeated calls register the check a single time.
    static const bool registered = [] {
        engine::RegisterAssetCheck(CheckUIPaths);
        return true;
    }();
    (void)registered;
}

}  // namespace cargame
