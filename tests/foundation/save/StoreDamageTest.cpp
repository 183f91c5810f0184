/*
 * Puts damaged records into a test folder, starts a SaveStore on it and checks how the store
 * copes: the bad entry is reported, renamed aside with its content intact and replaced by
 * defaults, while the other records load normally. Most tests follow one path: fill the folder
 * with sound records, spoil one, run StartStore, then compare every record in ExpectOnlyDamaged.
 * The spoiling has to come after StoreAllFilled, which would otherwise overwrite it. The expected
 * names of kept files rely on a test clock that stands at 10:30:00 on 15 March 2024.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/save/SaveStore.h"
#include "foundation/save/SaveTestSupport.h"

namespace cargame {
namespace {

using testing::DefaultBytes;
using testing::FilledBytes;
using testing::Hex;
using testing::RecordCases;
using testing::TestSettings;

class StoreDamageTest : public testing::SaveFolderTest {
protected:
    // Every record stored with the values of its case.
    void StoreAllFilled() {
        for (const auto& c : RecordCases()) WriteBytes(c.fileName, FilledBytes(c));
    }

    // Loads a whole store as the game does at start.
    static std::unique_ptr<SaveStore> StartStore() {
        // InitAll has to come before LoadAll: a record whose file is rejected must already hold
        // its defaults, because loading gives it nothing.
        auto store = std::make_unique<SaveStore>(TestSettings());
        store->InitAll();
        store->LoadAll();
        return store;
    }

    // Checks that exactly `damaged` was kept aside with `bytes` and started from its defaults, and that
    // every other record loaded its stored values.
    void ExpectOnlyDamaged(SaveStore& store, const std::string& damaged, const std::string& bytes) {
        // An assertion, since the next line takes element 0. It leaves just this helper, not the
        // calling test.
        ASSERT_EQ(store.DamagedRecords().size(), 1u);
        const DamagedRecord& report = store.DamagedRecords()[0];
        EXPECT_EQ(report.fileName, damaged);
        EXPECT_FALSE(report.problem.empty());
        EXPECT_EQ(report.keptAs, PathOf(damaged + ".damaged-20240315-103000"));
        EXPECT_EQ(ReadBytes(report.keptAs.filename().string()), bytes);
        // Loading moves the bad file away but writes no replacement; that waits for a later
        // AutoSave.
        EXPECT_FALSE(Exists(damaged));
        // The record at index i in the store is compared with case i, so RecordCases must keep the
        // same order as StoreDataList.
        for (size_t i = 0; i < RecordCases().size(); ++i) {
            const auto& c = RecordCases()[i];
            const std::string expected = c.fileName == damaged ? DefaultBytes(c) : FilledBytes(c);
            EXPECT_EQ(store.StoreDataList()[i]->Serialize(), expected) << c.fileName;
        }
    }
};

TEST_F(StoreDamageTest, ACutFileIsKeptAsideAtEveryLength) {
    for (const auto& c : RecordCases()) {
        const std::string full = FilledBytes(c);
        // Length 0 is included: an empty file is damage, unlike a missing one. The full length is
        // left out because that file is sound.
        for (size_t length = 0; length < full.size(); ++length) {
            SCOPED_TRACE(c.fileName + " cut at " + std::to_string(length) + " of " + std::to_string(full.size()));
            // The clock stands still between rounds, so a kept file left from the last round would
            // push the next one to a name ending in "-2" and fail the check.
            for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry);
            StoreAllFilled();
            const std::string cut = full.substr(0, length);
            WriteBytes(c.fileName, cut);

            auto store = StartStore();
            ExpectOnlyDamaged(*store, c.fileName, cut);
            // Stops at the first bad length; the helper's own assertion cannot end these loops.
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST_F(StoreDamageTest, ANewerVersionIsKeptAsideWithItsReason) {
    for (const auto& c : RecordCases()) {
        SCOPED_TRACE(c.fileName);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry);
        StoreAllFilled();
        // The version is the first four bytes, lowest byte first. Replacing just those with 2 and
        // keeping the body makes the version the sole reason for the rejection.
        const std::string newer = Hex("02 00 00 00") + FilledBytes(c).substr(4);
        WriteBytes(c.fileName, newer);

        auto store = StartStore();
        ExpectOnlyDamaged(*store, c.fileName, newer);
        EXPECT_EQ(store->DamagedRecords()[0].problem, "version not match : 2>1");
        EXPECT_TRUE(LogContains(c.fileName + " is damaged (version not match : 2>1); kept as " + c.fileName +
                                ".damaged-20240315-103000"));
    }
}

TEST_F(StoreDamageTest, ImpossibleValuesAreDamage) {
    struct Case {
        const char* what;
        std::string fileName;
        std::string bytes;
    };
    // A string is stored behind its length: hex 13 is 19, the number of characters in this date.
    // In the same way 05 stands before "later".
    const std::string now = Hex("13") + "2024-03-15 10:30:00";
    // All of these carry the supported version 1, so the rejection must come from the values
    // behind it. For example, 04 00 00 00 as the opening slot is 4, while the queue has slots 0 to
    // 3. The bytes C0 AF are an overlong form, which UTF-8 forbids.
    const Case cases[] = {
        {"unknown currency", "CurrencyData", Hex("01 00 00 00  01 00 00 00  09 00 00 00 05 00 00 00")},
        {"negative entry count", "CurrencyData", Hex("01 00 00 00  FF FF FF FF")},
        {"date that does not parse", "TimeData", Hex("01 00 00 00  00 00 00 00") + Hex("05") + "later" + now},
        {"impossible date", "TimeData", Hex("01 00 00 00  00 00 00 00") + Hex("13") + "2024-02-30 10:30:00" + now},
        {"opening slot outside the queue", "ChestData",
         Hex("01 00 00 00  04 00 00 00") + now + now + Hex("03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00") +
             Hex("00 00 00 00 00")},
        {"unknown chest kind", "ChestData",
         Hex("01 00 00 00  FF FF FF FF") + now + now + Hex("08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00") +
             Hex("00 00 00 00 00")},
        {"selected car out of range", "CarData", Hex("01 00 00 00  0F 00 00 00  00 00 00 00")},
        {"owned car out of range", "CarData",
         Hex("01 00 00 00  01 00 00 00  01 00 00 00  FF FF FF FF 00 00 00 00 00 00 00 00")},
        {"rank out of range", "RankData", Hex("01 00 00 00  01 00 00 00  1B 00 00 00")},
        {"unknown counter", "StoreStatisticsData", Hex("01 00 00 00  01 00 00 00  12 00 00 00 01 00 00 00")},
        {"string that is not UTF-8", "ChestData",
         Hex("01 00 00 00  FF FF FF FF") + Hex("02 C0 AF") + now + Hex("00 00 00 00 00 00 00 00 00 00 00 00") +
             Hex("00 00 00 00 00 00 00 00 00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry);
        StoreAllFilled();
        WriteBytes(c.fileName, c.bytes);
        auto store = StartStore();
        ExpectOnlyDamaged(*store, c.fileName, c.bytes);
    }
}

TEST_F(StoreDamageTest, SomethingThatIsNotAFileIsKeptAsideToo) {
    StoreAllFilled();
    // The sound file has to go first, as a directory cannot be created under a name already taken.
    std::filesystem::remove(PathOf("ChestData"));
    std::filesystem::create_directory(PathOf("ChestData"));
    WriteBytes("ChestData/inside", "x");

    auto store = StartStore();
    // Checked here step by step because ExpectOnlyDamaged reads the kept entry as a file, and this
    // one is a directory.
    ASSERT_EQ(store->DamagedRecords().size(), 1u);
    EXPECT_EQ(store->DamagedRecords()[0].fileName, "ChestData");
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("ChestData.damaged-20240315-103000")));
    EXPECT_EQ(ReadBytes("ChestData.damaged-20240315-103000/inside"), "x");

    // The defaults are marked by Init, so the record gets a sound file at the end of the frame.
    ASSERT_TRUE(store->AutoSave());
    // Index 2 must stay the ChestData case for this comparison to hold.
    EXPECT_EQ(ReadBytes("ChestData"), DefaultBytes(RecordCases()[2]));
}

TEST_F(StoreDamageTest, TheKeptFileIsNeverWrittenOver) {
    StoreAllFilled();
    // Case 0 has to be CurrencyData, the file the cut bytes are written to below.
    const std::string cut = FilledBytes(RecordCases()[0]).substr(0, 10);
    WriteBytes("CurrencyData", cut);

    auto store = StartStore();
    store->Currency().AddCurrency(CurrencyID::COIN, 5);
    ASSERT_TRUE(store->AutoSave());
    EXPECT_EQ(ReadBytes("CurrencyData.damaged-20240315-103000"), cut);
    // 505 is the default 500 plus the 5 just added, so nothing was taken from the cut file.
    EXPECT_EQ(store->Currency().GetCurrencyValue(CurrencyID::COIN), 505);

    // A second damage within the same second gets a name of its own.
    WriteBytes("CurrencyData", "bad");
    auto again = StartStore();
    ASSERT_EQ(again->DamagedRecords().size(), 1u);
    EXPECT_EQ(again->DamagedRecords()[0].keptAs.filename(), "CurrencyData.damaged-20240315-103000-2");
    EXPECT_EQ(ReadBytes("CurrencyData.damaged-20240315-103000"), cut);
    EXPECT_EQ(ReadBytes("CurrencyData.damaged-20240315-103000-2"), "bad");
}

TEST_F(StoreDamageTest, ThePlayerIsToldOnce) {
    StoreAllFilled();
    WriteBytes("RankData", Hex("01 00"));
    WriteBytes("StoreSignData", Hex("07 00 00 00"));
    auto store = StartStore();

    // Taking the reports also empties the list, which is what keeps a second caller from showing
    // them again.
    const std::vector<DamagedRecord> first = store->TakeDamagedRecords();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].fileName, "RankData");
    EXPECT_EQ(first[1].fileName, "StoreSignData");
    EXPECT_TRUE(store->TakeDamagedRecords().empty());
    EXPECT_TRUE(store->DamagedRecords().empty());
}

TEST_F(StoreDamageTest, AMissingFileIsANewPlayerNotDamage) {
    // A developer's line for each record: below the default level, so a first start is quiet.
    engine::Log::SetMinLevel(engine::LogLevel::Debug);
    auto store = StartStore();
    // The level is shared by the whole process, so it is put back at once; the second start below
    // depends on it too.
    engine::Log::SetMinLevel(engine::LogLevel::Info);
    EXPECT_TRUE(store->DamagedRecords().empty());
    EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "data is null"), 9);
    logLines.clear();
    StartStore();
    EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "data is null"), 0) << "not at the default level";
    // Two starts without AutoSave leave the folder empty: loading alone does not create record
    // files.
    EXPECT_TRUE(FolderEntries().empty());
}

}  // namespace
}  // namespace cargame
