/*
 * Checks whole-file reading and atomic writing on a temporary folder. A write makes missing parent
 * folders, replaces the old content completely and leaves no helper files behind. When it fails,
 * it reports an error and changes nothing. Reading gives an empty optional where there is no
 * regular file, which differs from an empty string for an empty file.
 */
#include "engine/os/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/os/TempFolder.h"

namespace engine {
namespace {

// Sorted because directory_iterator gives entries in no fixed order.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FilesTest, WriteCreatesParentsAndReadReturnsTheBytes) {
    testing::TempFolder folder;
    const auto file = folder / "saves" / "slot1" / "game.json";
    // The explicit length 12 keeps the zero byte and what follows it, where a plain literal would
    // end at "binary". The long tail makes the content too large for a small buffer.
    const std::string bytes = std::string("binary\0data\n", 12) + std::string(100000, 'z');

    std::string error;
    ASSERT_TRUE(WriteFileAtomic(file, bytes, &error)) << error;
    EXPECT_EQ(ReadFile(file), bytes);
}

TEST(FilesTest, WriteReplacesContentAndLeavesOnlyTheTarget) {
    testing::TempFolder folder;
    const auto file = folder / "prefs.json";
    // The longer text comes first, so leftovers would show after "short" if the old content were
    // not fully replaced.
    ASSERT_TRUE(WriteFileAtomic(file, "a much longer first version of the file"));
    ASSERT_TRUE(WriteFileAtomic(file, "short"));
    ASSERT_TRUE(WriteFileAtomic(folder / "other.txt", ""));

    EXPECT_EQ(ReadFile(file), "short");
    EXPECT_EQ(ReadFile(folder / "other.txt"), "");
    // Listing the whole folder also catches a temporary file that was not renamed or removed.
    EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"other.txt", "prefs.json"}));
}

TEST(FilesTest, FailedWriteReportsAndKeepsTheOldFile) {
    testing::TempFolder folder;
    const auto blocker = folder / "not-a-folder";
    ASSERT_TRUE(WriteFileAtomic(blocker, "keep me"));

    // The file inside makes "occupied" a non-empty folder, which a rename cannot replace with a
    // file.
    ASSERT_TRUE(WriteFileAtomic(folder / "occupied" / "inner", "x"));

    // A file where a parent folder should be, and a non-empty folder where the file should be.
    for (const auto& target : {blocker / "child.json", folder / "occupied"}) {
        SCOPED_TRACE(target.string());
        std::string error;
        EXPECT_FALSE(WriteFileAtomic(target, "new", &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(ReadFile(blocker), "keep me");
    EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"not-a-folder", "occupied"}));
    EXPECT_EQ(Names(folder / "occupied"), (std::vector<std::string>{"inner"}));
}

TEST(FilesTest, ReadFileOfMissingOrNonRegularFileIsEmpty) {
    testing::TempFolder folder;
    EXPECT_FALSE(ReadFile(folder / "missing.json").has_value());
    EXPECT_FALSE(ReadFile(folder.path()).has_value());
}

}  // namespace
}  // namespace engine
