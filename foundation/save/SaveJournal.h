#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cargame {

// Writes the records changed in one frame so that they land together: a race's coins, fragments and statistics
// are either all saved or none is, whenever the game is killed.
//
// Every new file is first written and synced beside its target ("<name>.tmp-<pid>-<n>"); then a small journal
// naming them ("SaveJournal") is written atomically; then each is renamed into place and the journal removed.
// A start finds a journal only when a run died between those steps, and completes it before any record is read.
// A run that died before its journal landed left only temporary files, which the start removes.
class SaveJournal {
public:
    static constexpr const char* kFileName = "SaveJournal";

    struct File {
        std::string name;  // a record's file name in the data folder
        std::string bytes;
    };
    struct Entry {
        std::string name;
        std::string temporary;  // the file name of its new content, beside it
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    struct Result {
        std::set<std::string> failed;  // the names that did not land; empty when all did
        std::string error;             // why the first of them did not
    };

    // Lands all of `files` in the data folder. When anything fails before the journal is down, none of them
    // lands. A file whose own rename fails (a folder in its place) is the only one that can stay behind.
    static Result Commit(const std::vector<File>& files);

    // At start: completes a commit a crash interrupted, then removes the temporary files of writes that never
    // landed. Only the `names` given (the records) are ever touched; a journal naming anything else, or not
    // readable as one, is kept aside and not followed. Returns how many files it brought into place.
    static int Recover(const std::set<std::string>& names);

    static std::string Format(const std::vector<Entry>& entries);
    // Nothing for a text that is not a journal of `names`, each at most once with a temporary of its own.
    static std::optional<std::vector<Entry>> Parse(std::string_view text, const std::set<std::string>& names);
};

}  // namespace cargame
