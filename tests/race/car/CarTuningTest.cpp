/*
 * Checks how a car's level becomes its driving numbers. The level picks a percent inside the car's
 * own interval, and that percent picks a value inside the game-wide range held by the room.
 * ConvertIntervalData returns the result for a given level, while BindData stores it in the car.
 * AddCar has already bound the car once, so a test that changes a range or the level must convert
 * or bind again before it reads the outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "race/support/CarRig.h"
#include "tests/race/support/CarTestAccess.h"

namespace cargame {
namespace {

using testing::CarRig;

// Tuning reads data only, so the car is not left to settle on its springs first.
CarRig::CarOptions Unsettled(bool local = true) {
    CarRig::CarOptions o;
    o.settle = false;
    o.isLocalPlayer = local;
    return o;
}

// The car's percent interval and the game-wide range of one tuned quantity.
struct Quantity {
    const char* name;
    // Pointers to members, so one loop can set the inputs and read the result of any quantity by
    // its row.
    FloatInterval CarBaseData::*carPercent;
    FloatInterval RoomData::*gameRange;
    float CarConvertedData::*result;
};

// A new tuned quantity is covered by the level cases only once it has a row here.
const Quantity kQuantities[] = {
    {"Acceleration", &CarBaseData::AccelerationInterval, &RoomData::ItrvlAcceleration, &CarConvertedData::Acceleration},
    {"Weight", &CarBaseData::WeightInterval, &RoomData::ItrvlWeight, &CarConvertedData::Weight},
    {"RotationSpeed", &CarBaseData::RotationSpeedInterval, &RoomData::ItrvlRotationSpeed,
     &CarConvertedData::RotationSpeed},
    {"MaxSpeed", &CarBaseData::MaxSpeedInterval, &RoomData::ItrvlMaxSpeed, &CarConvertedData::MaxSpeed},
    {"DriftDistance", &CarBaseData::DriftDistanceInterval, &RoomData::ItrvlDriftDistance,
     &CarConvertedData::DriftDistance},
    {"DriftRecovery", &CarBaseData::DriftRecoveryInterval, &RoomData::ItrvlDriftRecovery,
     &CarConvertedData::DriftRecovery},
};

struct LevelCase {
    FloatInterval carPercent;
    FloatInterval gameRange;
    float level;
    float expected;
};

// Percent = min + (max - min) * level, then value = min + (max - min) * percent / 100. For the
// first case that is 20 + 40 * 0.5 = 40 % and 10 + 20 * 0.4 = 18. Intervals may run downward: 60 -
// 40 * 0.25 = 50 %, which gives 20.
TEST(CarTuning, EveryQuantityMapsTheLevelThroughTheCarPercentIntoTheGameRange) {
    CarRig rig;
    Car* car = rig.AddCar(Unsettled());
    const LevelCase cases[] = {
        {{20, 60}, {10, 30}, 0.5f, 18},  // 40 % of (10, 30)
        {{20, 60}, {10, 30}, 0, 14},     // level 0: the car's min percent
        {{20, 60}, {10, 30}, 1, 22},     // top level: the car's max percent
        {{60, 20}, {10, 30}, 0.25f, 20}, // a decreasing car interval: 50 %
        {{0, 100}, {30, 10}, 0.75f, 15}, // a decreasing game range
    };
    for (const Quantity& q : kQuantities) {
        for (const LevelCase& c : cases) {
            // Resets the car so only the quantity under test is unusual. The room keeps earlier
            // ranges, which does no harm because each case writes its own before converting.
            car->carData = CarRig::DefaultCarData();
            car->carData.*q.carPercent = c.carPercent;
            rig.Room().*q.gameRange = c.gameRange;
            const CarConvertedData out = CarTestAccess(*car).ConvertIntervalData(c.level);
            EXPECT_NEAR(out.*q.result, c.expected, 1e-4f) << q.name << " at level " << c.level;
        }
    }
}

TEST(CarTuning, EveryBoostLevelUsesTheSamePercentOfItsOwnRanges) {
    CarRig rig;
    Car* car = rig.AddCar(Unsettled());
    car->carData.BoostInterval = {20, 60};  // at level 0.5: 40 %
    rig.Room().ItrvlBoosts.clear();
    for (float k : {0.0f, 1.0f}) {
        ItrvlBoostData b;
        b.ItrvlBoostDuration = {1 + k, 6 + k};
        b.ItrvlBoostStrength = {0, 1 + k};
        // A falling range: 40 % of the way from 1 to 0 is 0.6.
        b.ItrvlBoostAccelerationUpgrade = {1, 0};
        b.ItrvlBoostUpEffect = {10, 20 + 10 * k};
        rig.Room().ItrvlBoosts.push_back(b);
    }
    const CarConvertedData out = CarTestAccess(*car).ConvertIntervalData(0.5f);
    ASSERT_EQ(out.BoostData.size(), 2u);
    // 1 + 5 * 0.4 = 3; the second level starts one higher and gives 4.
    EXPECT_FLOAT_EQ(out.BoostData[0]->BoostDuration, 3);
    EXPECT_FLOAT_EQ(out.BoostData[0]->BoostStrength, 0.4f);
    EXPECT_FLOAT_EQ(out.BoostData[0]->BoostAccelerationUpgrade, 0.6f);
    EXPECT_FLOAT_EQ(out.BoostData[0]->BoostUpEffect, 14);
    EXPECT_FLOAT_EQ(out.BoostData[1]->BoostDuration, 4);
    EXPECT_FLOAT_EQ(out.BoostData[1]->BoostStrength, 0.8f);
    EXPECT_FLOAT_EQ(out.BoostData[1]->BoostUpEffect, 18);
}

TEST(CarTuning, NoBoostRangesGiveACarWithoutBoostLevels) {
    CarRig rig;
    Car* car = rig.AddCar(Unsettled());
    rig.Room().ItrvlBoosts.clear();
    // Clearing the ranges does not touch a car that is already bound; this rebinds it against the
    // empty list.
    car->BindData();
    EXPECT_TRUE(car->carConvertedData.BoostData.empty());
    EXPECT_EQ(car->GetMaxBoost(), 0);
}

TEST(CarTuning, BindDataTunesTheCarAtItsLevelAndReadsTheRaceTuning) {
    CarRig rig;
    CarRig::CarOptions o = Unsettled();
    o.levelPercent = 1;
    Car* car = rig.AddCar(o);
    // Top level: the car's max percents (80 % of the speed and acceleration ranges).
    EXPECT_NEAR(car->carConvertedData.MaxSpeed, 20 + 25 * 0.8f, 1e-4f);
    // 15 + 15 * 0.8 = 27.
    EXPECT_NEAR(car->carConvertedData.Acceleration, 15 + 15 * 0.8f, 1e-4f);
    EXPECT_EQ(car->GetMaxBoost(), static_cast<int>(rig.Room().ItrvlBoosts.size()));
    EXPECT_FLOAT_EQ(CarTestAccess(*car).groundBoostAcc, rig.Room().GroundBoostAddAccValue);
    EXPECT_FLOAT_EQ(CarTestAccess(*car).groundBoostSpeed, rig.Room().GroundBoostAddSpeedValue);
    // The near limit comes from the room and the far limit from the car's own data.
    EXPECT_EQ(CarTestAccess(*car).aspirationDistanceMinMax,
              engine::Vector2(static_cast<float>(rig.Room().CarAspirationMinDist), car->carData.AspirationDistance));
    EXPECT_EQ(car->mainRigidbody.get(), car->GetComponent<engine::Rigidbody>());

    // A later change of level takes effect at the next BindData only.
    car->levelPercentOverride = 0;
    EXPECT_NEAR(car->carConvertedData.MaxSpeed, 40, 1e-4f);
    // Rebinding at level 0 uses the 40 % end of the car's interval, so the top speed falls from 40
    // to 20 + 25 * 0.4 = 30.
    car->BindData();
    EXPECT_NEAR(car->carConvertedData.MaxSpeed, 20 + 25 * 0.4f, 1e-4f);
}

TEST(CarTuning, WritesTheWeightLineToTheDebugLog) {
    std::vector<std::string> lines;
    // The level and the sink are shared by the whole process, so both are put back at the end. The
    // sink also writes to a local vector and must be gone before that vector is.
    const engine::LogLevel before = engine::Log::MinLevel();
    engine::Log::SetMinLevel(engine::LogLevel::Debug);
    engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Debug && text.find("Weight: ") != std::string_view::npos) {
            lines.emplace_back(text);
        }
    });
    {
        CarRig rig;
        Car* player = rig.AddCar(Unsettled(true));
        player->carData.WeightInterval = {25, 75};
        rig.Room().ItrvlWeight = {1, 3};
        // Drops the lines that AddCar's own binding wrote, so lines[0] comes from the call below.
        lines.clear();
        CarTestAccess(*player).ConvertIntervalData(0.5f);
        CarRig::CarOptions rival = Unsettled(false);
        rival.lane = 1;
        Car* enemy = rig.AddCar(rival);
        enemy->carData.WeightInterval = {25, 75};
        CarTestAccess(*enemy).ConvertIntervalData(0);
    }
    engine::Log::SetSink(nullptr);
    engine::Log::SetMinLevel(before);
    // One line from the player's call, one from adding the rival and one from the rival's call. It
    // also guards the indexing below.
    ASSERT_GE(lines.size(), 3u);
    // The fields are the car's interval, the percent at this level and the resulting weight: 25 +
    // 50 * 0.5 = 50 %, and 1 + 2 * 0.5 = 2.
    EXPECT_EQ(lines[0], "Player Weight: 25;75|50|2");
    EXPECT_EQ(lines.back(), "Enemy Weight: 25;75|25|1.5");
}

}  // namespace
}  // namespace cargame
