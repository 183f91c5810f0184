/*
 * Pins the exact bytes of the save files. Each test brings records into a known state through
 * their public calls, saves them with AutoSave and compares the file with bytes spelled out by
 * hand. The files start with a four-byte version, and integers take four bytes with the lowest
 * byte first. A failure here means that saves already written would be read differently.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/save/SaveStore.h"
#include "foundation/save/SaveTestSupport.h"

namespace cargame {
namespace {

using testing::Hex;
using testing::TestSettings;

using StoreLayoutTest = testing::SaveFolderTest;

// The files below are the contract with every save already on a player's disk: these bytes are written out
// by hand from the layout, not produced by the code under test.

TEST_F(StoreLayoutTest, NewPlayerCurrencyFile) {
    StoreCurrencyData currencies(TestSettings());
    currencies.Init();
    ASSERT_TRUE(currencies.AutoSave());
    // F4 01 is 1 * 256 + 244 = 500. The ids are 0, 1, 3 and 4: a currency without an entry is left
    // out, not written as zero.
    EXPECT_EQ(ReadBytes("CurrencyData"), Hex("01 00 00 00"                 // version
                                             "04 00 00 00"                 // four entries
                                             "00 00 00 00 F4 01 00 00"     // COIN 500
                                             "01 00 00 00 14 00 00 00"     // GEM 20
                                             "03 00 00 00 3C 00 00 00"     // POWER 60
                                             "04 00 00 00 00 00 00 00"));  // CUP 0
}

TEST_F(StoreLayoutTest, ChestFile) {
    StoreChestData chests(TestSettings());
    chests.Init();
    chests.AddGeneral(ChestID::SILVER);
    chests.AddGeneral(ChestID::GOLD);
    chests.AddGeneral(ChestID::EPIC);
    // Removing GOLD leaves a gap in slot 1 and EPIC stays in slot 2, which is why the expected
    // queue has a zero between them.
    chests.MinusGeneral(1);
    // The clock moves before the opening because SetGeneralOpening stamps the current time:
    // 10:30:00 plus 65 seconds is 10:31:05. The free countdown keeps the time from Init.
    engine::Clock::Advance(65);
    chests.SetGeneralOpening(2);
    for (int i = 0; i < 7; ++i) chests.AddDailyCount();
    // The flag is set although the count is only 7; OpenRacer does not check the count itself.
    chests.OpenRacer();
    ASSERT_TRUE(chests.AutoSave());

    const std::string expected = Hex("01 00 00 00"  // version
                                     "02 00 00 00"  // openingIndex
                                     "13") +        // 19 bytes of generalCountdown
                                 "2024-03-15 10:31:05" +
                                 Hex("13") + "2024-03-15 10:30:00" +                       // freeCountdown
                                 Hex("03 00 00 00  00 00 00 00  05 00 00 00  00 00 00 00"  // SILVER NONE EPIC NONE
                                     "07 00 00 00"                                         // racerCount
                                     "01");                                                // isGotRacer
    EXPECT_EQ(ReadBytes("ChestData"), expected);
}

TEST_F(StoreLayoutTest, CarFile) {
    StoreCarData cars(TestSettings());
    cars.Init();
    cars.AddFragment(CarID::QIJI, 30);
    // Raising the level does not spend fragments, so the file still shows all 30 (hex 1E) next to
    // level 2.
    cars.AddLevel(CarID::QIJI);
    cars.AddLevel(CarID::QIJI);
    cars.SetUsedCarID(CarID::QIJI);
    ASSERT_TRUE(cars.AutoSave());
    EXPECT_EQ(ReadBytes("CarData"), Hex("01 00 00 00"                          // version
                                        "05 00 00 00"                          // usedCarID QIJI
                                        "02 00 00 00"                          // two cars
                                        "01 00 00 00 00 00 00 00 00 00 00 00"  // DIBIAOZUIQIANG, 0 fragments, level 0
                                        "05 00 00 00 1E 00 00 00 02 00 00 00"));  // QIJI, 30 fragments, level 2
}

TEST_F(StoreLayoutTest, TimeFile) {
    StoreTimeData time;
    time.Init();
    time.UpdateLastDay();
    time.SetPowerUpdateTime(TimerDataType::Power, "2024-03-15 10:29:01");
    ASSERT_TRUE(time.AutoSave());
    // 55 4D is hex 4D55, day 19797. The Power time comes next, then the PKPoint time, which still
    // has its value from Init.
    EXPECT_EQ(ReadBytes("TimeData"),
              Hex("01 00 00 00  55 4D 00 00  13") + "2024-03-15 10:29:01" + Hex("13") + "2024-03-15 10:30:00");
}

TEST_F(StoreLayoutTest, SmallRecords) {
    SaveStore store(TestSettings());
    store.InitAll();
    // Collected ranks are stored in the order they were got, so 7 is written ahead of 1.
    store.Rank().Got(RankID::GOLDi);
    store.Rank().Got(RankID::BRONZEi);
    store.Guide().FirstPlay();
    store.Mission().SetMissionGot(1001, true);
    store.Statistics().SetStatisticsValue(StatisticsID::TotalEpicChestCount, -1);
    store.Sign().SetSigned();
    // One call on the store saves the changed records, each to its own file.
    ASSERT_TRUE(store.AutoSave());
    EXPECT_EQ(ReadBytes("RankData"), Hex("01 00 00 00  02 00 00 00  07 00 00 00  01 00 00 00"));
    // Guide flags take one byte each, and FirstPlay sets the middle one.
    EXPECT_EQ(ReadBytes("StoreGuideData"), Hex("01 00 00 00  00 01 00"));
    // E9 03 is 3 * 256 + 233 = 1001, and the mission's flag follows as a single byte.
    EXPECT_EQ(ReadBytes("StoreMissionData"), Hex("01 00 00 00  01 00 00 00  E9 03 00 00 01"));
    // Counters are signed, so -1 is stored as four FF bytes.
    EXPECT_EQ(ReadBytes("StoreStatisticsData"), Hex("01 00 00 00  01 00 00 00  08 00 00 00 FF FF FF FF"));
    // The count is still 0 after signing; the day is added at the next day change.
    EXPECT_EQ(ReadBytes("StoreSignData"), Hex("01 00 00 00  00 00 00 00  01"));
}

}  // namespace
}  // namespace cargame
