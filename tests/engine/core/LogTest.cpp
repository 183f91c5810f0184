/*
 * Checks the log through its two testable outputs, a sink that collects lines in memory and a file
 * that is read back. The log's settings are static and shared by the whole process, so the fixture
 * sets them before each test and puts them back afterwards. The file tests cover appending, moving
 * full files aside, refusing paths that are not regular files, and writing from several threads.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/os/Files.h"
#include "engine/os/TempFolder.h"

namespace engine {
namespace {

struct Captured {
    LogLevel level;
    std::string message;
};

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        Log::SetMinLevel(LogLevel::Debug);
        // The sink gets the message as a view and copies it, so that the lines can be compared
        // after the call. It also captures this, which is why TearDown has to clear it before the
        // fixture is gone.
        Log::SetSink([this](LogLevel level, std::string_view message) {
            lines.push_back({level, std::string(message)});
        });
    }
    void TearDown() override {
        Log::SetSink(nullptr);
        Log::CloseFile();
        Log::SetMinLevel(LogLevel::Info);
        Log::SetStderr(true);
    }

    std::vector<Captured> lines;
};

TEST_F(LogTest, SinkReceivesLevelAndMessage) {
    Log::Debug("d");
    Log::Info("i");
    Log::Warning("w");
    Log::Error("e");
    Log::Write(LogLevel::Warning, "written");

    const std::vector<std::pair<LogLevel, std::string>> expected = {{LogLevel::Debug, "d"},
                                                                    {LogLevel::Info, "i"},
                                                                    {LogLevel::Warning, "w"},
                                                                    {LogLevel::Error, "e"},
                                                                    {LogLevel::Warning, "written"}};
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i].level, expected[i].first) << i;
        EXPECT_EQ(lines[i].message, expected[i].second) << i;
    }
}

TEST_F(LogTest, MinLevelDropsLowerLines) {
    Log::SetMinLevel(LogLevel::Warning);
    Log::Debug("hidden");
    Log::Info("hidden");
    Log::Warning("shown");
    Log::Error("shown too");

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, "shown");
    EXPECT_EQ(lines[1].message, "shown too");
}

TEST_F(LogTest, ClearedSinkReceivesNothing) {
    Log::SetSink(nullptr);
    Log::Error("nobody listens");
    EXPECT_TRUE(lines.empty());
}

// The file's lines without their "YYYY-MM-DD HH:MM:SS.mmm " time; every line must carry one.
std::string WithoutTimes(const std::string& content) {
    static const std::regex stamp(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} )");
    std::string out;
    std::istringstream lines(content);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, stamp)) {
            // Reports the line and keeps it whole, so the caller's comparison still shows the rest
            // of the file.
            ADD_FAILURE() << "a line without its time: " << line;
            out += line + "\n";
            continue;
        }
        out += line.substr(static_cast<size_t>(m.length(0))) + "\n";
    }
    return out;
}

TEST_F(LogTest, FileLinesCarryTheirTimeAndEarlierRunsAreKept) {
    testing::TempFolder folder;
    const auto file = folder / "game.log";

    ASSERT_TRUE(Log::SetFile(file));
    Log::Info("first run");
    // Read while still open: every line must already be on disk.
    EXPECT_EQ(WithoutTimes(ReadFile(file).value_or("")), "[I] first run\n");

    // Opening the same path again stands for a second run of the game: its lines must follow the
    // earlier ones, not replace them.
    ASSERT_TRUE(Log::SetFile(file));
    Log::Warning("low fuel");
    Log::Error("engine fire");
    Log::Debug("detail");
    EXPECT_EQ(WithoutTimes(ReadFile(file).value_or("")), "[I] first run\n[W] low fuel\n[E] engine fire\n[D] detail\n");

    Log::CloseFile();
    // Logging without a file is allowed; the line just does not reach the closed one.
    Log::Info("after close");
    EXPECT_EQ(WithoutTimes(ReadFile(file).value_or("")), "[I] first run\n[W] low fuel\n[E] engine fire\n[D] detail\n");
}

TEST_F(LogTest, AFileThatOutgrewItsLimitIsMovedAsideAndTheOldestGoes) {
    testing::TempFolder folder;
    const auto file = folder / "game.log";
    const auto old = [&](int n) { return std::filesystem::path(file.string() + "." + std::to_string(n)); };
    for (const char* run : {"run 1", "run 2", "run 3", "run 4"}) {
        // A run writes 34 bytes, 24 of time and 10 of text, which is over the limit of 10. Each
        // later SetFile therefore moves game.log to .1 and an existing .1 to .2, so the fourth run
        // leaves run 3 in .1 and run 2 in .2.
        ASSERT_TRUE(Log::SetFile(file, /*rotateAt=*/10));
        Log::Info(run);
    }
    Log::CloseFile();
    EXPECT_EQ(WithoutTimes(ReadFile(file).value_or("")), "[I] run 4\n");
    EXPECT_EQ(WithoutTimes(ReadFile(old(1)).value_or("")), "[I] run 3\n");
    EXPECT_EQ(WithoutTimes(ReadFile(old(2)).value_or("")), "[I] run 2\n");
    EXPECT_FALSE(std::filesystem::exists(old(Log::kKeptOldFiles + 1)));
}

TEST_F(LogTest, OnlyARegularFileIsOpened) {
    testing::TempFolder folder;
    // A link would let the log overwrite whatever it points at; a FIFO without a reader would block the start.
    const auto target = folder / "precious.txt";
    ASSERT_TRUE(WriteFileAtomic(target, "keep me"));
    const auto link = folder / "link.log";
    std::filesystem::create_symlink(target, link);
    EXPECT_FALSE(Log::SetFile(link));
    // After the refusal no file is open, so this line must not reach the link's target.
    Log::Info("nowhere");
    EXPECT_EQ(ReadFile(target).value_or(""), "keep me");

    const auto fifo = folder / "fifo.log";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(Log::SetFile(fifo));
    EXPECT_FALSE(Log::SetFile(folder.path()));
}

TEST_F(LogTest, SetFileFailsForUnwritablePath) {
    testing::TempFolder folder;
    // Folders on the way are not created; the failure comes back as false.
    EXPECT_FALSE(Log::SetFile(folder / "missing-folder" / "game.log"));
}

TEST_F(LogTest, LinesFromManyThreadsStayWhole) {
    // The sink is off so that the file is the only output the threads share here.
    Log::SetSink(nullptr);
    testing::TempFolder folder;
    const auto file = folder / "threads.log";
    ASSERT_TRUE(Log::SetFile(file));

    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    const std::string payload(100, 'x');
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < kLines; ++i) Log::Info(payload);
        });
    }
    // The workers must finish before the file is closed, or their last lines would be missing.
    for (auto& worker : workers) worker.join();
    Log::CloseFile();

    const std::string content = WithoutTimes(ReadFile(file).value_or(""));
    const std::string expectedLine = "[I] " + payload + "\n";
    // Each line is 4 + 100 + 1 = 105 bytes, so 800 of them make 84000. All lines are alike, so the
    // order of the threads does not matter, and a line broken into by another would fail the
    // comparison of its 105-byte piece.
    ASSERT_EQ(content.size(), expectedLine.size() * kThreads * kLines);
    for (size_t at = 0; at < content.size(); at += expectedLine.size()) {
        ASSERT_EQ(content.compare(at, expectedLine.size(), expectedLine), 0) << "at byte " << at;
    }
}

}  // namespace
}  // namespace engine
