/*
 * Tests a key-value store kept in a JSON file: typed values, saving and reloading, and recovery
 * from a file it cannot use. Constructing a store loads its file, setters change it in memory, and
 * Save writes it out. An unusable file is renamed aside and the store starts empty. The fixture
 * gives each test its own folder, collects logged warnings and clears the data folder override
 * afterwards.
 */
#include "engine/os/Preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/os/DataDir.h"
#include "engine/os/Files.h"
#include "engine/os/TempFolder.h"

namespace engine {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        // The sink captures this fixture, so TearDown has to remove it before the warnings vector
        // is destroyed. Other levels are dropped, which lets tests count warnings exactly.
        Log::SetSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Warning) warnings.emplace_back(message);
        });
    }
    void TearDown() override {
        Log::SetSink(nullptr);
        Log::SetStderr(true);
        DataDir::SetOverride({});
    }

    testing::TempFolder temp;
    // Built from temp, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::filesystem::path file = temp / "preferences.json";
    std::vector<std::string> warnings;
};

TEST_F(PreferencesTest, ValuesSurviveSaveAndReload) {
    {
        // The scope ends before the reload, so what is read below has to come from the file.
        Preferences prefs(file);
        prefs.SetString("player_name", "Racer \"X\" \xe8\xbd\xa6");
        prefs.SetInt("coins", -1250);
        prefs.SetInt("best_lap_ms", 2147483647);
        prefs.SetFloat("music_volume", 0.1f);
        prefs.SetFloat("sfx_volume", 1.0f);
        prefs.SetString("to_delete", "bye");
        prefs.DeleteKey("to_delete");
        ASSERT_TRUE(prefs.Save());
    }
    Preferences reloaded(file);
    EXPECT_EQ(reloaded.GetString("player_name"), "Racer \"X\" \xe8\xbd\xa6");
    EXPECT_EQ(reloaded.GetInt("coins"), -1250);
    EXPECT_EQ(reloaded.GetInt("best_lap_ms"), 2147483647);
    // Compared exactly: the text in the file must hold enough digits to give back the same float.
    EXPECT_EQ(reloaded.GetFloat("music_volume"), 0.1f);
    EXPECT_EQ(reloaded.GetFloat("sfx_volume"), 1.0f);
    EXPECT_FALSE(reloaded.HasKey("to_delete"));
    EXPECT_TRUE(reloaded.HasKey("coins"));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PreferencesTest, MissingKeysAndOtherTypesGiveTheDefault) {
    Preferences prefs(file);
    prefs.SetString("name", "abc");
    prefs.SetInt("laps", 3);
    prefs.SetFloat("volume", 0.5f);

    EXPECT_EQ(prefs.GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(prefs.GetInt("missing", 9), 9);
    EXPECT_EQ(prefs.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetInt("name", -1), -1);
    EXPECT_EQ(prefs.GetString("laps", "x"), "x");
    // A stored 0.5 is not cut down to 0 when read as an integer; the mismatch yields the default.
    // The conversion works one way, from integer to float.
    EXPECT_EQ(prefs.GetInt("volume", -1), -1);
    // An integer is a fine float.
    EXPECT_EQ(prefs.GetFloat("laps", -1.0f), 3.0f);
}

TEST_F(PreferencesTest, OutOfRangeIntegersInTheFileGiveTheDefault) {
    // Both large values lie outside the 32-bit range. They must give the default, not a clamped or
    // wrapped number; 9999999999 cut to 32 bits would read as 1410065407.
    ASSERT_TRUE(WriteFileAtomic(file, R"({"big": 9999999999, "small": -9999999999, "ok": 12})"));
    Preferences prefs(file);
    EXPECT_EQ(prefs.GetInt("big", 1), 1);
    EXPECT_EQ(prefs.GetInt("small", 1), 1);
    EXPECT_EQ(prefs.GetInt("ok", 1), 12);
}

TEST_F(PreferencesTest, DamagedFileIsKeptAsideAndStoreStartsEmpty) {
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"garbage", "\x01\x02 not json at all"},
        {"truncated", R"({"coins": 12, "name": "ab)"},
        {"not an object", "[1, 2, 3]"},
        {"empty", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        warnings.clear();
        ASSERT_TRUE(WriteFileAtomic(file, c.content));

        Preferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("coins"));
        EXPECT_FALSE(std::filesystem::exists(file));
        auto aside = file;
        // Files set aside earlier stay in the folder, so the number rises with each case: the
        // second one expects preferences.json.damaged-2. The += appends to the file name, where /=
        // would add a path component.
        aside += ".damaged-" + std::to_string(n);
        EXPECT_EQ(ReadFile(aside), c.content);
        // One warning per damaged file, and it must name the new file so that a user can find the
        // old data.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(aside.filename().string()), std::string::npos) << warnings[0];

        // The store works normally afterwards.
        prefs.SetInt("coins", 5);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Preferences(file).GetInt("coins"), 5);
        std::filesystem::remove(file);
    }
}

// A FIFO or a file far too large for preferences is moved aside without waiting or reading it.
TEST_F(PreferencesTest, AFifoOrAHugeFileIsMovedAsideUnread) {
    const auto file = temp / "preferences.json";
    for (const std::string kind : {"fifo", "huge"}) {
        SCOPED_TRACE(kind);
        if (kind == "fifo") {
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        } else {
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0644);
            ASSERT_EQ(::ftruncate(fd, off_t{6} << 30), 0);
            ::close(fd);
        }
        // The load runs in another thread with a time limit, since a blocking open of the FIFO
        // would otherwise hang the test.
        auto loaded = std::async(std::launch::async, [&] { return Preferences(file).HasKey("coins"); });
        if (loaded.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "loading waited";
            // Opening and closing the write end releases a stuck reader, so that get can return
            // after the failure is recorded.
            const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        EXPECT_FALSE(loaded.get());
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
        // Clears away what was moved aside, so the second kind starts with an empty folder.
        for (const auto& entry : std::filesystem::directory_iterator(temp.path())) std::filesystem::remove(entry);
    }
}

TEST_F(PreferencesTest, DefaultFollowsTheDataFolder) {
    DataDir::SetOverride(temp / "a");
    Preferences& first = Preferences::Default();
    EXPECT_EQ(first.File(), temp / "a" / "preferences.json");
    first.SetInt("track", 4);
    ASSERT_TRUE(first.Save());
    // While the data folder stays the same, Default returns the same object, so unsaved changes
    // are shared by its callers.
    EXPECT_EQ(&Preferences::Default(), &first);

    DataDir::SetOverride(temp / "b");
    // Changing the folder switches to another file at the next call. The reference first is not
    // used from here on.
    EXPECT_EQ(Preferences::Default().File(), temp / "b" / "preferences.json");
    EXPECT_FALSE(Preferences::Default().HasKey("track"));

    DataDir::SetOverride(temp / "a");
    // The value was saved before the switch, so it is found again whether the store was kept or
    // reloaded.
    EXPECT_EQ(Preferences::Default().GetInt("track"), 4);
}

}  // namespace
}  // namespace engine
