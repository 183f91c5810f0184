// The car catalogue: lookups, unlocking by rank, ownership and the selected car, the level percentage and the
// attributes it interpolates, and the level statistics.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "foundation/strings/StrData.h"
#include "tests/progression/cars/GarageTestSupport.h"

namespace cargame::testing {
namespace {

// Adds nothing to GarageTest, but GoogleTest wants one fixture class per suite, so the subclass
// gives these tests a suite of their own. Start has to run before cars, data or db is used, and
// calling it again in the same test begins afresh with the given tables.
class CarDataTest : public GarageTest {};

// ---- catalogue

TEST_F(CarDataTest, CatalogueKeepsTheGarageOrder) {
    Start();
    ASSERT_EQ(cars->GetCarCount(), 15);
    EXPECT_EQ(cars->GetCarIDByIndex(0), CarID::XIEYANG);
    EXPECT_EQ(cars->GetCarIDByIndex(1), CarID::DIBIAOZUIQIANG);
    EXPECT_EQ(cars->GetCarIDByIndex(14), CarID::YALUJI);
    for (int i = 0; i < cars->GetCarCount(); ++i) {
        const CarID id = cars->GetCarIDByIndex(i);
        // Index and ID have to convert both ways without loss, and the icon and template must come
        // from the row at that same index.
        EXPECT_EQ(cars->GetCarIndexByID(id), i);
        EXPECT_EQ(cars->GetCarByID(id).id, id);
        EXPECT_EQ(cars->GetIcon(id), db->DBCars[static_cast<size_t>(i)].icon);
        EXPECT_EQ(cars->GetTemplateName(id), db->DBCars[static_cast<size_t>(i)].templateName);
    }
    // With 15 cars the valid indexes are 0 to 14, so 15 is the first one past the end.
    EXPECT_THROW(cars->GetCarIDByIndex(15), std::out_of_range);
    EXPECT_THROW(cars->GetCarIDByIndex(-1), std::out_of_range);
}

TEST_F(CarDataTest, CarMissingFromTheCatalogue) {
    Start(SmallDB());
    EXPECT_EQ(cars->GetCarCount(), 3);
    EXPECT_EQ(cars->GetCarIndexByID(CarID::ZHUIBU), 2);
    // A missing car gives index 0, which is also the index of the first car. The result alone
    // therefore does not prove that a car is in the catalogue.
    EXPECT_EQ(cars->GetCarIndexByID(CarID::YALUJI), 0);
    EXPECT_THROW(cars->GetCarByID(CarID::YALUJI), engine::ContentError);
    // Unlike GetCarByID, the unlock check answers false for a missing car instead of throwing.
    EXPECT_FALSE(cars->IsUnlocked(CarID::YALUJI));
}

TEST_F(CarDataTest, NamesComeFromTheStringTable) {
    Start();
    // The string table must be loaded before a name is asked for, as the rows hold an index into
    // it and not the text.
    StrData::init(*db);
    const DBCar& rocket = cars->GetCarByID(CarID::HUOJIAN);
    EXPECT_EQ(cars->GetCarName(CarID::HUOJIAN), db->strTable[static_cast<size_t>(rocket.name)]);
    EXPECT_FALSE(cars->GetCarName(CarID::HUOJIAN).empty());
    EXPECT_EQ(cars->GetAttributeName(CarAttributeID::SPEED),
              db->strTable[static_cast<size_t>(db->DBCarAttributes[2].name)]);
    // COUNT marks the end of the attributes and has no row, so its name is empty.
    EXPECT_EQ(cars->GetAttributeName(CarAttributeID::COUNT), "");
}

// ---- unlocking by rank

TEST_F(CarDataTest, EachCarUnlocksExactlyAtItsRankThreshold) {
    Start();
    for (const DBCar& car : db->DBCars) {
        // A car open from the first rank has no threshold to stand one cup below, so it is checked
        // at 0 cups and the rest of the loop is skipped.
        if (car.useRank <= RankID::BRONZEi) {
            SetCups(0);
            EXPECT_TRUE(cars->IsUnlocked(car.id)) << engine::EnumToName(car.id);
            continue;
        }
        // For a SILVERi car, whose threshold is 180 cups, this tries 179 and then 180.
        SetCups(Cups(car.useRank) - 1);
        EXPECT_FALSE(cars->IsUnlocked(car.id)) << engine::EnumToName(car.id) << " one cup short";
        SetCups(Cups(car.useRank));
        EXPECT_TRUE(cars->IsUnlocked(car.id)) << engine::EnumToName(car.id) << " at its threshold";
    }
}

TEST_F(CarDataTest, UnlockedListGrowsWithTheRankInGarageOrder) {
    Start();
    struct Case {
        int cups;
        std::vector<CarID> unlocked;
    };
    // The pair 39 and 40 brackets the BRONZEii threshold. XIEYANG opens later than DIBIAOZUIQIANG
    // yet is listed before it, because the list follows catalogue order and not the order of
    // unlocking.
    const std::vector<Case> cases = {
        {0, {CarID::DIBIAOZUIQIANG}},
        {39, {CarID::DIBIAOZUIQIANG}},
        {40, {CarID::XIEYANG, CarID::DIBIAOZUIQIANG}},                  // BRONZEii: Sunset
        {180, {CarID::XIEYANG, CarID::DIBIAOZUIQIANG, CarID::ZHUIBU}},  // SILVERi: Pursuit
    };
    for (const Case& c : cases) {
        SetCups(c.cups);
        EXPECT_EQ(cars->GetUnlockCarIDList(), c.unlocked) << c.cups << " cups";
    }
    SetCups(Cups(RankID::LEGENDARYv));
    EXPECT_EQ(cars->GetUnlockCarIDList().size(), 15u);
}

TEST_F(CarDataTest, UnlockCarsSwitchOpensAndOwnsEveryCar) {
    // No cups are set in this test, so YALUJI, which a new player neither owns nor has unlocked,
    // can only be opened by the switch.
    DebugSwitches switches;
    switches.UNLOCK_CARS = true;
    Start(ShippedDB(), switches);
    EXPECT_EQ(cars->GetUnlockCarIDList().size(), 15u);
    EXPECT_TRUE(cars->IsUnlocked(CarID::YALUJI));
    EXPECT_TRUE(data->IsCarOwned(CarID::YALUJI));
}

// ---- ownership and the selected car

TEST_F(CarDataTest, NewPlayerOwnsAndDrivesTheStarterCar) {
    Start();
    EXPECT_EQ(data->GetUsedCarID(), CarID::DIBIAOZUIQIANG);
    for (const DBCar& car : db->DBCars)
        EXPECT_EQ(data->IsCarOwned(car.id), car.id == CarID::DIBIAOZUIQIANG) << engine::EnumToName(car.id);
    EXPECT_TRUE(cars->IsUnlocked(CarID::DIBIAOZUIQIANG));
}

TEST_F(CarDataTest, FragmentsOwnACarThatStaysLockedUntilItsRank) {
    Start();
    // Receiving fragments is enough to own a car. Unlocking is a separate condition that depends
    // on the rank alone.
    data->AddCarFragment(CarID::ZHUIBU, 2);
    EXPECT_TRUE(data->IsCarOwned(CarID::ZHUIBU));
    EXPECT_FALSE(cars->IsUnlocked(CarID::ZHUIBU));
    SetCups(Cups(RankID::SILVERi));
    EXPECT_TRUE(cars->IsUnlocked(CarID::ZHUIBU));
    data->SetUsedCarID(CarID::ZHUIBU);
    EXPECT_TRUE(data->IsCarUsed(CarID::ZHUIBU));
    EXPECT_FALSE(data->IsCarUsed(CarID::DIBIAOZUIQIANG));
    // The selected car and the fragment count have to survive a restart, so they are read back
    // from the save.
    Restart();
    EXPECT_EQ(data->GetUsedCarID(), CarID::ZHUIBU);
    EXPECT_EQ(data->GetCarFragmentCount(CarID::ZHUIBU), 2);
}

// ---- level percentage and attributes

TEST_F(CarDataTest, LevelPercentageMovesInWholePercentRoundedDown) {
    // The quotient is cut to whole hundredths, not rounded. It is also not capped: level 15 of 10
    // gives 1.5.
    struct Case {
        int level;
        float expected;
    };
    // LEVEL_MAX 10: 7 / 10 in single precision is just below 0.7, so it shows 69 %.
    const std::vector<Case> cases = {{0, 0.0f}, {1, 0.1f}, {3, 0.3f}, {7, 0.69f}, {10, 1.0f}, {15, 1.5f}};
    for (const Case& c : cases) {
        Start(SmallDB(10, 30));  // a new player each time: nothing was saved
        RaiseLevel(CarID::DIBIAOZUIQIANG, c.level);
        ASSERT_EQ(data->GetCarLevel(CarID::DIBIAOZUIQIANG), c.level);
        EXPECT_FLOAT_EQ(cars->GetLevelPercentage(CarID::DIBIAOZUIQIANG), c.expected) << "level " << c.level;
    }
}

TEST_F(CarDataTest, ShippedLevelsSpanTheWholeRange) {
    Start();
    const CarID car = CarID::DIBIAOZUIQIANG;
    EXPECT_FLOAT_EQ(cars->GetLevelPercentage(car), 0.0f);
    // RaiseLevel adds to the current level, so 1 and then 18 more reach 19. One level is 1 / 19 =
    // 5.26 %, cut to 5 %.
    RaiseLevel(car, 1);
    EXPECT_FLOAT_EQ(cars->GetLevelPercentage(car), 0.05f);  // 1 / 19
    RaiseLevel(car, 18);
    EXPECT_FLOAT_EQ(cars->GetLevelPercentage(car), 1.0f);  // LEVEL_MAX 19
    // A car without an entry counts as level 0.
    EXPECT_FLOAT_EQ(cars->GetLevelPercentage(CarID::YALUJI), 0.0f);
}

TEST_F(CarDataTest, AttributesFollowTheLevel) {
    Start();
    const CarID car = CarID::DIBIAOZUIQIANG;
    const DBCar& row = cars->GetCarByID(car);
    EXPECT_EQ(cars->GetAttributeCount(), 5);
    // At level 0 the percentage is 0, so each attribute stands at its minimum.
    EXPECT_FLOAT_EQ(cars->GetAttributeValue(car, CarAttributeID::POWER), static_cast<float>(row.powerMin));
    EXPECT_FLOAT_EQ(cars->GetAttributeValue(car, CarAttributeID::WEIGHT), static_cast<float>(row.weightMin));

    RaiseLevel(car, 7);  // 7 / 19 → 36 %
    ASSERT_FLOAT_EQ(cars->GetLevelPercentage(car), 0.36f);
    // Repeats the expected arithmetic: 0.36f is widened to double, multiplied by the range, and
    // the sum is cut to an int. The same steps hold when max is below min.
    const auto at36 = [](int min, int max) {
        return static_cast<float>(static_cast<int>(min + static_cast<double>(0.36f) * (max - min)));
    };
    // The power range is 160 wide, so 0.36 of it is 57.6, and 257.6 is cut to 257.
    EXPECT_FLOAT_EQ(cars->GetAttributeValue(car, CarAttributeID::POWER), 257.0f);  // 200 + 57.6
    EXPECT_FLOAT_EQ(cars->GetAttributeValue(car, CarAttributeID::SPEED), at36(row.speedMin, row.speedMax));
    EXPECT_FLOAT_EQ(cars->GetAttributeValue(car, CarAttributeID::NITRO), at36(row.nitroMin, row.nitroMax));
    EXPECT_FLOAT_EQ(cars->GetAttributeValue(car, CarAttributeID::HANDLING), at36(row.handlingMin, row.handlingMax));
    EXPECT_FLOAT_EQ(cars->GetAttributeValue(car, CarAttributeID::WEIGHT), at36(row.weightMin, row.weightMax));
    EXPECT_FLOAT_EQ(cars->GetAttributeValue(car, CarAttributeID::COUNT), 0.0f);
    // A value outside the enumeration is treated like COUNT and gives 0 instead of failing.
    EXPECT_FLOAT_EQ(cars->GetAttributeValue(car, static_cast<CarAttributeID>(9)), 0.0f);

    RaiseLevel(car, 12);  // stored 19: the top of the range
    EXPECT_FLOAT_EQ(cars->GetAttributeValue(car, CarAttributeID::POWER), static_cast<float>(row.powerMax));
    EXPECT_FLOAT_EQ(cars->GetAttributeValue(car, CarAttributeID::WEIGHT), static_cast<float>(row.weightMax));
    EXPECT_FLOAT_EQ(cars->GetAttributeValue(car, CarAttributeID::HANDLING), static_cast<float>(row.handlingMax));
}

TEST_F(CarDataTest, AttributeBars) {
    Start();
    // The bar length belongs to the attribute and not to a car, so different cars can be compared
    // on one scale.
    EXPECT_FLOAT_EQ(cars->GetAttributeMax(CarAttributeID::POWER), 1200.0f);
    EXPECT_FLOAT_EQ(cars->GetAttributeMax(CarAttributeID::WEIGHT), 2200.0f);
    EXPECT_FLOAT_EQ(cars->GetAttributeMax(CarAttributeID::COUNT), 1.0f);
    // A table without attribute rows (or with a bar of zero) draws against 1, never divides by zero.
    auto small = SmallDB();
    DBCarAttribute zero;
    zero.id = CarAttributeID::SPEED;
    zero.max = 0;
    // Leaves SPEED with a bar of 0 and POWER with no row, which are the two ways to reach the
    // fallback of 1.
    small->DBCarAttributes = {zero};
    Start(small);
    EXPECT_FLOAT_EQ(cars->GetAttributeMax(CarAttributeID::POWER), 1.0f);
    EXPECT_FLOAT_EQ(cars->GetAttributeMax(CarAttributeID::SPEED), 1.0f);
}

// Needs no fixture, since both functions are static and work without tables or a player. From 10
// to 20 at 0.25 the value 12.5 becomes 12. At -0.005 the value -0.5 becomes 0, where rounding down
// would give -1. The position is not clamped either: -0.5 on the range 0 to 100 gives -50.
TEST(CarDataInterpolation, TruncatesTowardZero) {
    struct Case {
        int min;
        int max;
        float t;
        int expected;
    };
    // 0.36f lies just above 0.36, so the falling range lands just below 1428.
    const std::vector<Case> cases = {
        {0, 100, 0.999f, 99}, {0, 100, 1.0f, 100}, {0, 100, -0.5f, -50}, {0, 100, -0.005f, 0},
        {10, 20, 0.25f, 12},  {100, 50, 0.5f, 75}, {100, 51, 0.5f, 75},  {1500, 1300, 0.36f, 1427},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CarData::GetInterpolatedValue(CarData::GetInterval(c.min, c.max), c.t), c.expected)
            << "(" << c.min << ", " << c.max << ") at " << c.t;
    }
}

// ---- statistics

TEST_F(CarDataTest, LevelStatisticsCountCarsAtEachMilestone) {
    DebugSwitches switches;
    // Makes the player own the cars whose levels are raised below.
    switches.UNLOCK_CARS = true;
    Start(ShippedDB(), switches);
    // The shown level is the stored level plus one, so a stored 4 just reaches the milestone of 5.
    RaiseLevel(CarID::XIEYANG, 4);  // shown 5
    RaiseLevel(CarID::ZHUIBU, 9);   // shown 10
    RaiseLevel(CarID::QIJI, 14);    // shown 15
    RaiseLevel(CarID::YALUJI, 19);  // shown 20
    RaiseLevel(CarID::BENMA, 3);    // shown 4: counts nowhere
    cars->UpdateCarLevelStatistics();
    // The counts are cumulative: a car shown at 20 counts in all four. The shown levels 5, 10, 15
    // and 20 therefore give 4, 3, 2 and 1.
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::FiveLevelCarsCount), 4);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::TenLevelCarsCount), 3);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::FifteenLevelCarsCount), 2);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::TwentyLevelCarsCount), 1);
}

// The statistic keeps the highest count seen. One car qualifies here, but the stored 6 must not
// drop to 1.
TEST_F(CarDataTest, LevelStatisticsNeverFall) {
    Start();
    data->SetStatisticsValue(StatisticsID::FiveLevelCarsCount, 6);
    RaiseLevel(CarID::DIBIAOZUIQIANG, 4);
    cars->UpdateCarLevelStatistics();
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::FiveLevelCarsCount), 6);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::TenLevelCarsCount), 0);
}

}  // namespace
}  // namespace cargame::testing
