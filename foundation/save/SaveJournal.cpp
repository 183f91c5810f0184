/*
 * Puts a group of save files in place as one step, and finishes that step at the next start if the
 * process died midway. The journal is the point of decision: a failure before it lands drops the
 * whole group, while after it the group is carried forward. Commit and Recover share the text form
 * made by Format and checked by Parse. The guarantee rests on the order of writes, folder syncs
 * and removals, so none of them can be moved alone.
 */
#include "foundation/save/SaveJournal.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/os/DataDir.h"
#include "engine/os/Files.h"
#include "foundation/save/Archive.h"

namespace cargame {
namespace {

constexpr std::string_view kHeader = "cargame save journal 1";
constexpr std::string_view kEnd = "end";
// A journal names nine records at most; anything near this is not one.
constexpr std::uintmax_t kMaxJournalBytes = 64 * 1024;

// lstat does not follow a symbolic link, so a link counts as not regular whatever it points to; a
// missing path gives false as well.
bool IsRegular(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Signal 0 delivers nothing and only tests whether the process exists; EPERM means it exists but
// may not be signalled by this user. The own pid is left out, since a journal found at start under
// that number was left by an earlier process that had it.
bool WrittenByAnotherRunningGame(const std::vector<SaveJournal::Entry>& entries) {
    for (const SaveJournal::Entry& e : entries) {
        const std::optional<engine::TemporaryName> name = engine::ParseTemporaryName(e.temporary);
        if (name && name->pid != ::getpid() && (::kill(name->pid, 0) == 0 || errno == EPERM)) return true;
    }
    return false;
}

void RemoveFiles(const std::vector<std::filesystem::path>& files) {
    for (const auto& file : files) std::remove(file.c_str());
}

}  // namespace

// One line per entry between header and end mark, for example "cargame save journal 1", "A
// A.tmp-41-3", "end". Parse splits an entry at its first space, so a record name must not contain
// one.
std::string SaveJournal::Format(const std::vector<Entry>& entries) {
    std::string text(kHeader);
    text += '\n';
    for (const Entry& e : entries) text += e.name + " " + e.temporary + "\n";
    text += kEnd;
    text += '\n';
    return text;
}

std::optional<std::vector<SaveJournal::Entry>> SaveJournal::Parse(std::string_view text,
                                                                  const std::set<std::string>& names) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        if (newline == std::string_view::npos) return std::nullopt;  // every line ends, the last one too
        lines.push_back(text.substr(0, newline));
        text.remove_prefix(newline + 1);
    }
    // Three lines are the minimum: header, one entry, end mark. The end mark shows that the text
    // was not cut short, and one bad line anywhere rejects the whole journal.
    if (lines.size() < 3 || lines.front() != kHeader || lines.back() != kEnd) return std::nullopt;
    std::vector<Entry> entries;
    std::set<std::string> seen;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const size_t space = line.find(' ');
        if (space == std::string_view::npos) return std::nullopt;
        Entry entry{std::string(line.substr(0, space)), std::string(line.substr(space + 1))};
        if (!names.count(entry.name) || !seen.insert(entry.name).second) return std::nullopt;
        const std::optional<engine::TemporaryName> temporary = engine::ParseTemporaryName(entry.temporary);
        // The temporary must be one made for this very record; otherwise the rename would put one
        // record's bytes under another's name.
        if (!temporary || temporary->target != entry.name) return std::nullopt;
        entries.push_back(std::move(entry));
    }
    return entries;
}

