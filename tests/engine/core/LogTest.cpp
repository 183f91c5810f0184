/*
 * Checks what the logger passes to its sink and to its file: levels, filtering, line format and
 * whole lines under concurrent use. The logger's settings are static, so the fixture redirects
 * them before each test and puts them back afterwards. Tests of the sink read the captured lines,
 * while file tests read the log back from a temporary folder.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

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
        // Lets every level through, so that a test which expects Debug lines need not set this
        // itself.
        Log::SetMinLevel(LogLevel::Debug);
        Log::SetSink([this](LogLevel level, std::string_view message) {
            // The message comes as a view, so its text is copied to remain valid after the call.
            lines.push_back({level, std::string(message)});
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to be removed before the fixture is
        // destroyed.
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
    // Stops the test on a wrong count, since the loop below indexes both lists by the expected
    // size.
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

TEST_F(LogTest, FileGetsPrefixedLinesAndIsTruncatedWhenReopened) {
    testing::TempFolder folder;
    const auto file = folder / "game.log";

    ASSERT_TRUE(Log::SetFile(file));
    Log::Info("first run");
    // Read while still open: every line must already be on disk.
    EXPECT_EQ(ReadFile(file).value_or(""), "[I] first run\n");

    // Opening the same path again starts the file afresh, so "first run" must be missing from the
    // next read.
    ASSERT_TRUE(Log::SetFile(file));
    Log::Warning("low fuel");
    Log::Error("engine fire");
    Log::Debug("detail");
    EXPECT_EQ(ReadFile(file).value_or(""), "[W] low fuel\n[E] engine fire\n[D] detail\n");

    Log::CloseFile();
    Log::Info("after close");
    EXPECT_EQ(ReadFile(file).value_or(""), "[W] low fuel\n[E] engine fire\n[D] detail\n");
}

TEST_F(LogTest, SetFileFailsForUnwritablePath) {
    testing::TempFolder folder;
    // The folder in the path does not exist; SetFile has to report failure and not create it.
    EXPECT_FALSE(Log::SetFile(folder / "missing-folder" / "game.log"));
}

TEST_F(LogTest, LinesFromManyThreadsStayWhole) {
    // Leaves the file as the only output under test; the captured vector has no lock of its own
    // for the four threads.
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
    // The workers use payload by reference, and closing the file earlier could lose lines, so all
    // of them are joined first.
    for (auto& worker : workers) worker.join();
    Log::CloseFile();

    const std::string content = ReadFile(file).value_or("");
    const std::string expectedLine = "[I] " + payload + "\n";
    // Each line is 4 + 100 + 1 = 105 bytes, so 800 lines make 84,000 bytes. A lost line shows up
    // here.
    ASSERT_EQ(content.size(), expectedLine.size() * kThreads * kLines);
    for (size_t at = 0; at < content.size(); at += expectedLine.size()) {
        // All lines are equal, so their order among the threads does not matter. Any line cut into
        // by another breaks the match at its offset.
        ASSERT_EQ(content.compare(at, expectedLine.size(), expectedLine), 0) << "at byte " << at;
    }
}

}  // namespace
}  // namespace engine
