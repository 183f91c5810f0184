/*
 * Checks the idle and motor loops of a car: which one plays, and how the motor's pitch and volume
 * follow the speed. The tests build cars with the shipped sounds, run frames or physics steps, and
 * then ask the audio system for the playing clips or the car for its two sources. A silent back
 * end stands at the end of that path, so what reaches the output can be read without a sound
 * device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "race/car/Car.h"
#include "race/control/CarController.h"
#include "support/ShippedGame.h"
#include "tests/race/support/CarRig.h"
#include "tests/race/support/CarTestAccess.h"

using namespace cargame;
using cargame::testing::CarRig;
using cargame::testing::ShippedAssets;

namespace {


// The assets are declared before the rig, so they are in place when its world is built and outlive
// it.
class EngineSoundTest : public ::testing::Test {
protected:
    std::vector<std::string> Playing() { return rig->world.GetSystem<engine::AudioSystem>().playingClips(); }
    static bool Has(const std::vector<std::string>& clips, const std::string& clip) {
        return std::find(clips.begin(), clips.end(), clip) != clips.end();
    }
    // What the back end was last told about the motor loop.
    const engine::SilentAudioBackend::Voice* MotorVoice() {
        // A cast to a reference throws when another back end is in use, so the test fails here and
        // not on a wrong reading later.
        const auto& silent =
            dynamic_cast<const engine::SilentAudioBackend&>(rig->world.GetSystem<engine::AudioSystem>().backend());
        for (const auto& [id, voice] : silent.voices())
            if (voice.clip == "Sounds/CarMotor") return &voice;
        // Null when no voice holds the motor clip, so callers check before they read.
        return nullptr;
    }

    ShippedAssets assets;
    CarRig storage;
    CarRig* rig = &storage;
};

TEST_F(EngineSoundTest, EveryCarGetsTwoLoopsThatWaitToBeAsked) {
    // A rival gets the same two sources as the local car, but neither may start by itself.
    Car* rival = rig->AddCar({.lane = 1, .isLocalPlayer = false});
    ASSERT_TRUE(CarTestAccess(*rival).audioMotor);
    ASSERT_TRUE(CarTestAccess(*rival).audioIdle);
    for (engine::AudioSource* source :
         {CarTestAccess(*rival).audioMotor.get(), CarTestAccess(*rival).audioIdle.get()}) {
        EXPECT_TRUE(source->loop);
        EXPECT_FALSE(source->playOnAwake);
        ASSERT_NE(source->clip, nullptr);
        EXPECT_GT(source->clip->length(), 0.0f);
    }
    EXPECT_EQ(CarTestAccess(*rival).audioMotor->clip->resourcePath(), "Sounds/CarMotor");
    EXPECT_EQ(CarTestAccess(*rival).audioIdle->clip->resourcePath(), "Sounds/CarIdle");
    EXPECT_TRUE(Playing().empty());
}

TEST_F(EngineSoundTest, TheLocalCarIdlesThenSwitchesBetweenIdleAndMotor) {
    Car* car = rig->AddCar();
    EXPECT_EQ(Playing(), std::vector<std::string>{"Sounds/CarIdle"});

    car->PlaySoundMotor();
    rig->Frames(1);
    // Comparing the whole list also proves that the idle has stopped; both loops at once would
    // fail.
    EXPECT_EQ(Playing(), std::vector<std::string>{"Sounds/CarMotor"});

    // The end of the race brings the idle back.
    car->controller->EndOfRace();
    rig->Frames(1);
    EXPECT_EQ(Playing(), std::vector<std::string>{"Sounds/CarIdle"});
}

TEST_F(EngineSoundTest, TheMotorNoteRisesWithTheSpeed) {
    Car* car = rig->AddCar();
    car->PlaySoundMotor();
    rig->Frames(1);
    // Taken before the car may run, as the baseline for the climb below.
    const float restPitch = CarTestAccess(*car).audioMotor->pitch;
    EXPECT_NEAR(restPitch, CarTestAccess(*car).motorPitchMin, 0.01f);

    rig->SetRunning(true);
    float lastSpeed = 0;
    float lastPitch = restPitch;
    // While the car picks up speed (it reaches its top speed after about two seconds).
    for (int i = 0; i < 4; ++i) {
        // Four rounds of 12 make 48 steps, just under a second at 50 steps a second, so the car is
        // still gaining speed in the last round.
        rig->Steps(12);
        const float speed = glm::length(car->velocityCurrentValue);
        // A pitch can only be expected to rise if the speed did, so a car that stops accelerating
        // ends the test here.
        ASSERT_GT(speed, lastSpeed);
        EXPECT_GT(CarTestAccess(*car).audioMotor->pitch, lastPitch);
        EXPECT_GT(CarTestAccess(*car).audioMotor->volume, CarTestAccess(*car).motorVolumeMin);
        lastSpeed = speed;
        lastPitch = CarTestAccess(*car).audioMotor->pitch;
    }
    // The pitch may go past motorPitchMax, but by no more than a quarter.
    EXPECT_LE(lastPitch, CarTestAccess(*car).motorPitchMax * 1.25f);
    // The silent back end hears what the source says.
    const auto* voice = MotorVoice();
    ASSERT_NE(voice, nullptr);
    EXPECT_FLOAT_EQ(voice->settings.pitch, CarTestAccess(*car).audioMotor->pitch);
}

TEST_F(EngineSoundTest, AnIdleCarLeavesThePitchAlone) {
    Car* car = rig->AddCar();
    rig->SetRunning(true);
    // Sixty steps bring the car well up to speed, so a pitch still at its minimum is not just that
    // of a standing car.
    rig->Steps(60);
    // The motor loop is not playing: its settings do not follow the speed.
    EXPECT_FLOAT_EQ(CarTestAccess(*car).audioMotor->pitch, CarTestAccess(*car).motorPitchMin);
}

}  // namespace
