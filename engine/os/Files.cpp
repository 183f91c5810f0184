/*
 * Replaces files atomically, reads them with a type and size check, and clears away temporaries
 * left by dead processes. WriteFileAtomic chains WriteTemporary, a rename and SyncFolder, in that
 * order, so the target name only ever points at content already synced. RemoveStaleTemporaries
 * recognises leftovers through ParseTemporaryName, which must stay in step with the names
 * CreateTemporary builds. Writing and reading report failure as false or an empty optional, with
 * the reason placed in the caller's string by Fail.
 */
#include "engine/os/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <new>
#include <system_error>

namespace engine {
namespace {

// The error number is a parameter because later calls, such as a clean-up unlink, may have
// overwritten errno by the time the message is built.
std::string Describe(std::string_view what, const std::filesystem::path& path, int errorNumber) {
    std::string text(what);
    text += " '";
    text += path.string();
    text += "': ";
    text += std::strerror(errorNumber);
    return text;
}

// Returns false in every case, so a bool function can report and fail in one statement. A null
// `error` discards the message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// write() may accept only part of the data: if 4 of 10 bytes go out, the loop continues with the
// other 6. On failure errno still belongs to the failed write, and WriteTemporary relies on that.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Opens a fresh temporary file beside the target. The pid and a counter keep concurrent writers (threads
// or processes) apart; O_EXCL makes a leftover from a crashed run get skipped instead of reused.
int CreateTemporary(const std::filesystem::path& file, std::filesystem::path& temporary) {
    static std::atomic<uint64_t> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Starts again from the plain name, or the suffixes of failed attempts would pile up.
        // Staying in the target's folder keeps the later rename within one file system.
        temporary = file;
        temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name already in use is worth another number; an error such as a missing
        // permission would just repeat.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A bare name such as "save.txt" has an empty parent path, which cannot be created or opened, so
// the current folder stands in for it.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// Signal 0 delivers nothing and only tests whether the process exists; EPERM means that it does
// but belongs to another user. This process's own pid counts as not running, so
// RemoveStaleTemporaries belongs before this process's own writes to the same targets.
bool IsRunning(pid_t pid) {
    return pid == ::getpid() ? false : ::kill(pid, 0) == 0 || errno == EPERM;
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// On success the caller owns the temporary and has to rename or remove it, as WriteFileAtomic
// does.
std::optional<std::filesystem::path> WriteTemporary(const std::filesystem::path& file, std::string_view bytes,
                                                    std::string* error) {
    // A path that ends in a slash, such as "saves/", has no file name and is refused before any
    // folder is made.
    if (file.empty() || !file.has_filename()) {
        Fail(error, "no file name given: '" + file.string() + "'");
        return std::nullopt;
    }
    const std::filesystem::path folder = FolderOf(file);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Fail(error, "cannot create folder '" + folder.string() + "': " + ec.message());
        return std::nullopt;
    }

    std::filesystem::path temporary;
    const int fd = CreateTemporary(file, temporary);
    if (fd < 0) {
        Fail(error, Describe("cannot create", temporary, errno));
        return std::nullopt;
    }
    const bool written = WriteAll(fd, bytes);
    // The first step that fails decides the message. Its errno is saved at once because close()
    // and unlink() may change it: a full disk met in write() is still reported as that if close()
    // fails too.
    int savedErrno = errno;
    const bool synced = written && ::fsync(fd) == 0;
    if (written && !synced) savedErrno = errno;
    // Runs whatever happened before, so the descriptor never leaks, and its result counts because
    // some file systems report write errors only on close.
    const bool closed = ::close(fd) == 0;
    if (synced && !closed) savedErrno = errno;
    if (!written || !synced || !closed) {
        ::unlink(temporary.c_str());
        Fail(error, Describe("cannot write", temporary, savedErrno));
        return std::nullopt;
    }
    return temporary;
}

bool SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    const std::optional<std::filesystem::path> temporary = WriteTemporary(file, bytes, error);
    if (!temporary) return false;
    // rename() replaces a link at `file` itself and never writes through it.
    if (::rename(temporary->c_str(), file.c_str()) != 0) {
        // Saved before unlink() can replace the reason why the rename failed.
        const int savedErrno = errno;
        ::unlink(temporary->c_str());
        return Fail(error, Describe("cannot replace", file, savedErrno));
    }
    // The rename itself is only durable once the folder's entry list reaches the disk. The content is already
    // in place, so a failure here is not reported as a failed write.
    SyncFolder(FolderOf(file));
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string* error, std::uintmax_t maxBytes) {
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one for ever.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        Fail(error, std::strerror(errno));
        return std::nullopt;
    }
    // Closes the descriptor on each of the returns below, and also when an exception leaves the
    // function.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};

    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        Fail(error, std::strerror(errno));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        Fail(error, KindOf(info.st_mode));
        return std::nullopt;
    }
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > maxBytes) {
        Fail(error, std::to_string(size) + " bytes, above the limit of " + std::to_string(maxBytes));
        return std::nullopt;
    }

    std::string content;
    // The reserve and the appends can both run out of memory; the handlers turn that into an
    // ordinary failed read.
    try {
        content.reserve(static_cast<size_t>(size));
        char buffer[64 * 1024];
        // Reads to the end of the file instead of trusting the size from fstat, which is 0 for
        // many files under /proc. The content never exceeds maxBytes, so the subtraction below
        // cannot wrap: with a limit of 100 and 90 bytes read, a chunk of 10 passes and one of 11
        // is refused.
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0) {
                if (errno == EINTR) continue;
                Fail(error, std::strerror(errno));
                return std::nullopt;
            }
            if (got == 0) break;
            // A file that grows while it is read is held to the same limit.
            if (static_cast<std::uintmax_t>(got) > maxBytes - content.size()) {
                Fail(error, "grew above the limit of " + std::to_string(maxBytes) + " bytes while being read");
                return std::nullopt;
            }
            content.append(buffer, static_cast<size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        Fail(error, "not enough memory to read " + std::to_string(size) + " bytes");
        return std::nullopt;
    } catch (const std::length_error&) {
        Fail(error, "not enough memory to read " + std::to_string(size) + " bytes");
        return std::nullopt;
    }
    return content;
}

