#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cargame::layout {

// Rules that cannot be used as they are written; the message names the document, the line and the reason.
class RulesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Include {
    int line = 0;
    std::string path;
    bool operator==(const Include&) const = default;
};

// The `#include "..."` lines of a C++ source, in order; lines inside comments or string literals are not
// includes, and `#include <...>` names no folder of ours.
std::vector<Include> ReadIncludes(std::string_view source);

struct CheckReport {
    int filesRead = 0;
    int includesRead = 0;
    // One line per include that runs against the rules ("race/x.cpp:12: includes frontend/y.h (race may
    // include only: ...)"), per folder without a rule and per exception that no include needs.
    std::vector<std::string> findings;
};

// The order of the code's folders, as the ```layers block of docs/layers.md writes it. A layer is a top folder
// of the source tree, or a folder of a top folder that is split into layers (engine/core, engine/ui ...).
class LayerRules {
public:
    // Throws RulesError when the block is missing, a line cannot be read, a layer is named that has no line of
    // its own, or the layers run in a circle. `name` is how messages call the document.
    static LayerRules Parse(std::string_view document, std::string name = "docs/layers.md");
    static LayerRules Load(const std::filesystem::path& document, std::string name = "docs/layers.md");

    // The layer that a path from the source root lies in: the longest declared layer it starts with, otherwise
    // its top folder (top/next for a top folder split into layers), which then has no rule.
    std::string LayerOf(std::string_view path) const;

    // Every C++ file under `root` outside the unchecked folders, against the rules. No findings: the tree keeps
    // to the order.
    CheckReport Check(const std::filesystem::path& root) const;

private:
    struct Layer {
        std::vector<std::string> mayInclude;  // as written: layers, or a split top folder for all its layers
        int line = 0;
    };
    struct Exception {
        std::string from;  // a file, or a folder for everything in it
        std::string to;    // a layer or a split top folder
        int line = 0;
    };

    bool Known(std::string_view name) const;
    bool Allows(const std::string& from, const std::string& to) const;
    const Exception* ExceptionFor(const std::string& file, const std::string& to) const;
    void RejectCycles() const;

    std::string name_;
    std::map<std::string, Layer, std::less<>> layers_;
    std::set<std::string, std::less<>> unchecked_;
    std::vector<Exception> exceptions_;
};

}  // namespace cargame::layout
