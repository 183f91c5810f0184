// A data or content folder the game cannot read stops the start with exit status 1 and a line naming the folder
// and the reason; nothing is thrown at the player.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "e2e/GameProcess.h"
#include "engine/os/TempFolder.h"

namespace cargame {
namespace {

using cargame::testing::RunGame;

// Arguments come from a function because their paths depend on a scratch folder that exists only
// once the case runs. Calling it also creates the broken link or file on disk, so it must run
// before the game starts.
struct FolderCase {
    std::string name;
    std::function<std::vector<std::string>(const std::filesystem::path& scratch)> arguments;
    std::string message;  // with {scratch} for the scratch folder
};

TEST(FolderProblemsTest, AFolderThatCannotBeReadIsNamedWithItsReason) {
    const std::vector<FolderCase> cases = {
        {"assets folder is a link to itself",
         [](const std::filesystem::path& s) {
             // A link may be created before its target exists, so it can name itself. Resolving it
             // then never reaches a folder, and the system reports the reason expected below.
             std::filesystem::create_symlink(s / "loop", s / "loop");
             return std::vector<std::string>{"--assets", (s / "loop").string(), "--data-dir", (s / "data").string()};
         },
         "cannot read the assets folder '{scratch}/loop': Too many levels of symbolic links"},
        {"assets folder missing",
         [](const std::filesystem::path& s) {
             return std::vector<std::string>{"--assets", (s / "none").string(), "--data-dir", (s / "data").string()};
         },
         "cannot find the assets folder '{scratch}/none'"},
        {"data folder is a file",
         [](const std::filesystem::path& s) {
             // The temporary stream closes at the end of this statement, so the file is on disk
             // before the game is launched.
             std::ofstream(s / "file") << "x";
             return std::vector<std::string>{"--data-dir", (s / "file").string()};
         },
         "the data folder '{scratch}/file' is not a folder"},
        {"data folder under a file",
         [](const std::filesystem::path& s) {
             std::ofstream(s / "file") << "x";
             // Here a parent of the data folder is a regular file, so the path cannot be created
             // or entered, unlike the case above where the file is the folder itself.
             return std::vector<std::string>{"--data-dir", (s / "file" / "data").string()};
         },
         "cannot use the data folder '{scratch}/file/data': Not a directory"},
        {"data folder is a link to itself",
         [](const std::filesystem::path& s) {
             std::filesystem::create_symlink(s / "loop", s / "loop");
             return std::vector<std::string>{"--data-dir", (s / "loop").string()};
         },
         "cannot use the data folder '{scratch}/loop': Too many levels of symbolic links"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::TempFolder scratch;
        std::vector<std::string> args = c.arguments(scratch.path());
        for (const char* a : {"--headless", "--frames", "2"}) args.emplace_back(a);
        const auto run = RunGame(scratch.path(), args);
        std::string message = c.message;
        // 9 is the length of "{scratch}". Only the first occurrence is replaced, and a message
        // without it would make replace throw, so each row needs the placeholder once. With
        // scratch /tmp/x, '{scratch}/none' becomes '/tmp/x/none'.
        message.replace(message.find("{scratch}"), 9, scratch.path().string());
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
        // The C++ runtime typically prints this word when an exception goes uncaught.
        EXPECT_EQ(run.output.find("terminate"), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace cargame
