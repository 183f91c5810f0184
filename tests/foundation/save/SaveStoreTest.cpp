#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <set>
#include <string>

#include "foundation/save/SaveStore.h"
#include "foundation/save/SaveTestSupport.h"

namespace cargame {
namespace {

using testing::Hex;
using testing::TestSettings;

class SaveStoreTest : public testing::SaveFolderTest {
protected:
    // The start of the game as the player state runs it: defaults, stored values, the day roll-over, today.
    static void Start(SaveStore& store) {
        // The order matters: loading must come after the defaults to replace them, and IsNewDay
        // must be asked before UpdateLastDay overwrites the day it depends on.
        store.InitAll();
        store.LoadAll();
        if (store.Time().IsNewDay()) store.ResetNewDayAll();
        store.Time().UpdateLastDay();
    }

    // Each file of the folder and the inode it is at: a write (a temporary renamed over the file) moves it.
    std::map<std::string, ino_t> Inodes() const {
        std::map<std::string, ino_t> inodes;
        for (const std::string& name : FolderEntries()) {
            struct stat info {};
            if (::stat(PathOf(name).c_str(), &info) == 0) inodes[name] = info.st_ino;
        }
        return inodes;
    }

    // Record names contain no dot, so names such as those with ".tmp" are left out.
    std::set<std::string> RecordFiles() const {
        std::set<std::string> names;
        for (const std::string& name : FolderEntries())
            if (name.find('.') == std::string::npos) names.insert(name);
        return names;
    }
};

TEST_F(SaveStoreTest, RecordsInTheirFixedOrder) {
    SaveStore store;
    std::vector<std::string> names;
    for (const StoreData* record : store.StoreDataList()) names.push_back(record->FileName());
    EXPECT_EQ(names,
              (std::vector<std::string>{"CurrencyData", "TimeData", "ChestData", "CarData", "RankData",
                                        "StoreGuideData", "StoreMissionData", "StoreStatisticsData", "StoreSignData"}));
}

TEST_F(SaveStoreTest, ANewPlayerWritesSevenFilesAfterTheFirstFrame) {
    SaveStore store(TestSettings());
    Start(store);
    ASSERT_TRUE(store.AutoSave());

    // Rank rewards and guide flags are untouched by a first start, so their files do not exist yet; nothing
    // else (no temporary file) is left in the folder.
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"CurrencyData", "TimeData", "ChestData", "CarData",
                                                      "StoreMissionData", "StoreStatisticsData", "StoreSignData"}));
    // The second int, 4, is the number of id and value pairs that follow. The first pair is 0 and
    // 500, stored as F4 01 00 00.
    EXPECT_EQ(ReadBytes("CurrencyData"), Hex("01 00 00 00  04 00 00 00  00 00 00 00 F4 01 00 00"
                                             "01 00 00 00 14 00 00 00  03 00 00 00 3C 00 00 00"
                                             "04 00 00 00 00 00 00 00"));
    EXPECT_EQ(ReadBytes("StoreStatisticsData"), Hex("01 00 00 00  00 00 00 00"));
    for (const StoreData* record : store.StoreDataList()) EXPECT_FALSE(record->IsDirty()) << record->FileName();
}

// The three changes touch daily values, so the same-day start must keep them and the next-day
// start must reset them.
TEST_F(SaveStoreTest, ARestartReadsBackTheSameStateAndRunsTheDayOnce) {
    SaveStore first(TestSettings());
    Start(first);
    first.Chest().AddDailyCount();
    first.Sign().SetSigned();
    first.Statistics().SetStatisticsValue(StatisticsID::DailyFinishCount, 2);
    ASSERT_TRUE(first.AutoSave());

    // Later the same day: no roll-over.
    engine::Clock::Advance(3 * 3600);
    SaveStore sameDay(TestSettings());
    Start(sameDay);
    // Comparing serialized bytes covers records that have no file yet as well; those must come out
    // of the defaults the same way twice.
    for (size_t i = 0; i < SaveStore::RECORD_COUNT; ++i) {
        EXPECT_EQ(sameDay.StoreDataList()[i]->Serialize(), first.StoreDataList()[i]->Serialize())
            << first.StoreDataList()[i]->FileName();
    }
    ASSERT_TRUE(sameDay.AutoSave());

    // The next morning the daily state starts over.
    engine::Clock::Set(engine::DateTime::FromCivil(2024, 3, 16, 7, 0, 0));
    SaveStore nextDay(TestSettings());
    Start(nextDay);
    EXPECT_EQ(nextDay.Chest().GetRacerCount(), 0);
    EXPECT_FALSE(nextDay.Sign().IsSigned());
    // The roll-over clears the signed mark of the day but keeps the running count of signed days.
    EXPECT_EQ(nextDay.Sign().GetSignedCount(), 1);
    EXPECT_EQ(nextDay.Statistics().GetStatisticsValue(StatisticsID::DailyFinishCount), 0);
    // Days since 1 January 1970: 19723 up to the start of 2024, plus 75 to 16 March.
    EXPECT_EQ(nextDay.Time().GetLastDay(), 19798);
}

