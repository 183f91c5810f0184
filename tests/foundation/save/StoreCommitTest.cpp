// A frame's records land together, whenever the game is killed; a killed write leaves nothing behind; a disk
// that cannot be written keeps the records in memory and says so once.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "foundation/save/SaveJournal.h"
#include "foundation/save/SaveStore.h"
#include "foundation/save/SaveTestSupport.h"

namespace cargame {
namespace {

using testing::TestSettings;

class StoreCommitTest : public testing::SaveFolderTest {
protected:
    static std::unique_ptr<SaveStore> Start() {
        auto store = std::make_unique<SaveStore>(TestSettings());
        store->InitAll();
        store->LoadAll();
        return store;
    }

    // One race's outcome: coins in one record, the race counted in another.
    static void Race(SaveStore& store, int n) {
        store.Currency().SetCurrencyValue(CurrencyID::COIN, n);
        store.Statistics().SetStatisticsValue(StatisticsID::TotalFinishCount, n);
    }

    std::set<std::string> Leftovers() const {
        std::set<std::string> names;
        for (const std::string& name : FolderEntries())
            if (name.find(".tmp-") != std::string::npos || name.find("SaveJournal") != std::string::npos)
                names.insert(name);
        return names;
    }

    std::set<std::string> RecordNames() const {
        std::set<std::string> names;
        for (const auto& c : testing::RecordCases()) names.insert(c.fileName);
        return names;
    }
};

// A child process plays race after race, saving each; it is killed at random moments. After every kill the
// next start must find each race whole (its coins and its count both, or neither) and no leftover file.
TEST_F(StoreCommitTest, AKilledSaveNeverLandsHalfARace) {
    {
        auto store = Start();
        Race(*store, 0);
        ASSERT_TRUE(store->AutoSave());
    }
    std::mt19937 random(1234);
    int halfLanded = 0, progressed = 0;
    int last = 0;
    for (int kill = 0; kill < 60; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = Start();
            for (int n = store->Currency().GetCurrencyValue(CurrencyID::COIN) + 1;; ++n) {
                Race(*store, n);
                store->AutoSave();
            }
        }
        ::usleep(5000 + random() % 40000);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        auto store = Start();
        const int coins = store->Currency().GetCurrencyValue(CurrencyID::COIN);
        const int counted = store->Statistics().GetStatisticsValue(StatisticsID::TotalFinishCount);
        if (coins != counted) ++halfLanded;
        if (coins > last) ++progressed;
        last = coins;
        EXPECT_TRUE(store->DamagedRecords().empty());
        EXPECT_TRUE(Leftovers().empty()) << *Leftovers().begin();
    }
    EXPECT_EQ(halfLanded, 0);
    EXPECT_GE(progressed, 10) << "the child saved too rarely for the kills to test anything";
}

// The states a kill can leave between the steps of a commit, each built by hand, and what the next start makes
// of them.
TEST_F(StoreCommitTest, AStartCompletesOrDropsAnInterruptedCommit) {
    struct Case {
        std::string name;
        bool journal;      // the journal reached the disk
        int renamedFirst;  // how many of the two new files were already in place
        int expected;      // the race the start reads back
    };
    const std::vector<Case> cases = {
        {"temporaries written, no journal", false, 0, 1},
        {"journal down, nothing renamed", true, 0, 2},
        {"journal down, one renamed", true, 1, 2},
        {"journal down, both renamed", true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry);
        auto store = Start();
        Race(*store, 1);
        ASSERT_TRUE(store->AutoSave());
        Race(*store, 2);
        // A process that is gone wrote these.
        const std::vector<SaveJournal::Entry> entries = {
            {"CurrencyData", "CurrencyData.tmp-999999999-0"},
            {"StoreStatisticsData", "StoreStatisticsData.tmp-999999999-1"}};
        WriteBytes(entries[0].temporary, store->Currency().Serialize());
        WriteBytes(entries[1].temporary, store->Statistics().Serialize());
        if (c.journal) WriteBytes(SaveJournal::kFileName, SaveJournal::Format(entries));
        for (int i = 0; i < c.renamedFirst; ++i)
            std::filesystem::rename(PathOf(entries[i].temporary), PathOf(entries[i].name));

        auto next = Start();
        EXPECT_EQ(next->Currency().GetCurrencyValue(CurrencyID::COIN), c.expected);
        EXPECT_EQ(next->Statistics().GetStatisticsValue(StatisticsID::TotalFinishCount), c.expected);
        EXPECT_TRUE(Leftovers().empty());
    }
}

TEST_F(StoreCommitTest, AJournalIsFollowedOnlyForTheRecordsTemporaries) {
    const std::set<std::string> names = RecordNames();
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"empty", ""},
        {"no end", "cargame save journal 1\nCurrencyData CurrencyData.tmp-1-2\n"},
        {"no entry", "cargame save journal 1\nend\n"},
        {"other header", "cargame save journal 2\nCurrencyData CurrencyData.tmp-1-2\nend\n"},
        {"unknown record", "cargame save journal 1\ncargame.log cargame.log.tmp-1-2\nend\n"},
        {"a path", "cargame save journal 1\n../CurrencyData ../CurrencyData.tmp-1-2\nend\n"},
        {"temporary of another record", "cargame save journal 1\nCurrencyData CarData.tmp-1-2\nend\n"},
        {"temporary in another folder", "cargame save journal 1\nCurrencyData x/CurrencyData.tmp-1-2\nend\n"},
        {"not a temporary", "cargame save journal 1\nCurrencyData CarData\nend\n"},
        {"twice the same record",
         "cargame save journal 1\nCurrencyData CurrencyData.tmp-1-2\nCurrencyData CurrencyData.tmp-1-3\nend\n"},
        {"text after the end", "cargame save journal 1\nCurrencyData CurrencyData.tmp-1-2\nend\nx\n"},
        {"last line unfinished", "cargame save journal 1\nCurrencyData CurrencyData.tmp-1-2\nend"},
    };
    for (const auto& [why, text] : refused) EXPECT_FALSE(SaveJournal::Parse(text, names).has_value()) << why;

    const std::vector<SaveJournal::Entry> entries = {{"CarData", "CarData.tmp-12-0"},
                                                     {"RankData", "RankData.tmp-12-1"}};
    EXPECT_EQ(SaveJournal::Parse(SaveJournal::Format(entries), names), entries);
}