SaveJournal::Result SaveJournal::Commit(const std::vector<File>& files) {
    Result result;
    if (files.empty()) return result;
    // Fits only before the first rename, as it reports every file as not landed.
    auto failAll = [&](std::string error) {
        for (const File& f : files) result.failed.insert(f.name);
        result.error = std::move(error);
        return result;
    };

    std::vector<std::filesystem::path> temporaries;
    std::vector<Entry> entries;
    for (const File& f : files) {
        std::string error;
        const std::optional<std::filesystem::path> temporary =
            engine::WriteTemporary(Archive::PathOf(f.name), f.bytes, &error);
        if (!temporary) {
            RemoveFiles(temporaries);
            return failAll(std::move(error));
        }
        temporaries.push_back(*temporary);
        entries.push_back({f.name, temporary->filename().string()});
    }

    const std::filesystem::path folder = engine::DataDir::Get();
    const std::filesystem::path journal = Archive::PathOf(kFileName);
    // One file needs no journal: its single rename either happens or does not, so there is no
    // half-done group to finish.
    const bool journaled = files.size() > 1;
    if (journaled) {
        // The temporaries must be on the disk before a journal that names them is.
        engine::SyncFolder(folder);
        std::string error;
        if (!engine::WriteFileAtomic(journal, Format(entries), &error)) {
            RemoveFiles(temporaries);
            return failAll(std::move(error));
        }
    }

    // A failed rename does not stop the loop: the other files still go forward. `failed` collects
    // each name, while `error` keeps the first reason.
    for (size_t i = 0; i < files.size(); ++i) {
        std::error_code ec;
        std::filesystem::rename(temporaries[i], Archive::PathOf(files[i].name), ec);
        if (!ec) continue;
        std::remove(temporaries[i].c_str());
        if (result.error.empty())
            result.error = "cannot replace '" + Archive::PathOf(files[i].name).string() + "': " + ec.message();
        result.failed.insert(files[i].name);
    }
    // Makes the renames durable before the journal goes; in the other order a crash could lose
    // both a rename and the note that it was due.
    engine::SyncFolder(folder);
    if (journaled) {
        // Once the journal is gone a start must not find it again, or it would look for temporaries that a later
        // run of the same process id could have reused.
        std::remove(journal.c_str());
        engine::SyncFolder(folder);
    }
    return result;
}

int SaveJournal::Recover(const std::set<std::string>& names) {
    const std::filesystem::path folder = engine::DataDir::Get();
    int completed = 0;
    if (Archive::Exists(kFileName)) {
        std::string error;
        const std::optional<std::string> text = engine::ReadFile(Archive::PathOf(kFileName), &error, kMaxJournalBytes);
        const std::optional<std::vector<Entry>> entries = text ? Parse(*text, names) : std::nullopt;
        if (entries && WrittenByAnotherRunningGame(*entries)) {
            // Another game on the same folder is between the steps of its commit; it finishes it itself.
        } else if (entries) {
            for (const Entry& e : *entries) {
                const std::filesystem::path temporary = folder / e.temporary;
                // A temporary already renamed landed before the crash.
                if (!IsRegular(temporary)) continue;
                std::error_code ec;
                std::filesystem::rename(temporary, Archive::PathOf(e.name), ec);
                if (ec) {
                    engine::Log::Error("cannot complete the interrupted save of " + e.name + ": " + ec.message());
                } else {
                    ++completed;
                }
            }
            // Same order as in Commit: the renames reach the disk before the journal is removed,
            // so a crash in between leads to another recovery, which skips the files already
            // moved.
            engine::SyncFolder(folder);
            std::remove(Archive::PathOf(kFileName).c_str());
            engine::SyncFolder(folder);
            if (completed > 0)
                engine::Log::Info("completed the save a stopped run left unfinished (" + std::to_string(completed) +
                                  " files)");
        } else {
            std::string keepError;
            const auto keptAs = Archive::KeepAside(kFileName, &keepError);
            engine::Log::Warning(std::string(kFileName) + " is not a save journal (" +
                                 (text ? std::string("unexpected content") : error) + "); " +
                                 (keptAs ? "kept as " + keptAs->filename().string() : keepError) +
                                 ", no file was changed by it");
        }
    }
    // The journal's own name joins the records here, so that leftovers of its writes are cleaned
    // up too. The cleanup comes after the renames above, since those temporaries hold content that
    // has yet to land.
    std::set<std::string> targets = names;
    targets.insert(kFileName);
    const int removed = engine::RemoveStaleTemporaries(folder, targets);
    if (removed > 0)
        engine::Log::Info("removed " + std::to_string(removed) + " temporary files of writes that never finished");
    return completed;
}

}  // namespace cargame
