/*
 * Checks the event log that AnalyticsManager keeps as one JSON object per line in analytics.jsonl.
 * The fixture points the data folder at a temporary one, freezes the clock and collects log lines,
 * so a test can send events through the static calls, read the file back and compare whole lines.
 * Other tests put something in the way, such as a blocked folder, a link, a FIFO or a torn line,
 * and check that the failure is reported quietly and that later records stay readable. The last
 * one runs a World to get the records of starting, pausing, resuming and quitting.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/os/DataDir.h"
#include "platform/analytics/AnalyticsManager.h"

namespace cargame {
namespace {

// A fresh data folder, a frozen clock, no scene provider and a capture of the log for every test.
class AnalyticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        // Process id, clock ticks and a counter together keep folders apart, both between tests of
        // one run and between test processes running side by side.
        folder =
            std::filesystem::temp_directory_path() / ("cargame-analytics-test-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(ticks) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder);
        engine::DataDir::SetOverride(folder);
        engine::Clock::Set(engine::DateTime::FromCivil(2024, 3, 15, 10, 30, 0));
        AnalyticsManager::SetSceneProvider(nullptr);
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture goes away. The level is dropped, so logLines holds lines of every level.
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
    }

    // Undoes the global settings of SetUp, which would otherwise leak into the next test. The
    // folder goes last, once nothing points to it, and the error code keeps a failed removal from
    // throwing.
    void TearDown() override {
        engine::Log::SetSink(nullptr);
        AnalyticsManager::SetSceneProvider(nullptr);
        engine::Clock::UseSystem();
        engine::DataDir::SetOverride({});
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::filesystem::path File() const { return folder / "analytics.jsonl"; }

    // A file that does not exist reads as an empty string, because a stream that failed to open
    // yields no characters.
    std::string Content() const {
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Splits the file at line breaks and insists that the last line has one too: "a\nb\n" gives a
    // and b, while "a\nb" gives only a and fails the test. A missing file gives no lines.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::string content = Content();
        for (size_t start = 0; start < content.size();) {
            const size_t end = content.find('\n', start);
            EXPECT_NE(end, std::string::npos) << "the file ends inside a line";
            if (end == std::string::npos) break;
            lines.push_back(content.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

    // Counts the log lines containing the text, whatever their level.
    size_t Warnings(std::string_view text) const {
        return static_cast<size_t>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    std::filesystem::path folder;
    std::vector<std::string> logLines;
};

struct EmptyScene : engine::PreparedScene {
    void Build(engine::Scene&) override {}
};

struct EventCase {
    const char* what;
    std::function<void()> send;
    std::string expectedLine;
};

TEST_F(AnalyticsManagerTest, EachEventIsOneJsonLineWithTimeIdLabelAndScene) {
    AnalyticsManager::SetSceneProvider([] { return std::string("SCENE_2"); });
    // Lines are compared as whole text, so the order of the fields counts as well. Inside the raw
    // strings a backslash is a real character: the label made of a, a backslash, b, a line break
    // and c must come out as a\\b\nc, still on one line.
    const std::vector<EventCase> cases = {
        {"win", [] { AnalyticsManager::Ranking(0); },
         R"({"time":"2024-03-15 10:30:00","event":"Ranking","label":"0","scene":"SCENE_2"})"},
        {"fourth", [] { AnalyticsManager::Ranking(3); },
         R"({"time":"2024-03-15 10:30:00","event":"Ranking","label":"3","scene":"SCENE_2"})"},
        {"car", [] { AnalyticsManager::UseCar(CarID::RAP); },
         R"({"time":"2024-03-15 10:30:00","event":"Car_Use","label":"RAP","scene":"SCENE_2"})"},
        {"get chest", [] { AnalyticsManager::GetChest(ChestID::EPIC); },
         R"({"time":"2024-03-15 10:30:00","event":"GetChest","label":"EPIC","scene":"SCENE_2"})"},
        {"open chest", [] { AnalyticsManager::OpenChest(ChestID::FREE); },
         R"({"time":"2024-03-15 10:30:00","event":"OpenChest","label":"FREE","scene":"SCENE_2"})"},
        {"rank reward", [] { AnalyticsManager::GetRankReward(RankID::SILVERii); },
         R"({"time":"2024-03-15 10:30:00","event":"RankReward","label":"SILVERii","scene":"SCENE_2"})"},
        {"level start", [] { AnalyticsManager::StartLevel("SCENE_2"); },
         R"({"time":"2024-03-15 10:30:00","event":"LevelStart","label":"SCENE_2","scene":"SCENE_2"})"},
        {"level finish", [] { AnalyticsManager::FinishLevel("SCENE_2"); },
         R"({"time":"2024-03-15 10:30:00","event":"LevelFinish","label":"SCENE_2","scene":"SCENE_2"})"},
        {"numeric label", [] { AnalyticsManager::Event("Custom", -12); },
         R"({"time":"2024-03-15 10:30:00","event":"Custom","label":"-12","scene":"SCENE_2"})"},
        {"quotes escaped", [] { AnalyticsManager::Event("Say \"hi\"", "a\\b\nc"); },
         R"({"time":"2024-03-15 10:30:00","event":"Say \"hi\"","label":"a\\b\nc","scene":"SCENE_2"})"},
    };
    for (const EventCase& c : cases) {
        // Each case starts without a file, so exactly one line can be expected. Removing a file
        // that is not there is no error, which covers the first round.
        std::filesystem::remove(File());
        c.send();
        EXPECT_EQ(Lines(), std::vector<std::string>{c.expectedLine}) << c.what;
    }
    EXPECT_TRUE(logLines.empty());
}

TEST_F(AnalyticsManagerTest, EventsAreAppendedInOrderAfterWhatTheFileHeld) {
    {
        // The inner scope closes the stream, so the old line is on disk before the first event is
        // appended.
        std::ofstream out(File(), std::ios::binary);
        out << R"({"time":"2024-03-14 09:00:00","event":"AppStart","label":"","scene":""})" << '\n';
    }
    std::string scene = "Empty";
    // Captured by reference: the later change to SCENE_3 reaches the second event only if the
    // provider is asked anew for each one.
    AnalyticsManager::SetSceneProvider([&scene] { return scene; });
    AnalyticsManager::OpenChest(ChestID::GOLD);
    // 65 seconds turn 10:30:00 into 10:31:05, the time expected in the last line.
    engine::Clock::Advance(65);
    scene = "SCENE_3";
    AnalyticsManager::StartLevel("SCENE_3");

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"time":"2024-03-14 09:00:00","event":"AppStart","label":"","scene":""})");
    EXPECT_EQ(lines[1], R"({"time":"2024-03-15 10:30:00","event":"OpenChest","label":"GOLD","scene":"Empty"})");
    EXPECT_EQ(lines[2], R"({"time":"2024-03-15 10:31:05","event":"LevelStart","label":"SCENE_3","scene":"SCENE_3"})");
}

TEST_F(AnalyticsManagerTest, SceneIsEmptyWithoutAProviderOrWhenItFails) {
    AnalyticsManager::Ranking(1);
    // An exception from the provider must cost the event only its scene; the record itself is
    // still written, with its label.
    AnalyticsManager::SetSceneProvider([]() -> std::string { throw std::runtime_error("no scene yet"); });
    AnalyticsManager::Ranking(2);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["scene"], "");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["scene"], "");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["label"], "2");
}

TEST_F(AnalyticsManagerTest, LogRecordsNothing) {
    AnalyticsManager::Log("title", "label");
    // Nothing else was sent in this test, so the file's absence shows that Log did not even create
    // it.
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(AnalyticsManagerTest, AnUnwritableDataFolderNeitherThrowsNorFloodsTheLog) {
    // A folder below a plain file can never be created, whoever runs the test.
    const std::filesystem::path blocker = folder / "blocker";
    std::ofstream(blocker) << "x";
    // The folder would have to lie inside the plain file, so every write from here on fails.
    engine::DataDir::SetOverride(blocker / "data");

    EXPECT_NO_THROW({
        EXPECT_FALSE(AnalyticsManager::Event("A", "1"));
        AnalyticsManager::Ranking(0);
        AnalyticsManager::OpenChest(ChestID::EPIC);
    });
    // Three events failed in a row, yet they share a single warning.
    EXPECT_EQ(Warnings("analytics: cannot record"), 1u);

    // Once writing works again the next failure is worth a line again.
    engine::DataDir::SetOverride(folder);
    // A successful write between two failures is what makes the second failure worth its own
    // warning, two in all.
    EXPECT_TRUE(AnalyticsManager::Event("B", "2"));
    engine::DataDir::SetOverride(blocker / "data");
    EXPECT_FALSE(AnalyticsManager::Event("C", "3"));
    EXPECT_EQ(Warnings("analytics: cannot record"), 2u);
    engine::DataDir::SetOverride(folder);
    // Only B is in the file: the events that failed before it and after it were dropped, not kept
    // for a later write.
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(Lines()[0])["event"], "B");
}

TEST_F(AnalyticsManagerTest, AFileThatIsAFolderIsAFailureNotACrash) {
    // With a folder standing at the file's name the data folder itself is fine and only opening
    // the file can fail.
    std::filesystem::create_directories(File());
    EXPECT_NO_THROW(EXPECT_FALSE(AnalyticsManager::Event("A", "1")));
    EXPECT_EQ(Warnings("analytics: cannot record"), 1u);
}

// A link or a FIFO at the file's name is refused: nothing is written through the link, nothing waits.
TEST_F(AnalyticsManagerTest, ALinkOrAFifoIsAFailureAndNothingIsWrittenThroughIt) {
    const std::filesystem::path target = folder / "elsewhere.txt";
    std::ofstream(target) << "precious\n";
    std::filesystem::create_symlink(target, File());
    // False is not enough on its own, so the link's target is read back to show that it was left
    // as it was.
    EXPECT_FALSE(AnalyticsManager::Event("A", "1"));
    std::ifstream in(target);
    const std::string kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(kept, "precious\n");

    // Removes the link, not the file it points to, and frees the name for the FIFO.
    std::filesystem::remove(File());
    ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
    // Nobody reads from the FIFO, and a plain open for writing would block until someone did. A
    // regression here would show as a hanging test rather than a failed check.
    EXPECT_FALSE(AnalyticsManager::Event("A", "2"));
}

TEST_F(AnalyticsManagerTest, ALineTornByACrashDoesNotSpoilTheNextRecord) {
    {
        std::ofstream out(File(), std::ios::binary);
        // Half a record without a line break, as a process that died while writing would leave it.
        out << R"({"time":"2024-03-14 09:00:00","eve)";
    }
    AnalyticsManager::Ranking(0);
    const std::vector<std::string> lines = Lines();
    // The torn text keeps a line of its own and is not repaired. Had the new record been added
    // straight after it, there would be one line and neither half would parse.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"time":"2024-03-14 09:00:00","eve)");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "Ranking");
}

TEST_F(AnalyticsManagerTest, ALabelThatIsNotUtf8IsStillRecorded) {
    // The explicit length covers the two letters and one byte that is not valid UTF-8; that byte
    // alone is replaced and the letters stay.
    EXPECT_TRUE(AnalyticsManager::Event("Name", std::string("ab\xff", 3)));
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["label"], "ab\xEF\xBF\xBD");  // the replacement character
}

TEST_F(AnalyticsManagerTest, RecordsTheApplicationLife) {
    {
        engine::World world;
        // Every scene name leads to an empty scene, so both loads below succeed without any
        // assets.
        world.scenes().SetSource([](const std::string&) { return std::make_unique<EmptyScene>(); });
        ASSERT_TRUE(world.scenes().LoadScene("Main"));
        engine::GameObject* go = engine::GameObject::Create("Analytics");
        go->AddComponent<AnalyticsManager>();
        EXPECT_FALSE(std::filesystem::exists(File()));  // the service starts on the first frame
        world.Frame(1.0 / 60.0);
        // The second frame must not record another start.
        world.Frame(1.0 / 60.0);
        engine::Clock::Advance(30);
        world.SetPaused(true);
        engine::Clock::Advance(600);
        world.SetPaused(false);
        ASSERT_TRUE(world.scenes().LoadScene("Empty"));
        world.Frame(1.0 / 60.0);
        // Start, pause and resume so far. The quit record comes only when the world is destroyed
        // at the end of this block, which is why the file is read again after it.
        EXPECT_EQ(Lines().size(), 3u);  // still alive after the scene change
    }
    std::vector<std::string> events;
    std::vector<std::string> times;
    for (const std::string& line : Lines()) {
        const nlohmann::json record = nlohmann::json::parse(line);
        events.push_back(record["event"]);
        times.push_back(record["time"]);
        EXPECT_EQ(record["label"], "");
    }
    EXPECT_EQ(events, (std::vector<std::string>{"AppStart", "AppPause", "AppResume", "AppQuit"}));
    // 30 seconds before the pause give 10:30:30 and 600 during it give 10:40:30. The clock then
    // stands still, so resume and quit carry the same time.
    EXPECT_EQ(times, (std::vector<std::string>{"2024-03-15 10:30:00", "2024-03-15 10:30:30", "2024-03-15 10:40:30",
                                               "2024-03-15 10:40:30"}));
}

}  // namespace
}  // namespace cargame
