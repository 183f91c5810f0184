/*
 * Checks that save records survive a trip through the disk, including files whose tail, version
 * number or entry order differs from what Save writes. The loops walk RecordCases(), where a case
 * can make a record, fill it and name its file, so one body serves several record types. A record
 * gets its defaults from Init, is then filled or loaded, and Serialize gives the bytes to compare
 * with the file. One test uses two SaveStore objects instead, where the second learns the first
 * one's values through the save folder.
 */
#include <gtest/gtest.h>

#include "foundation/save/SaveStore.h"
#include "foundation/save/SaveTestSupport.h"

namespace cargame {
namespace {

using testing::DefaultBytes;
using testing::FilledBytes;
using testing::Hex;
using testing::RecordCases;

using StoreRoundTripTest = testing::SaveFolderTest;

TEST_F(StoreRoundTripTest, EveryRecordReadsBackWhatItWrote) {
    for (const auto& c : RecordCases()) {
        SCOPED_TRACE(c.fileName);
        auto written = c.make();
        written->Init();
        c.fill(*written);
        // If the filled record equalled the defaults, a Load that read nothing would still pass
        // the comparison below, because the second record is also set to its defaults first.
        ASSERT_NE(written->Serialize(), DefaultBytes(c)) << "the case must differ from a new player";
        ASSERT_TRUE(written->Save());
        EXPECT_EQ(ReadBytes(c.fileName), written->Serialize());

        auto read = c.make();
        read->Init();
        ASSERT_EQ(read->Load().result, LoadResult::Loaded);
        EXPECT_EQ(read->Serialize(), written->Serialize());
    }
}

TEST_F(StoreRoundTripTest, LoadedValuesAreTheOnesThatWereSet) {
    SaveStore before(testing::TestSettings());
    before.InitAll();
    // Case i must belong to record i: the pairing goes by position in the two lists, not by file
    // name, so a change of order in one has to be made in the other.
    for (size_t i = 0; i < RecordCases().size(); ++i) RecordCases()[i].fill(*before.StoreDataList()[i]);
    // AutoSave passes over records that are not marked, so the marks are set here and do not
    // depend on what a fill does.
    for (StoreData* record : before.StoreDataList()) record->SetDirty();
    ASSERT_TRUE(before.AutoSave());

    SaveStore after(testing::TestSettings());
    after.InitAll();
    after.LoadAll();
    EXPECT_TRUE(after.DamagedRecords().empty());
    EXPECT_EQ(after.Currency().GetCurrencyValue(CurrencyID::COIN), 123456);
    // The record keeps a negative amount as it is. The limit at zero is applied further up, by
    // GameData.
    EXPECT_EQ(after.Currency().GetCurrencyValue(CurrencyID::GEM), -7);
    EXPECT_EQ(after.Currency().GetCurrencyValue(CurrencyID::POWER), 75);
    EXPECT_EQ(after.Time().GetLastDay(), 19797);
    EXPECT_EQ(after.Time().GetPowerUpdateTime(TimerDataType::Power), "2024-03-14 08:00:05");
    EXPECT_EQ(after.Time().GetPowerUpdateTime(TimerDataType::PKPoint), "");
    EXPECT_EQ(after.Chest().GetOpeningChestID(), ChestID::GOLD);
    EXPECT_EQ(after.Chest().GetCountdown(ChestID::FREE), engine::DateTime::FromCivil(2024, 3, 14, 23, 59, 59));
    EXPECT_EQ(after.Chest().GetRacerCount(), 4);
    EXPECT_TRUE(after.Chest().IsGotRacer());
    EXPECT_EQ(after.Car().GetUsedCarID(), CarID::QIJI);
    EXPECT_EQ(after.Car().GetLevel(CarID::QIJI), 2);
    EXPECT_EQ(after.Car().GetFragmentCount(CarID::QIJI), 30);
    EXPECT_EQ(after.Car().GetLevel(CarID::DIBIAOZUIQIANG), 1);
    EXPECT_TRUE(after.Car().isOwned(CarID::YALUJI));
    EXPECT_TRUE(after.Rank().IsGot(RankID::SILVERi));
    EXPECT_FALSE(after.Rank().IsGot(RankID::BRONZEi));
    EXPECT_TRUE(after.Guide().IsControlFinished());
    EXPECT_FALSE(after.Guide().IsPlayOnce());
    EXPECT_TRUE(after.Mission().IsMissionGot(101));
    EXPECT_FALSE(after.Mission().IsMissionGot(7));
    // Mission 7 is stored with the value false. IsMissionGot returns false either way, so it takes
    // Contains to show that the entry itself came back.
    EXPECT_TRUE(after.Mission().Entries().Contains(7));
    EXPECT_EQ(after.Statistics().GetStatisticsValue(StatisticsID::TotalFinishCount), 42);
    EXPECT_EQ(after.Sign().GetSignedCount(), 1);
    EXPECT_TRUE(after.Sign().IsSigned());
}

TEST_F(StoreRoundTripTest, BytesAfterTheLastFieldAreIgnored) {
    for (const auto& c : RecordCases()) {
        SCOPED_TRACE(c.fileName);
        const std::string exact = FilledBytes(c);
        // The tail must neither make the file count as damaged nor be read as further entries.
        WriteBytes(c.fileName, exact + Hex("05 00 00 00 DE AD BE EF 00 11"));
        auto read = c.make();
        read->Init();
        ASSERT_EQ(read->Load().result, LoadResult::Loaded);
        EXPECT_EQ(read->Serialize(), exact);
        // Saving writes the exact layout again: the leftover tail goes.
        ASSERT_TRUE(read->Save());
        EXPECT_EQ(ReadBytes(c.fileName), exact);
    }
}

TEST_F(StoreRoundTripTest, OlderVersionNumbersAreAccepted) {
    for (const int version : {0, -3}) {
        for (const auto& c : RecordCases()) {
            SCOPED_TRACE(c.fileName + " version " + std::to_string(version));
            std::string bytes = FilledBytes(c);
            const auto v = static_cast<uint32_t>(version);
            // Replaces the first four bytes, the version, low byte first. Going through uint32_t
            // gives -3 the bit pattern FFFFFFFD, which is stored as FD FF FF FF.
            for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
            WriteBytes(c.fileName, bytes);
            auto read = c.make();
            read->Init();
            ASSERT_EQ(read->Load().result, LoadResult::Loaded);
            // FilledBytes gives the bytes without the patched version, so equality also shows that
            // the old number is not carried into the next save.
            EXPECT_EQ(read->Serialize(), FilledBytes(c));
        }
    }
}

TEST_F(StoreRoundTripTest, MapsKeepTheirOrderAndAcceptAnyOrder) {
    // Statistics in an order no one would choose; they are written back in the order they were read.
    WriteBytes("StoreStatisticsData", Hex("01 00 00 00  03 00 00 00  11 00 00 00 02 00 00 00  05 00 00 00 09 00 00 00"
                                          "  00 00 00 00 01 00 00 00"));
    StoreStatisticsData statistics;
    statistics.Init();
    ASSERT_EQ(statistics.Load().result, LoadResult::Loaded);
    std::vector<StatisticsID> order;
    // Walks the entries in the order the record holds them; a map sorted by id would fail the
    // comparison below.
    for (const auto& [id, value] : statistics.Entries()) order.push_back(id);
    EXPECT_EQ(order, (std::vector<StatisticsID>{StatisticsID::DailyRacingCount, StatisticsID::TotalFinishCount,
                                                StatisticsID::DailyFinishCount}));
    EXPECT_EQ(statistics.Serialize(), ReadBytes("StoreStatisticsData"));

    // A key stored twice keeps its first place and its last value.
    WriteBytes("StoreMissionData", Hex("01 00 00 00  03 00 00 00  05 00 00 00 01  06 00 00 00 01  05 00 00 00 00"));
    StoreMissionData missions;
    missions.Init();
    ASSERT_EQ(missions.Load().result, LoadResult::Loaded);
    ASSERT_EQ(missions.Entries().Size(), 2u);
    EXPECT_EQ(missions.Entries().begin()->first, 5);
    EXPECT_FALSE(missions.IsMissionGot(5));
    EXPECT_TRUE(missions.IsMissionGot(6));
}

}  // namespace
}  // namespace cargame