TEST_F(StoreCommitTest, AForeignJournalChangesNothingAndIsKeptAside) {
    {
        auto store = Start();
        Race(*store, 7);
        ASSERT_TRUE(store->AutoSave());
    }
    const std::string currency = ReadBytes("CurrencyData");
    WriteBytes("CurrencyData.tmp-999999999-5", "not a record");
    WriteBytes(SaveJournal::kFileName,
               "cargame save journal 1\nCurrencyData CurrencyData.tmp-999999999-5\nRankData ../x.tmp-1-1\nend\n");

    auto store = Start();
    EXPECT_EQ(ReadBytes("CurrencyData"), currency);
    EXPECT_TRUE(store->DamagedRecords().empty());
    EXPECT_TRUE(Exists("SaveJournal.damaged-20240315-103000"));
    EXPECT_FALSE(Exists("CurrencyData.tmp-999999999-5"));
}

TEST_F(StoreCommitTest, StaleTemporariesAreRemovedAndOthersKept) {
    WriteBytes("CarData.tmp-999999999-3", "x");                            // a write of a process that is gone
    WriteBytes("SaveJournal.tmp-999999999-4", "x");                        // a journal that never landed
    WriteBytes("CarData.tmp-" + std::to_string(::getppid()) + "-3", "x");  // a running process's
    WriteBytes("notes.tmp-999999999-3", "x");                              // not the game's
    WriteBytes("CarData.tmp-abc-3", "x");                                  // not a temporary name
    Start();
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"CarData.tmp-" + std::to_string(::getppid()) + "-3",
                                                      "notes.tmp-999999999-3", "CarData.tmp-abc-3"}));
}

// A data folder that cannot be written (here: a file where the folder was) keeps every change in memory, says
// so once, and saves all of it when the folder is back.
TEST_F(StoreCommitTest, AFolderThatCannotBeWrittenKeepsTheRecordsAndSaysSoOnce) {
    auto store = Start();
    ASSERT_TRUE(store->AutoSave());
    int failed = 0, resumed = 0;
    store->onSaveFailed.Add([&] { ++failed; });
    store->onSaveResumed.Add([&] { ++resumed; });

    const std::filesystem::path away = folder.string() + "-away";
    std::filesystem::rename(folder, away);
    std::ofstream(folder) << "a file";
    logLines.clear();
    for (int frame = 1; frame <= 5; ++frame) {
        Race(*store, frame);
        EXPECT_FALSE(store->AutoSave());
    }
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(resumed, 0);
    EXPECT_TRUE(store->IsSaveFailing());
    EXPECT_TRUE(store->Currency().IsDirty());
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.find("cannot save") == 0; }),
              1);

    std::filesystem::remove(folder);
    std::filesystem::rename(away, folder);
    EXPECT_TRUE(store->AutoSave());
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(LogContains("saved again"));
    auto next = Start();
    EXPECT_EQ(next->Currency().GetCurrencyValue(CurrencyID::COIN), 5);
    EXPECT_EQ(next->Statistics().GetStatisticsValue(StatisticsID::TotalFinishCount), 5);
}

}  // namespace
}  // namespace cargame
