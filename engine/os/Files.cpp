/*
 * Writes and reads whole files through POSIX calls. A write goes through fixed stages: folder,
 * temporary file, bytes, fsync, close, rename, folder fsync. A failure up to and including the
 * rename ends in Fail, which fills the caller's message and returns false. The helpers that work
 * on descriptors leave the cause in errno, so it must be copied before another call can overwrite
 * it.
 */
#include "engine/os/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

std::string Describe(std::string_view what, const std::filesystem::path& path, int errorNumber) {
    std::string text(what);
    text += " '";
    text += path.string();
    text += "': ";
    text += std::strerror(errorNumber);
    return text;
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// write may take fewer bytes than asked: if 4 of 10 are accepted, the loop goes on with the other
// 6. A call interrupted by a signal is retried; after another error errno is left for the caller.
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
        temporary = file;
        temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a taken name is worth another attempt; other errors would just repeat, so they go
        // back with errno intact.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    if (file.empty() || !file.has_filename()) return Fail(error, "no file name given: '" + file.string() + "'");

    std::filesystem::path folder = file.parent_path();
    // A bare name such as "save.json" has an empty parent, which could be neither created nor
    // opened for the folder sync.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail(error, "cannot create folder '" + folder.string() + "': " + ec.message());

    std::filesystem::path temporary;
    const int fd = CreateTemporary(file, temporary);
    if (fd < 0) return Fail(error, Describe("cannot create", temporary, errno));

    const bool written = WriteAll(fd, bytes);
    // Keeps the errno of the first stage that failed. close runs even after a failed write so the
    // descriptor does not leak, and it or unlink may change errno.
    int savedErrno = errno;
    const bool synced = written && ::fsync(fd) == 0;
    if (written && !synced) savedErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (synced && !closed) savedErrno = errno;
    if (!written || !synced || !closed) {
        ::unlink(temporary.c_str());
        return Fail(error, Describe("cannot write", temporary, savedErrno));
    }

    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        savedErrno = errno;
        ::unlink(temporary.c_str());
        return Fail(error, Describe("cannot replace", file, savedErrno));
    }

    // The rename itself is only durable once the folder's entry list reaches the disk. The content is already
    // in place, so a failure here is not reported as a failed write.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;

    struct stat info {};
    // A directory can be opened read-only, so the type is checked here, on the descriptor, which
    // stays the same file even if the path is replaced.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }

    std::string content;
    // The size only guides the allocation; the loop reads to end of file. An empty file gives an
    // empty string, not nullopt.
    content.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        content.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return content;
}

}  // namespace engine
