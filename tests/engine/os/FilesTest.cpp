/*
 * Tests whole-file reading and atomic writing against a real temporary folder. Writes must create
 * missing parents, replace the target as a whole and leave no temporary files, even on failure.
 * Reads return an empty optional for whatever is not a regular file within the size limit, and may
 * not block. The last test covers parsing the names that temporary files carry.
 */
#include "engine/os/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "engine/os/TempFolder.h"

namespace engine {
namespace {

// Directory iteration has no defined order, so the names are sorted before they are compared with
// a literal list.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FilesTest, WriteCreatesParentsAndReadReturnsTheBytes) {
    testing::TempFolder folder;
    const auto file = folder / "saves" / "slot1" / "game.json";
    // The length 12 is needed because the string holds a zero byte, at which a plain C string
    // would end.
    const std::string bytes = std::string("binary\0data\n", 12) + std::string(100000, 'z');

    std::string error;
    ASSERT_TRUE(WriteFileAtomic(file, bytes, &error)) << error;
    EXPECT_EQ(ReadFile(file), bytes);
}

TEST(FilesTest, WriteReplacesContentAndLeavesOnlyTheTarget) {
    testing::TempFolder folder;
    const auto file = folder / "prefs.json";
    // The first text is longer on purpose: overwriting in place without truncation would leave its
    // tail behind "short".
    ASSERT_TRUE(WriteFileAtomic(file, "a much longer first version of the file"));
    ASSERT_TRUE(WriteFileAtomic(file, "short"));
    ASSERT_TRUE(WriteFileAtomic(folder / "other.txt", ""));

    EXPECT_EQ(ReadFile(file), "short");
    // An empty file reads as an empty string, which is distinct from the empty optional of a
    // failed read.
    EXPECT_EQ(ReadFile(folder / "other.txt"), "");
    EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"other.txt", "prefs.json"}));
}

TEST(FilesTest, FailedWriteReportsAndKeepsTheOldFile) {
    testing::TempFolder folder;
    const auto blocker = folder / "not-a-folder";
    ASSERT_TRUE(WriteFileAtomic(blocker, "keep me"));

    ASSERT_TRUE(WriteFileAtomic(folder / "occupied" / "inner", "x"));

    // A file where a parent folder should be, and a non-empty folder where the file should be.
    for (const auto& target : {blocker / "child.json", folder / "occupied"}) {
        SCOPED_TRACE(target.string());
        std::string error;
        EXPECT_FALSE(WriteFileAtomic(target, "new", &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(ReadFile(blocker), "keep me");
    // The exact listing shows that failed writes leave no temporary file in the folder.
    EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"not-a-folder", "occupied"}));
    EXPECT_EQ(Names(folder / "occupied"), (std::vector<std::string>{"inner"}));
}

TEST(FilesTest, ReadFileOfMissingOrNonRegularFileIsEmpty) {
    testing::TempFolder folder;
    EXPECT_FALSE(ReadFile(folder / "missing.json").has_value());
    EXPECT_FALSE(ReadFile(folder.path()).has_value());
}

TEST(FilesTest, ReadingAFifoNeverWaits) {
    testing::TempFolder folder;
    const auto fifo = folder / "CarData";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Runs in its own thread, because opening a FIFO for reading normally blocks until a writer
    // appears and would hang the test.
    auto read = std::async(std::launch::async, [&] {
        std::string error;
        const bool got = ReadFile(fifo, &error).has_value();
        return std::make_pair(got, error);
    });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "ReadFile waited for a writer";
        // Opening the write end frees a reader stuck in open, and closing it gives that reader an
        // end of file. Without this, get below would wait forever. O_NONBLOCK makes the call fail
        // instead of blocking when nobody is reading.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    const auto [got, error] = read.get();
    EXPECT_FALSE(got);
    EXPECT_EQ(error, "a FIFO");
}

TEST(FilesTest, ReadingStopsAtTheLimitWithoutReading) {
    testing::TempFolder folder;
    const auto file = folder / "big";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0644);
    // The shift is done in off_t because 8 << 30 overflows an int. The result is the 8589934592
    // that the message below must name.
    ASSERT_EQ(::ftruncate(fd, off_t{8} << 30), 0);  // sparse: costs no disk
    ::close(fd);
    std::string error;
    EXPECT_FALSE(ReadFile(file, &error, 1000).has_value());
    EXPECT_EQ(error, "8589934592 bytes, above the limit of 1000");

    // Exactly 1000 bytes pass with a limit of 1000, so the limit itself is allowed.
    ASSERT_TRUE(WriteFileAtomic(file, std::string(1000, 'x')));
    EXPECT_EQ(ReadFile(file, &error, 1000), std::string(1000, 'x'));
}

TEST(FilesTest, WritingReplacesALinkAndNeverItsTarget) {
    testing::TempFolder folder;
    ASSERT_TRUE(WriteFileAtomic(folder / "elsewhere" / "precious", "keep"));
    std::filesystem::create_symlink(folder / "elsewhere" / "precious", folder / "CarData");
    // Writing through the link would change the file it points to; here the link itself gives way
    // to a regular file.
    ASSERT_TRUE(WriteFileAtomic(folder / "CarData", "record"));
    EXPECT_EQ(ReadFile(folder / "elsewhere" / "precious"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "CarData"));
    EXPECT_EQ(ReadFile(folder / "CarData"), "record");
}

TEST(FilesTest, TemporaryNamesAreRecognisedExactly) {
    struct Case {
        std::string name;
        std::optional<std::pair<std::string, pid_t>> parsed;
    };
    // The accepted form is a target, .tmp-, a process id, a dash and a number. Rejected are a
    // missing number, a missing or non-numeric id, an empty target, id 0 and an id too large for
    // its type, which must not wrap round to some other process.
    const std::vector<Case> cases = {
        {"CarData.tmp-123-0", std::make_pair(std::string("CarData"), pid_t{123})},
        {"preferences.json.tmp-7-42", std::make_pair(std::string("preferences.json"), pid_t{7})},
        {"CarData.tmp-123-", std::nullopt},
        {"CarData.tmp--0", std::nullopt},
        {"CarData.tmp-12a-0", std::nullopt},
        {".tmp-1-0", std::nullopt},
        {"CarData.tmp-0-0", std::nullopt},
        {"CarData", std::nullopt},
        {"CarData.tmp-99999999999999999999-0", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseTemporaryName(c.name);
        // Fatal, so a wrong verdict ends the test before the fields are compared.
        ASSERT_EQ(parsed.has_value(), c.parsed.has_value()) << c.name;
        if (parsed) {
            EXPECT_EQ(parsed->target, c.parsed->first) << c.name;
            EXPECT_EQ(parsed->pid, c.parsed->second) << c.name;
        }
    }
}

}  // namespace
}  // namespace engine