// "save.json.tmp-4321-7" yields the target "save.json" and pid 4321; the final number is checked
// but not kept. Searching from the right lets a target contain the marker itself:
// "a.tmp-b.tmp-5-0" belongs to "a.tmp-b".
std::optional<TemporaryName> ParseTemporaryName(std::string_view fileName) {
    const size_t marker = fileName.rfind(".tmp-");
    if (marker == std::string_view::npos || marker == 0) return std::nullopt;
    const std::string_view rest = fileName.substr(marker + 5);
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view pidText = rest.substr(0, dash);
    if (!AllDigits(pidText) || !AllDigits(rest.substr(dash + 1))) return std::nullopt;
    TemporaryName name;
    name.target = std::string(fileName.substr(0, marker));
    const auto [end, ec] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), name.pid);
    // A number too large for pid_t fails here. Zero is refused because kill() would take it as the
    // caller's whole process group.
    if (ec != std::errc() || end != pidText.data() + pidText.size() || name.pid <= 0) return std::nullopt;
    return name;
}

int RemoveStaleTemporaries(const std::filesystem::path& folder, const std::set<std::string>& targets) {
    int removed = 0;
    std::error_code ec;
    // A folder that cannot be opened gives no iterations and a result of 0; an error midway ends
    // the loop and keeps the count so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string fileName = it->path().filename().string();
        const std::optional<TemporaryName> name = ParseTemporaryName(fileName);
        if (!name || !targets.count(name->target) || IsRunning(name->pid)) continue;
        std::error_code typeError;
        // is_regular_file follows links, so a link to a regular file needs the second test to be
        // left in place.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    // One sync after the loop covers all the removals.
    if (removed > 0) SyncFolder(folder);
    return removed;
}

}  // namespace engine
