// A disk that takes no more bytes: the game plays on, tells the player in the game that the progress cannot be
// saved right now, says so once on stderr, and says at the end that it quits with unsaved progress.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "e2e/GameProcess.h"
#include "engine/os/TempFolder.h"

namespace cargame {
namespace {

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(SaveTroubleNoticeTest, AFullDiskIsToldInTheGameAndOnceOnStderr) {
    engine::testing::TempFolder scratch;
    std::ofstream(scratch / "notice.txt") << "wait-until-visible Canvas/Popup_Message/0 60\nframes 30\nquit\n";
    // A file size limit of 0 makes every write fail as a full disk does (EFBIG, with the signal ignored).
    const std::string command = "cd '" + scratch.path().string() + "' && trap '' XFSZ && ulimit -f 0 && " +
                                "SDL_AUDIODRIVER=dummy '" + cargame::testing::GameProgram().string() +
                                "' --headless --data-dir data --script notice.txt 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(raw)) << output;
    EXPECT_EQ(WEXITSTATUS(raw), 0) << output;
    EXPECT_EQ(Count(output, "cannot save "), 1u) << output;
    EXPECT_EQ(Count(output, "quitting with progress that could not be saved"), 1u) << output;
}

}  // namespace
}  // namespace cargame