TEST_F(SaveStoreTest, OnlyChangedRecordsAreWritten) {
    SaveStore store(TestSettings());
    Start(store);
    ASSERT_TRUE(store.AutoSave());
    // With the folder emptied, a file that shows up later must come from a later AutoSave.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry);

    // A frame without changes writes nothing.
    ASSERT_TRUE(store.AutoSave());
    EXPECT_TRUE(FolderEntries().empty());

    // Two changes to one record within a frame make one write of that record only.
    store.Currency().AddCurrency(CurrencyID::COIN, 10);
    store.Currency().AddCurrency(CurrencyID::COIN, 10);
    store.Guide().FirstPlay();
    ASSERT_TRUE(store.AutoSave());
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"CurrencyData", "StoreGuideData"}));
    EXPECT_EQ(ReadBytes("CurrencyData"), store.Currency().Serialize());

    // Emptying the folder again shows that the save cleared both dirty flags.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry);
    ASSERT_TRUE(store.AutoSave());
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(SaveStoreTest, AStartThatChangesNothingRewritesNoFile) {
    SaveStore first(TestSettings());
    Start(first);
    first.Currency().AddCurrency(CurrencyID::COIN, 10);
    first.Guide().FirstPlay();
    ASSERT_TRUE(first.AutoSave());
    const std::map<std::string, ino_t> before = Inodes();

    // Later the same day the start marks records (the day check, today's date) with the values they hold.
    engine::Clock::Advance(3 * 3600);
    SaveStore sameDay(TestSettings());
    Start(sameDay);
    sameDay.Currency().AddCurrency(CurrencyID::COIN, 0);
    for (StoreData* record : sameDay.StoreDataList())
        if (before.count(record->FileName())) record->SetDirty();
    ASSERT_TRUE(sameDay.AutoSave());
    EXPECT_EQ(Inodes(), before) << "no record file was replaced";
    for (const StoreData* record : sameDay.StoreDataList()) EXPECT_FALSE(record->IsDirty()) << record->FileName();

    // A record saved on its own skips unchanged bytes the same way.
    sameDay.Currency().SetDirty();
    ASSERT_TRUE(sameDay.Currency().AutoSave());
    EXPECT_FALSE(sameDay.Currency().IsDirty());
    EXPECT_EQ(Inodes(), before);

    // A change is written, and only the changed record.
    sameDay.Currency().AddCurrency(CurrencyID::COIN, 5);
    ASSERT_TRUE(sameDay.AutoSave());
    const std::map<std::string, ino_t> after = Inodes();
    for (const auto& [name, inode] : before) {
        EXPECT_EQ(after.at(name) != inode, name == "CurrencyData") << name;
    }
    EXPECT_EQ(ReadBytes("CurrencyData"), sameDay.Currency().Serialize());

    // Back to the bytes of the file before the change: they are on the disk no longer, so they are written.
    sameDay.Currency().AddCurrency(CurrencyID::COIN, -5);
    ASSERT_TRUE(sameDay.AutoSave());
    EXPECT_NE(Inodes().at("CurrencyData"), after.at("CurrencyData"));
    EXPECT_EQ(ReadBytes("CurrencyData"), sameDay.Currency().Serialize());
}

// One record that cannot be written must not hold up the others: AutoSave returns false, CarData
// stays dirty for the next try, and CurrencyData is saved and clean.
TEST_F(SaveStoreTest, AFailedWriteIsTriedAgainAtTheNextFrame) {
    SaveStore store(TestSettings());
    Start(store);
    // A folder where the file should go makes the write fail.
    std::filesystem::create_directories(PathOf("CarData") / "blocker");

    EXPECT_FALSE(store.AutoSave());
    EXPECT_TRUE(store.Car().IsDirty());
    EXPECT_FALSE(store.Currency().IsDirty());
    EXPECT_FALSE(store.AutoSave());
    // Two failed frames give one log line, so a lasting fault does not flood the log.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& line) { return line.find("cannot save CarData") == 0; }),
              1);
    for (const std::string& name : FolderEntries()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;

    // Nothing in the record changes from here on; the dirty flag left by the failure is enough to
    // get it written.
    std::filesystem::remove_all(PathOf("CarData"));
    EXPECT_TRUE(store.AutoSave());
    EXPECT_FALSE(store.Car().IsDirty());
    EXPECT_EQ(ReadBytes("CarData"), store.Car().Serialize());
}

TEST_F(SaveStoreTest, ManyWritesLeaveNoTemporaryFiles) {
    SaveStore store(TestSettings());
    Start(store);
    for (int frame = 0; frame < 50; ++frame) {
        store.Currency().AddCurrency(CurrencyID::COIN, 1);
        store.Chest().AddDailyCount();
        store.Statistics().SetStatisticsValue(StatisticsID::TotalFinishCount, frame);
        ASSERT_TRUE(store.AutoSave());
    }
    // Equal sets mean that no name with a dot is in the folder. Seven files remain because rank
    // and guide records are never changed here.
    EXPECT_EQ(FolderEntries(), RecordFiles());
    EXPECT_EQ(FolderEntries().size(), 7u);
    // 500 coins from the defaults plus one for each of 50 frames.
    EXPECT_EQ(store.Currency().GetCurrencyValue(CurrencyID::COIN), 550);
}

TEST_F(SaveStoreTest, ClearStorageStartOverwritesOnlyTheMarkedRecords) {
    SaveStore first(TestSettings());
    Start(first);
    first.Currency().AddCurrency(CurrencyID::COIN, 1000);
    // A plain start writes no RankData, so this gives the later check a file that must survive.
    first.Rank().Got(RankID::BRONZEi);
    ASSERT_TRUE(first.AutoSave());
    const std::string rankBytes = ReadBytes("RankData");

    // A start that skips loading writes the defaults over the records its defaults mark.
    SaveStore cleared(TestSettings());
    // LoadAll is left out on purpose: the defaults of CurrencyData are marked dirty and replace
    // the saved 1500 coins, while those of RankData are not marked, so its file stays as it was.
    cleared.InitAll();
    ASSERT_TRUE(cleared.AutoSave());
    EXPECT_EQ(ReadBytes("CurrencyData"), cleared.Currency().Serialize());
    EXPECT_EQ(ReadBytes("RankData"), rankBytes);
}

}  // namespace
}  // namespace cargame
