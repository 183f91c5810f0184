/*
 * Reads a written order of folders and holds the includes of a source tree against it. Parsing
 * turns the document's block into layers, unchecked folders and exceptions, and refuses rules that
 * contradict themselves, so checking can rely on tables that have passed those tests. Checking
 * gathers the source files, blanks their comments, picks out the quoted includes, maps both file
 * and include path to a layer, and asks first the layer's list and then the exceptions. Broken
 * rules are thrown as RulesError, while faults in the tree are collected as text in the report.
 */
#include "layout/LayerRules.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace cargame::layout {

namespace {

// The cast matters: std::isalnum is undefined for a negative value, which a plain char may hold
// for bytes above 127.
bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The source with comments and the insides of raw string literals turned to spaces, newlines kept, so that
// every line that is left can be matched on its own. Ordinary literals stay: an include's path is one.
std::string Uncommented(std::string_view s) {
    // Blanking overwrites this copy in place, so positions in `s` and `out` stay the same while
    // the scan reads only `s`.
    std::string out(s);
    auto blank = [&out](size_t from, size_t to) {
        for (size_t k = from; k < to && k < out.size(); ++k)
            if (out[k] != '\n') out[k] = ' ';
    };
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (s.substr(i, 2) == "//") {
            // The newline is left for the next round; without one, npos is cut down to the end of
            // the text.
            const size_t end = std::min(s.find('\n', i), s.size());
            blank(i, end);
            i = end;
        } else if (s.substr(i, 2) == "/*") {
            const size_t close = s.find("*/", i + 2);
            const size_t end = close == std::string_view::npos ? s.size() : close + 2;
            blank(i, end);
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // A number may hold digit separators (1'000), which must not open a character literal.
            while (i < s.size() && (IsIdentifierChar(s[i]) || s[i] == '.' ||
                                    (s[i] == '\'' && i + 1 < s.size() && IsIdentifierChar(s[i + 1]))))
                ++i;
        } else if (IsIdentifierChar(c)) {
            // The whole word is taken at once, so an identifier that merely ends in R, such as
            // FOOR before a quote, is not read as a raw string prefix.
            size_t end = i;
            while (end < s.size() && IsIdentifierChar(s[end])) ++end;
            const std::string_view word = s.substr(i, end - i);
            const bool raw = end < s.size() && s[end] == '"' &&
                             (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR");
            i = end;
            if (raw) {
                const size_t open = s.find('(', i + 1);
                if (open == std::string_view::npos) return out;
                // The closing mark repeats the delimiter: for R"x(abc)x" it is )x", so a plain )"
                // inside the text does not end the literal.
                const std::string closing = ")" + std::string(s.substr(i + 1, open - i - 1)) + "\"";
                const size_t close = s.find(closing, open + 1);
                const size_t contentEnd = close == std::string_view::npos ? s.size() : close;
                blank(open + 1, contentEnd);
                i = close == std::string_view::npos ? s.size() : close + closing.size();
            }
        } else if (c == '"' || c == '\'') {
            // Stepping over the literal keeps a "//" in an include path from starting a comment. A
            // backslash skips the character after it, so an escaped quote does not close the
            // literal, and the stop at a newline limits an unclosed quote to its own line.
            ++i;
            while (i < s.size() && s[i] != c && s[i] != '\n') i += s[i] == '\\' ? 2 : 1;
            ++i;
        } else {
            ++i;
        }
    }
    return out;
}

// The carriage return counts as blank because files are read in binary mode and may end their
// lines with \r\n.
std::string Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t\r") - first + 1));
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string Join(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

// The slash test keeps "engine2/x.h" out of the folder "engine", while "engine/x.h" and "engine"
// itself are in. The size test comes first so that the index stays inside the path.
bool StartsWithFolder(std::string_view path, std::string_view folder) {
    return path == folder || (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

// Whether an entry of a rule (a layer, or a top folder split into layers) takes in `layer`.
bool Covers(std::string_view entry, std::string_view layer) {
    return StartsWithFolder(layer, entry);
}

// The comparison is case-sensitive, and files with other extensions are neither read nor reported.
bool IsSource(const std::filesystem::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// Hidden folders and build trees configured inside the source tree hold no code of ours.
bool Skipped(const std::filesystem::path& dir) {
    const std::string name = dir.filename().string();
    return name.starts_with('.') || std::filesystem::exists(dir / "CMakeCache.txt");
}

}  // namespace

std::vector<Include> ReadIncludes(std::string_view source) {
    // The backslash before the last quote keeps the bracket and quote from ending the raw string
    // early; the regex still matches a plain quote there.
    static const std::regex directive(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> includes;
    // Blanked comments keep their newlines, so the count below gives line numbers of the original
    // source.
    std::istringstream lines(Uncommented(source));
    int number = 0;
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (std::regex_search(line, m, directive)) includes.push_back({number, m[1].str()});
    }
    return includes;
}

// An unreadable document throws like a malformed one, so a caller has one error type to handle.
LayerRules LayerRules::Load(const std::filesystem::path& document, std::string name) {
    std::ifstream in(document, std::ios::binary);
    if (!in) throw RulesError(name + ": cannot read " + document.string());
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), std::move(name));
}

LayerRules LayerRules::Parse(std::string_view document, std::string name) {
    // Group 2 may be empty: "foundation:" declares a layer that may include nothing outside
    // itself. "race: engine foundation" gives "race" and the two words after it.
    static const std::regex layerLine(R"(^([A-Za-z0-9_.\-/]+):((\s+[A-Za-z0-9_.\-/]+)*)$)");
    // The reason must hold at least one visible character, but it is not stored. Since the text
    // from '#' on is cut off first, a reason cannot begin with that sign.
    static const std::regex exceptionLine(R"(^exception\s+([A-Za-z0-9_.\-/]+)\s*->\s*([A-Za-z0-9_.\-/]+):\s*(\S.*)$)");
    // No slash is accepted here, so an unchecked folder is a single name, which Check compares
    // with the top folders.
    static const std::regex uncheckedLine(R"(^unchecked((\s+[A-Za-z0-9_.\-]+)+)$)");
    static const std::regex continuation(R"(^[A-Za-z0-9_.\-/]+(\s+[A-Za-z0-9_.\-/]+)*$)");

    LayerRules rules;
    rules.name_ = std::move(name);
    // Messages refer to the stored name because the parameter has just been moved from.
    const std::string& doc = rules.name_;
    auto fail = [&doc](int line, const std::string& why) -> RulesError {
        return RulesError(doc + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + why);
    };

    std::istringstream lines{std::string(document)};
    int number = 0, opened = 0;
    bool inside = false, closed = false;
    Layer* continued = nullptr;  // an indented line goes on with this layer's list
    for (std::string raw; std::getline(lines, raw);) {
        ++number;
        const std::string trimmed = Trim(raw);
        if (!inside) {
            if (trimmed == "```layers") {
                // Line numbers start at 1, so a nonzero `opened` means a block was seen, even if
                // it has been closed since.
                if (opened)
                    throw fail(number, "a second ```layers block (the first opens on line " + std::to_string(opened) +
                                           "); the order is written once");
                opened = number;
                inside = true;
            }
            continue;
        }
        if (trimmed.starts_with("```")) {
            inside = false;
            closed = true;
            continue;
        }
        // Without a '#', find gives npos and the whole line is kept. A blank or comment line
        // leaves `continued` alone, so it may stand in the middle of a layer's list.
        const std::string text = Trim(trimmed.substr(0, trimmed.find('#')));
        if (text.empty()) continue;
        std::smatch m;
        // Indentation is looked up in the raw line, as `text` has lost it.
        if (raw.starts_with(' ') || raw.starts_with('\t')) {
            if (!continued || !std::regex_match(text, continuation))
                throw fail(number,
                           "an indented line goes on with the list of the layer above it, and '" + text + "' cannot");
            for (std::string& name : Words(text)) continued->mayInclude.push_back(std::move(name));
            continue;
        }
        // Any unindented line ends the list before it, so an indented line after an exception or
        // unchecked line is refused, not added to an earlier layer.
        continued = nullptr;
        if (std::regex_match(text, m, exceptionLine)) {
            rules.exceptions_.push_back({m[1].str(), m[2].str(), number});
        } else if (std::regex_match(text, m, uncheckedLine)) {
            for (const std::string& folder : Words(m[1].str())) rules.unchecked_.insert(folder);
        } else if (std::regex_match(text, m, layerLine)) {
            const std::string layer = m[1].str();
            // "unchecked: tools" fits the layer pattern, and would otherwise declare a layer of
            // that name.
            if (layer == "unchecked" || layer == "exception")
                throw fail(number, "'" + layer + "' takes no colon after it");
            // StartsWithFolder expects the slash after the folder name, so a layer written
            // "engine/" would match no file.
            if (layer.ends_with('/') || layer.starts_with('/') || layer.find("//") != std::string::npos)
                throw fail(number, "'" + layer + "' is not a folder name");
            if (rules.layers_.contains(layer))
                throw fail(number, "a second line for " + layer + " (the first is line " +
                                       std::to_string(rules.layers_.find(layer)->second.line) + ")");
            continued = &(rules.layers_[layer] = Layer{Words(m[2].str()), number});
        } else {
            throw fail(number, "cannot read '" + text +
                                   "': a line is 'LAYER: THE LAYERS IT MAY INCLUDE', 'unchecked FOLDERS' or "
                                   "'exception FILE -> LAYER: the reason'");
        }
    }
    if (!opened) throw fail(0, "no ```layers block: the order of the folders is written there and nowhere else");
    if (!closed) throw fail(opened, "the ```layers block is never closed");
    if (rules.layers_.empty()) throw fail(opened, "the ```layers block declares no layer");

    // Names are checked only after the whole block is read, so a layer may list one that is
    // written further down.
    for (const auto& [layer, rule] : rules.layers_) {
        if (rules.unchecked_.contains(layer)) throw fail(rule.line, layer + " is both a layer and unchecked");
        for (const std::string& entry : rule.mayInclude)
            if (!rules.Known(entry))
                throw fail(rule.line, layer + " may include " + entry + ", which has no line of its own");
    }
    for (const Exception& e : rules.exceptions_) {
        if (!rules.Known(e.to)) throw fail(e.line, "exception to " + e.to + ", which has no line of its own");
        // LayerOf also returns folders without a line, hence the lookup in the table.
        if (!rules.layers_.contains(rules.LayerOf(e.from)))
            throw fail(e.line, "exception for " + e.from + ", which lies in no checked layer");
    }
    rules.RejectCycles();
    return rules;
}

// The last test turns the arguments round: "engine" is known when some layer such as "engine/core"
// lies in it.
bool LayerRules::Known(std::string_view name) const {
    if (layers_.contains(name) || unchecked_.contains(name)) return true;
    return std::any_of(layers_.begin(), layers_.end(),
                       [name](const auto& entry) { return StartsWithFolder(entry.first, name); });
}

// Permission is not passed on: if race may include engine and engine may include foundation, race
// still has to list foundation itself. Two layers of one split folder need an entry too.
bool LayerRules::Allows(const std::string& from, const std::string& to) const {
    if (from == to) return true;
    const auto rule = layers_.find(from);
    return rule != layers_.end() && std::any_of(rule->second.mayInclude.begin(), rule->second.mayInclude.end(),
                                                [&](const std::string& entry) { return Covers(entry, to); });
}

// The first fitting exception in written order wins. The pointer leads into `exceptions_`, and
// Check uses that address to tell which ones were needed.
const LayerRules::Exception* LayerRules::ExceptionFor(const std::string& file, const std::string& to) const {
    for (const Exception& e : exceptions_)
        if (StartsWithFolder(file, e.from) && Covers(e.to, to)) return &e;
    return nullptr;
}

std::string LayerRules::LayerOf(std::string_view path) const {
    std::string best;
    auto consider = [&](const std::string& layer) {
        // The longest match wins: with "engine" and "engine/core" both declared,
        // "engine/core/Log.h" lies in the second and "engine/Log.h" in the first.
        if (StartsWithFolder(path, layer) && layer.size() > best.size()) best = layer;
    };
    for (const auto& entry : layers_) consider(entry.first);
    for (const std::string& folder : unchecked_) consider(folder);
    if (!best.empty()) return best;

    const size_t top = path.find('/');
    // A path without a slash is its own layer name, so a file directly in the root needs a line
    // like "main.cpp:".
    if (top == std::string_view::npos) return std::string(path);
    const std::string_view folder = path.substr(0, top);
    const size_t next = path.find('/', top + 1);
    // If only "engine/core" is declared, "engine/audio/x.h" gives "engine/audio", so the message
    // names the folder lacking a line; "engine/x.h" gives "engine".
    const bool split = std::any_of(layers_.begin(), layers_.end(), [folder](const auto& entry) {
        return entry.first.size() > folder.size() && StartsWithFolder(entry.first, folder);
    });
    return std::string(split && next != std::string_view::npos ? path.substr(0, next) : folder);
}

// A depth-first walk: Open marks the layers on the current path, Done those whose includes have
// been followed to the end. Meeting an Open layer again closes a circle. Unseen must stay the
// first value, since marks[] creates missing entries with it.
void LayerRules::RejectCycles() const {
    enum class Mark { Unseen, Open, Done };
    std::map<std::string, Mark, std::less<>> marks;
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& layer) {
        marks[layer] = Mark::Open;
        path.push_back(layer);
        for (const std::string& entry : layers_.at(layer).mayInclude) {
            for (const auto& [below, rule] : layers_) {
                // An entry can take in several layers, so each covered one is followed. The layer
                // itself is passed over, which lets engine/core list "engine" without forming a
                // circle.
                if (below == layer || !Covers(entry, below)) continue;
                if (marks[below] == Mark::Open) {
                    std::string circle;
                    // Only the part of the path from the repeated layer on is printed: with a, b,
                    // c open and c including b, the text is "b -> c -> b".
                    for (auto it = std::find(path.begin(), path.end(), below); it != path.end(); ++it)
                        circle += *it + " -> ";
                    throw RulesError(name_ + ":" + std::to_string(layers_.at(below).line) +
                                     ": the layers run in a circle: " + circle + below);
                }
                if (marks[below] == Mark::Unseen) visit(below);
            }
        }
        path.pop_back();
        marks[layer] = Mark::Done;
    };
    for (const auto& entry : layers_)
        if (marks[entry.first] == Mark::Unseen) visit(entry.first);
}

CheckReport LayerRules::Check(const std::filesystem::path& root) const {
    namespace fs = std::filesystem;
    CheckReport report;
    std::vector<std::string>& findings = report.findings;
    if (!fs::is_directory(root)) {
        findings.push_back(root.string() + ": no such folder");
        return report;
    }

    std::vector<std::string> files;
    auto add = [&files, &root](const fs::path& file) {
        // The generic form has forward slashes on every platform, as the rules do.
        if (IsSource(file)) files.push_back(file.lexically_relative(root).generic_string());
    };
    for (const fs::directory_entry& top : fs::directory_iterator(root)) {
        if (!top.is_directory()) {
            if (top.is_regular_file()) add(top.path());
            continue;
        }
        // Unchecked names are tested only at this level, so a deeper folder of the same name is
        // still read.
        if (Skipped(top.path()) || unchecked_.contains(top.path().filename().string())) continue;
        for (auto it = fs::recursive_directory_iterator(top.path()); it != fs::recursive_directory_iterator(); ++it) {
            if (it->is_directory() && Skipped(it->path())) {
                // This keeps the iterator from descending; merely ignoring the folder would still
                // visit its files.
                it.disable_recursion_pending();
            } else if (it->is_regular_file()) {
                add(it->path());
            }
        }
    }
    // Directory order is unspecified; sorting makes the findings come out the same on each run,
    // and makes the file named for an unknown folder the first by name.
    std::sort(files.begin(), files.end());

    std::map<std::string, std::string> unknownFolders;  // layer without a rule -> its first file
    std::set<const Exception*> used;
    for (const std::string& file : files) {
        const std::string layer = LayerOf(file);
        const auto rule = layers_.find(layer);
        if (rule == layers_.end()) {
            // emplace keeps the first file and ignores later ones, so a folder is reported once.
            // Its files are not opened or counted.
            unknownFolders.emplace(layer, file);
            continue;
        }
        std::ifstream in(root / file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        ++report.filesRead;
        for (const Include& include : ReadIncludes(text.str())) {
            ++report.includesRead;
            // The include path is taken as written from the source root, not from the including
            // file's folder.
            const std::string target = LayerOf(include.path);
            const std::string where = file + ":" + std::to_string(include.line) + ": includes " + include.path;
            // An unchecked target passes this test but is not free to include: the layer must list
            // it, or an exception must cover it.
            if (!layers_.contains(target) && !unchecked_.contains(target)) {
                findings.push_back(where + ", but " + target + " has no line in " + name_);
            } else if (Allows(layer, target)) {
                // Exceptions are asked only after the rule refuses, so one that the rule already
                // permits is reported below as not needed.
                continue;
            } else if (const Exception* e = ExceptionFor(file, target)) {
                used.insert(e);
            } else if (rule->second.mayInclude.empty()) {
                findings.push_back(where + " (" + layer + " may include nothing outside itself)");
            } else {
                findings.push_back(where + " (" + layer + " may include only: " + Join(rule->second.mayInclude) + ")");
            }
        }
    }
    for (const auto& [layer, file] : unknownFolders)
        findings.push_back(layer + "/ holds C++ sources (" + file + ") but has no line in " + name_);
    for (const Exception& e : exceptions_)
        if (!used.contains(&e))
            findings.push_back(name_ + ":" + std::to_string(e.line) + ": exception " + e.from + " -> " + e.to +
                               " is needed by no include; remove it");
    return report;
}

}  // namespace cargame::layout
