/*
 * Checks how GameData starts, saves and restarts. A GameData built by Start() loads what the test
 * folder holds, or takes defaults from the constants row, and keeps changes in memory until
 * AutoSave writes the changed records. Tests that restart therefore call AutoSave first, then move
 * the clock or touch the files, and build a second object on the same folder. The expected values
 * come from the small database of the test support header and from its frozen clock, 2024-03-15
 * 10:30:00. The last tests cover the JSON dump, a very large record and a folder that cannot be
 * written.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/state/GameData.h"
#include "foundation/state/GameDataTestSupport.h"
#include "foundation/items/CommonItemData.h"

namespace cargame {
namespace {

using testing::GameDataFolderTest;
using testing::Hex;
using testing::TestGameDataSettings;
using Json = nlohmann::ordered_json;

class GameDataStartTest : public GameDataFolderTest {};

// The records that a new player's first AutoSave writes. Others get a file only once something
// changes them: StoreGuideData, for example, first appears after FirstPlay.
const std::set<std::string> kFirstStartFiles = {
    "CurrencyData", "TimeData", "ChestData", "CarData", "StoreMissionData", "StoreStatisticsData", "StoreSignData"};

TEST_F(GameDataStartTest, ANewPlayerStartsFromTheConstantsRow) {
    auto data = Start();

    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), 500);
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), 20);
    EXPECT_EQ(data->GetCurrency(CurrencyID::POWER), 60);
    // CUP and MONEY have no starting value in the constants row, so both read 0.
    EXPECT_EQ(data->GetCurrency(CurrencyID::CUP), 0);
    EXPECT_EQ(data->GetCurrency(CurrencyID::MONEY), 0);
    EXPECT_EQ(data->GetUsedCarID(), CarID::DIBIAOZUIQIANG);
    EXPECT_TRUE(data->IsCarOwned(CarID::DIBIAOZUIQIANG));
    EXPECT_FALSE(data->IsCarOwned(CarID::XIEYANG));
    EXPECT_EQ(data->GetCarLevel(CarID::DIBIAOZUIQIANG), 0);
    // -1 means that no queue slot is being opened; 0 is already a valid slot.
    EXPECT_EQ(data->GetGeneralChestOpeningIndex(), -1);
    EXPECT_EQ(data->GetGeneralChestQueue(),
              (StoreChestData::GeneralQueue{ChestID::NONE, ChestID::NONE, ChestID::NONE, ChestID::NONE}));
    // The countdown is held as a point in time, not as a remaining duration.
    EXPECT_EQ(data->GetChestCountdown(ChestID::FREE), testing::TestNow());
    EXPECT_FALSE(data->IsPlayOnce());
    EXPECT_EQ(data->GetSignedCount(), 0);
    EXPECT_FALSE(data->IsSigned());
    EXPECT_EQ(data->GetPowerUpdateTime(TimerDataType::Power), "2024-03-15 10:30:00");
    // Today is stored, so a second look the same day is not a new day.
    EXPECT_FALSE(data->IsNewDay());
    EXPECT_TRUE(data->DamagedRecords().empty());
}

TEST_F(GameDataStartTest, TheConstantsComeFromTheDatabaseWhenNotGivenAndMoreCurrenciesMultiplies) {
    GameDataSettings settings = TestGameDataSettings();
    // With no row in consts the values have to come from settings.db, which holds 500 coins, 20
    // gems and 60 power.
    settings.consts.reset();
    settings.debug.MORE_CURRENCIES = true;
    auto data = Start(settings);
    // The switch multiplies coins and gems by 100 (500 to 50000, 20 to 2000) and leaves power at
    // 60.
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), 50000);
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), 2000);
    EXPECT_EQ(data->GetCurrency(CurrencyID::POWER), 60);
    EXPECT_EQ(data->GetWorldCupMax(), 3);

    // A row given by the bootstrap wins over the database's.
    RemoveAllFiles();
    GameDataSettings given = TestGameDataSettings();
    // Only INITIAL_COIN is set on this row. The database still says 500, so reading 7 shows which
    // source was used.
    given.consts = DBGameConst{};
    given.consts->INITIAL_COIN = 7;
    EXPECT_EQ(Start(given)->GetCurrency(CurrencyID::COIN), 7);
}

TEST_F(GameDataStartTest, NothingIsWrittenUntilTheEndOfTheFrameAndThenOnlyWhatChanged) {
    auto data = Start();
    // Building the object only fills memory; the folder stays empty although the defaults already
    // count as changes.
    EXPECT_TRUE(FolderEntries().empty());

    ASSERT_TRUE(data->AutoSave());
    EXPECT_EQ(FolderEntries(), kFirstStartFiles);
    EXPECT_EQ(ReadBytes("CurrencyData"), Hex("01 00 00 00  04 00 00 00  00 00 00 00 F4 01 00 00"
                                             "01 00 00 00 14 00 00 00  03 00 00 00 3C 00 00 00"
                                             "04 00 00 00 00 00 00 00"));

    // A frame without changes writes nothing.
    RemoveAllFiles();
    // AutoSave also returns true when there is nothing to write. What needs writing is tracked in
    // memory, so files deleted from the folder are not written again until their record changes.
    ASSERT_TRUE(data->AutoSave());
    EXPECT_TRUE(FolderEntries().empty());

    // Changes to two records in one frame write those two, once each.
    data->AddCurrency(CurrencyID::COIN, 5);
    // Coins become 500 + 5 = 505 and gems 20 - 2 = 18. Both belong to one record, so they end up
    // in a single CurrencyData write, with FirstPlay adding the guide record.
    data->ConsumeCurrency(CurrencyID::GEM, 2);
    data->FirstPlay();
    ASSERT_TRUE(data->AutoSave());
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"CurrencyData", "StoreGuideData"}));
    EXPECT_EQ(ReadBytes("CurrencyData"), Hex("01 00 00 00  04 00 00 00  00 00 00 00 F9 01 00 00"
                                             "01 00 00 00 12 00 00 00  03 00 00 00 3C 00 00 00"
                                             "04 00 00 00 00 00 00 00"));
    EXPECT_EQ(ReadBytes("StoreGuideData"), Hex("01 00 00 00  00 01 00"));
}

// Changes currencies, cars, chests, rank, guide, missions, statistics and the sign-in before
// saving, so a value lost in writing or loading shows up as a difference between the two dumps.
TEST_F(GameDataStartTest, ARestartLoadsBackTheSameState) {
    auto first = Start();
    first->AddCurrency(CurrencyID::CUP, 45);
    first->AddCarFragment(CarID::QIJI, 12);
    first->BuyCar(CarID::RAP);
    first->AddCarLevel(CarID::RAP);
    first->AddGeneralChest(ChestID::GOLD);
    first->SetGeneralChestOpenning(0);
    // Despite its name this changes state: it marks the rank as collected and pays its gems, 5 for
    // BRONZEi.
    first->GetRankReward(RankID::BRONZEi);
    first->ControlGuideFinish();
    first->SetMissionGotReward(3, true);
    first->SetMissionGotReward(104, true);
    first->UpdateStatistics(StatisticsID::TotalFinishCount, 9);
    first->SetSigned();
    ASSERT_TRUE(first->AutoSave());

    // Two hours on it is 12:30 of the same day. Crossing midnight here would make the second start
    // clear the daily values, and the dumps would differ.
    engine::Clock::Advance(2 * 3600);
    auto second = Start();
    Json expected = first->ToDumpJson();
    EXPECT_EQ(second->ToDumpJson(), expected);
}

// Four starts on one folder. Each block destroys its GameData before the next one loads, so state
// passes from block to block only through the saved files and the clock.
TEST_F(GameDataStartTest, TheDayRollsOverOnceOnTheFirstStartOfADay) {
    {
        auto data = Start();
        data->UpdateStatistics(StatisticsID::DailyFinishCount, 4);
        data->UpdateStatistics(StatisticsID::DailyRacingCount, 7);
        data->UpdateStatistics(StatisticsID::TotalFinishCount, 4);
        for (int i = 0; i < 10; ++i) data->AddRacerChest();
        // Opening sets the got flag but does not use up the count, which still reads 10 later that
        // day. Both are cleared by the roll-over.
        data->OpenRacerChest();
        data->SetSigned();
        // The test settings treat ids below 100 as daily, so 5 is cleared with the day while 105
        // is kept.
        data->SetMissionGotReward(5, true);    // daily
        data->SetMissionGotReward(105, true);  // growth
        ASSERT_TRUE(data->AutoSave());
    }
    {
        // Later the same day: everything stays.
        engine::Clock::Set(engine::DateTime::FromCivil(2024, 3, 15, 23, 59, 59));
        auto data = Start();
        EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyFinishCount), 4);
        EXPECT_EQ(data->GetDailyRacingCount(), 7);
        EXPECT_TRUE(data->IsGotRacer());
        EXPECT_TRUE(data->IsSigned());
        EXPECT_TRUE(data->IsMissionGotReward(5));

        // The state does not change by itself at midnight: the running game asks CheckNewDay.
        engine::Clock::Set(engine::DateTime::FromCivil(2024, 3, 16, 0, 0, 1));
        // IsNewDay only compares the clock with the stored day and changes nothing, so the sign-in
        // and the racer chests of the old day are still there.
        EXPECT_TRUE(data->IsNewDay());
        EXPECT_TRUE(data->IsSigned());
        EXPECT_EQ(data->GetRacerChestCount(), 10);
        // Saving does not roll the day over or store the new date. The next start, with the clock
        // still at 00:00:01, must therefore find the day change itself.
        ASSERT_TRUE(data->AutoSave());
    }
    {
        // The next day's first start clears the daily state and keeps the rest.
        auto data = Start();
        EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyFinishCount), 0);
        EXPECT_EQ(data->GetDailyRacingCount(), 0);
        EXPECT_EQ(data->GetStatisticsValue(StatisticsID::TotalFinishCount), 4);
        EXPECT_EQ(data->GetRacerChestCount(), 0);
        EXPECT_FALSE(data->IsGotRacer());
        EXPECT_FALSE(data->IsSigned());
        // The count goes up at the roll-over, not in SetSigned: on the day of signing it still
        // reads 0, and the next day it becomes 1 while the flag is cleared.
        EXPECT_EQ(data->GetSignedCount(), 1);
        EXPECT_FALSE(data->IsMissionGotReward(5));
        EXPECT_TRUE(data->IsMissionGotReward(105));
        // The start has stored the new date along with the roll-over, so asking again finds no new
        // day.
        EXPECT_FALSE(data->IsNewDay());
        data->SetSigned();
        // Without a value the statistic goes up by one.
        data->UpdateStatistics(StatisticsID::DailyFinishCount);
        ASSERT_TRUE(data->AutoSave());
    }
    {
        // A second start on that day does not roll over again.
        engine::Clock::Set(engine::DateTime::FromCivil(2024, 3, 16, 18, 0, 0));
        auto data = Start();
        // A second roll-over would clear this flag, raise the signed count to 2 and set the daily
        // finish count back to 0.
        EXPECT_TRUE(data->IsSigned());
        EXPECT_EQ(data->GetSignedCount(), 1);
        EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyFinishCount), 1);
    }
}

// The same roll-over as at a start, but on a live object: CheckNewDay has to clear the daily
// state, raise onNewDay and return true, all once per day.
TEST_F(GameDataStartTest, AGameRunningPastMidnightRollsTheDayOverWhenItChecksAndOnce) {
    // Set before Start, so that the state belongs to the 15th and midnight is one minute away.
    engine::Clock::Set(engine::DateTime::FromCivil(2024, 3, 15, 23, 59, 0));
    auto data = Start();
    // StartedNewDay tells what happened during construction. It is true here although IsNewDay is
    // false right after a first start, because the date has been stored by then.
    EXPECT_TRUE(data->StartedNewDay()) << "a new player's first start";
    data->UpdateStatistics(StatisticsID::DailyFinishCount, 4);
    data->UpdateStatistics(StatisticsID::TotalFinishCount, 4);
    for (int i = 0; i < 10; ++i) data->AddRacerChest();
    data->OpenRacerChest();
    data->SetSigned();
    data->SetMissionGotReward(5, true);
    data->SetMissionGotReward(105, true);
    int raised = 0;
    data->onNewDay.Add([&raised] { ++raised; });

    // On the same day the call returns false and does not raise the event; the count of exactly 1
    // further down depends on that.
    EXPECT_FALSE(data->CheckNewDay()) << "still the same day";
    engine::Clock::Set(engine::DateTime::FromCivil(2024, 3, 16, 0, 0, 1));
    EXPECT_TRUE(data->CheckNewDay());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyFinishCount), 0);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::TotalFinishCount), 4);
    EXPECT_FALSE(data->IsGotRacer());
    EXPECT_FALSE(data->IsSigned());
    EXPECT_EQ(data->GetSignedCount(), 1);
    EXPECT_FALSE(data->IsMissionGotReward(5));
    EXPECT_TRUE(data->IsMissionGotReward(105));

    // One hour later it is 01:00:01 on the 16th, the day that is now stored, so neither the return
    // value nor the event may repeat.
    engine::Clock::Advance(3600);
    EXPECT_FALSE(data->CheckNewDay()) << "one roll-over a day";
    EXPECT_EQ(raised, 1);
    ASSERT_TRUE(data->AutoSave());

    // A restart later that day finds the roll-over done.
    auto restarted = Start();
    // The 16th was saved together with the cleared state, so this start only loads. Another
    // roll-over would make StartedNewDay true.
    EXPECT_FALSE(restarted->StartedNewDay());
    EXPECT_EQ(restarted->GetSignedCount(), 1);
    EXPECT_FALSE(restarted->IsSigned());
}

TEST_F(GameDataStartTest, ClearStorageIgnoresTheFilesAndOverwritesThemWithTheDefaults) {
    {
        auto data = Start();
        // 500 + 1000 = 1500 coins go to disk, so a start that still read the file could not show
        // 500.
        data->AddCurrency(CurrencyID::COIN, 1000);
        data->AddCarToList(CarID::YALUJI);
        ASSERT_TRUE(data->AutoSave());
    }
    GameDataSettings settings = TestGameDataSettings();
    settings.debug.CLEAR_STORAGE = true;
    auto data = Start(settings);
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), 500);
    EXPECT_FALSE(data->IsCarOwned(CarID::YALUJI));
    // Until the end of the first frame the old files are still there.
    EXPECT_NE(ReadBytes("CurrencyData"), data->Store().StoreDataList()[0]->Serialize());

    ASSERT_TRUE(data->AutoSave());
    for (const StoreData* record : data->Store().StoreDataList()) {
        // Only these records are written by a first start, so only they are sure to have a file to
        // compare with.
        if (kFirstStartFiles.count(record->FileName())) {
            EXPECT_EQ(ReadBytes(record->FileName()), record->Serialize()) << record->FileName();
        }
    }
    // Started without the switch, so the 500 coins can only come from what the cleared start saved
    // or from fresh defaults, not from the old 1500.
    EXPECT_EQ(Start()->GetCurrency(CurrencyID::COIN), 500);
}

// Damage is handled per record: the broken CarData falls back to the default car, while the
// currencies saved beside it load as usual, 20 + 80 = 100 gems.
TEST_F(GameDataStartTest, ADamagedRecordStartsFromTheDefaultsAndIsReportedOnce) {
    {
        auto data = Start();
        data->AddCurrency(CurrencyID::GEM, 80);
        data->AddCarToList(CarID::YALUJI);
        ASSERT_TRUE(data->AutoSave());
    }
    // CarData cut short in the middle of its first car entry.
    WriteBytes("CarData", Hex("01 00 00 00  01 00 00 00  01 00 00 00  01 00"));

    auto data = Start();
    ASSERT_EQ(data->DamagedRecords().size(), 1u);
    EXPECT_EQ(data->DamagedRecords()[0].fileName, "CarData");
    EXPECT_FALSE(data->DamagedRecords()[0].keptAs.empty());
    // keptAs must name something that exists on disk once the start is over, not just a path in
    // the report.
    EXPECT_TRUE(std::filesystem::exists(data->DamagedRecords()[0].keptAs));
    // That record starts over; the others load.
    EXPECT_FALSE(data->IsCarOwned(CarID::YALUJI));
    EXPECT_TRUE(data->IsCarOwned(CarID::DIBIAOZUIQIANG));
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), 100);

    // Taking the list also empties it, so the same damage cannot be reported twice. DamagedRecords
    // only looks and leaves the list as it is.
    const std::vector<DamagedRecord> told = data->TakeDamagedRecords();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].fileName, "CarData");
    EXPECT_TRUE(data->TakeDamagedRecords().empty());
    EXPECT_TRUE(data->DamagedRecords().empty());
}

TEST_F(GameDataStartTest, TheDumpOfANewPlayer) {
    auto data = Start();
    // Missions and statistics stay empty objects because entries appear only once something sets
    // them. MONEY is not listed either, although GetCurrency answers 0 for it.
    const Json expected = Json::parse(R"({
        "currencies": {"COIN": 500, "GEM": 20, "POWER": 60, "CUP": 0},
        "cars": {"used": "DIBIAOZUIQIANG", "owned": {"DIBIAOZUIQIANG": {"level": 0, "fragments": 0}}},
        "chests": {"openingIndex": -1, "queue": ["NONE", "NONE", "NONE", "NONE"], "racerCount": 0,
                   "isGotRacer": false, "freeCountdown": "2024-03-15 10:30:00",
                   "generalCountdown": "2024-03-15 10:30:00"},
        "rank": {"current": "BRONZEi", "collected": []},
        "guide": {"isControlFinished": false, "isPlayOnce": false, "isChestQuickOpenOnce": false},
        "missions": {},
        "statistics": {},
        "sign": {"signedCount": 0, "signed": false},
        "time": {"lastDay": 19797, "powerUpdateTime": "2024-03-15 10:30:00"}
    })");
    // Compared as text too, so the key order is the documented one.
    EXPECT_EQ(data->ToDumpJson(), expected);
    EXPECT_EQ(data->ToDumpJson().dump(), expected.dump());
}

TEST_F(GameDataStartTest, TheDumpOfAPlayerWhoHasPlayed) {
    auto data = Start();
    data->AddCurrency(CurrencyID::CUP, 40);
    // Fragments for a car that is not in the list add it at level 0, which is why QIJI appears
    // under owned with 3 fragments.
    data->AddCommonItem(CommonItemData(ItemType::CarFragment, "QIJI", ItemQualityID::GREEN, 3));
    // Adds RAP and makes it the used car. No currency is taken here: the dump still shows 500
    // coins.
    data->BuyCar(CarID::RAP);
    data->AddGeneralChest(ChestID::SILVER);
    data->AddGeneralChest(ChestID::EPIC);
    // Moves the clock to 10:31, so that the general countdown stamped by the next call can be told
    // apart from the free one at 10:30.
    engine::Clock::Advance(60);
    data->SetGeneralChestOpenning(1);
    data->AddRacerChest();
    // The ladder asks 40 cups for BRONZEii and pays 10 gems, so 20 becomes 30. BRONZEi is not
    // collected along with it.
    data->GetRankReward(RankID::BRONZEii);
    data->FirstQuickOpenChest();
    data->SetMissionGotReward(7, true);
    // A mission set to false still gets an entry. It comes after 7 in the dump because missions
    // keep the order in which they were added, not the order of their ids.
    data->SetMissionGotReward(2, false);
    data->AddStatistics(StatisticsID::DailyCupCount, 40);
    data->UpdateStatistics(StatisticsID::TotalFinishCount);
    data->SetSigned();

    const Json expected = Json::parse(R"({
        "currencies": {"COIN": 500, "GEM": 30, "POWER": 60, "CUP": 40},
        "cars": {"used": "RAP", "owned": {"DIBIAOZUIQIANG": {"level": 0, "fragments": 0},
                                          "QIJI": {"level": 0, "fragments": 3},
                                          "RAP": {"level": 0, "fragments": 0}}},
        "chests": {"openingIndex": 1, "queue": ["SILVER", "EPIC", "NONE", "NONE"], "racerCount": 1,
                   "isGotRacer": false, "freeCountdown": "2024-03-15 10:30:00",
                   "generalCountdown": "2024-03-15 10:31:00"},
        "rank": {"current": "BRONZEii", "collected": ["BRONZEii"]},
        "guide": {"isControlFinished": false, "isPlayOnce": false, "isChestQuickOpenOnce": true},
        "missions": {"7": true, "2": false},
        "statistics": {"DailyCupCount": 40, "TotalFinishCount": 1},
        "sign": {"signedCount": 0, "signed": true},
        "time": {"lastDay": 19797, "powerUpdateTime": "2024-03-15 10:30:00"}
    })");
    EXPECT_EQ(data->ToDumpJson().dump(), expected.dump());

    // Nothing was saved above, so this start is a new player with 0 cups. GOLDii is not even on
    // the short test ladder; the debug switch alone decides the rank shown.
    GameDataSettings settings = TestGameDataSettings();
    settings.debug.RANK_TEST = true;
    settings.debug.testRank = RankID::GOLDii;
    EXPECT_EQ(Start(settings)->ToDumpJson()["rank"]["current"], "GOLDii");
}

// Far more mission entries than the game has: every one is loaded and dumped, in the stored order.
TEST_F(GameDataStartTest, ManyStoredMissionsLoadAndDumpInOrder) {
    // Large enough to make quadratic work noticeable: ordered_json looks keys up one by one, so
    // adding 200000 entries through such lookups would cost about 20 billion comparisons.
    constexpr int kMissions = 200000;
    std::string bytes = Hex("01 00 00 00");
    // Appends four bytes, lowest first, whatever the byte order of the machine: 200000 is
    // 0x00030D40 and becomes 40 0D 03 00.
    const auto appendInt = [&bytes](int32_t v) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((static_cast<uint32_t>(v) >> shift) & 0xFF));
    };
    appendInt(kMissions);
    for (int i = 0; i < kMissions; ++i) {
        appendInt(kMissions - i);  // stored from the highest id down
        // Every third entry is true, counted from the highest id: i = 0 gives 200000 true, i = 1
        // gives 199999 false and i = 3 gives 199997 true. The checks below use these three.
        bytes.push_back(static_cast<char>(i % 3 == 0));
    }
    WriteBytes("StoreMissionData", bytes);

    auto data = Start();
    EXPECT_TRUE(data->DamagedRecords().empty());
    EXPECT_TRUE(data->IsMissionGotReward(kMissions));
    EXPECT_FALSE(data->IsMissionGotReward(kMissions - 1));
    const nlohmann::ordered_json dump = data->ToDumpJson();
    const auto& missions = dump["missions"];
    ASSERT_EQ(missions.size(), static_cast<size_t>(kMissions));
    // The first key is the highest id and the last is 1, so a container that sorts its keys on the
    // way would fail here.
    EXPECT_EQ(missions.begin().key(), std::to_string(kMissions));
    EXPECT_EQ((--missions.end()).key(), "1");
    EXPECT_EQ(missions[std::to_string(kMissions - 3)], true);
}

// A folder that cannot be written: the player state says so once and once more when saving works again, and the
// race's reward reaches the disk then.
TEST_F(GameDataStartTest, AFullFolderIsToldOnceAndTheRewardWaitsInMemory) {
    auto data = Start();
    ASSERT_TRUE(data->AutoSave());
    std::vector<std::string> told;
    data->onSaveFailed.Add([&] { told.push_back("failed"); });
    data->onSaveResumed.Add([&] { told.push_back("resumed"); });

    // With the folder moved away and a plain file in its place, no path below it can be opened.
    // This makes writing fail without relying on permissions or a full disk.
    const std::filesystem::path away = folder.string() + "-away";
    std::filesystem::rename(folder, away);
    std::ofstream(folder) << "in the way";
    // Three failing frames, each with new changes, must give one "failed" and not three. The
    // changes stay pending: 3 times 100 coins and 3 finishes.
    for (int frame = 0; frame < 3; ++frame) {
        data->AddCurrency(CurrencyID::COIN, 100);
        data->UpdateStatistics(StatisticsID::TotalFinishCount);
        EXPECT_FALSE(data->AutoSave());
    }
    EXPECT_EQ(told, (std::vector<std::string>{"failed"}));

    std::filesystem::remove(folder);
    std::filesystem::rename(away, folder);
    // Nothing has changed since the last failure, so this call succeeds by writing what the failed
    // ones left pending, and it raises the resumed event.
    EXPECT_TRUE(data->AutoSave());
    EXPECT_EQ(told, (std::vector<std::string>{"failed", "resumed"}));
    // Drops the state in memory, so the 500 + 300 = 800 coins below can only have come from disk.
    data.reset();
    auto again = Start();
    EXPECT_EQ(again->GetCurrency(CurrencyID::COIN), 800);
    EXPECT_EQ(again->GetStatisticsValue(StatisticsID::TotalFinishCount), 3);
}

}  // namespace
}  // namespace cargame
