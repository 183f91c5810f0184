/*
 * Exercises the race camera: which framing it uses, how speed pulls it back, how shakes and
 * field-of-view kicks start, overlap and end, and how it is teleported and reset. The fixture
 * builds a rig in code with simple curves, so that expected values can be worked out by hand.
 * Tests either run world frames, which update the camera as in a race, or set `targetPos` and call
 * UpdateCamera with a chosen time step. CameraManager and FollowCamera each publish themselves
 * through a static Instance. The last test covers FollowCamera in a world of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "race/camera/CameraManager.h"
#include "race/camera/FollowCamera.h"
#include "race/support/CarRig.h"

using namespace cargame;
using cargame::testing::CarRig;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Framings made here differ in field of view, depth and yaw alone, so a blend of two of them
// leaves the other values as they are. The offset of 1 upwards is the one that the position and
// height checks add to the followed point.
CameraPreset Preset(float fov, float depth, float yaw) {
    CameraPreset p;
    p.pivotAngle = {-10, yaw};
    p.depthValue = depth;
    p.offset = {0, 1, 0};
    p.FOV = fov;
    p.lookAtOffset = {0, 0.5f, 4};
    return p;
}

// A race world with the camera rig built in code: Manager -> Master -> Pivot -> Depth -> LookAt -> SpeedShake ->
// ScreenShake -> Camera, and SmoothFollow beside Master. The three framings differ in field of view, so the
// preset in use can be read off it.
class CameraManagerTest : public ::testing::Test {
protected:
    // The values are spaced so that a blend can be told from its ends: halfway between the lanes
    // gives 50, a quarter of the way from right to left gives 55.
    static constexpr float kLeftFov = 40;   // lane 1
    static constexpr float kRightFov = 60;  // lane 0
    static constexpr float kEndFov = 80;

    void SetUp() override {
        // Cameras move only in a world whose frames are shown.
        rig.world.ForcePresentation(true);
        // A countdown without auto start would hold the start framing and hide the presets under
        // test.
        rig.gameplay->gameState = GameplayManager::GameState::Running;
        root = engine::GameObject::Create("RaceCamera");
        rig.world.BeginConstruction();
        follow = engine::GameObject::Create("SmoothFollow", root);
        engine::GameObject* parent = root;
        for (const char* name : {"Master", "Pivot", "Depth", "LookAt", "SpeedShake", "ScreenShake", "Camera"}) {
            // Each object becomes the parent of the next, so the order of the names is the order
            // of the chain. After the loop `parent` is the Camera object, which is why the camera
            // component goes there.
            parent = engine::GameObject::Create(name, parent);
        }
        parent->AddComponent<engine::Camera>();
        cam = root->AddComponent<CameraManager>();
        cam->smoothFollow = &follow->transform();
        cam->defaultPreset = Preset(50, 6, 180);
        cam->leftPreset = Preset(kLeftFov, 6, 186);
        cam->rightPreset = Preset(kRightFov, 6, 174);
        cam->endPreset = Preset(kEndFov, 4, 180);
        // A straight line from 0 to 1 makes the output equal to the input, so the blend equals the
        // progress and expected values need no curve arithmetic. The speed shake gets a flat 0
        // instead, which keeps its vibration out of the measurements.
        cam->endPresetLerp = engine::AnimationCurve::Linear(0, 0, 1, 1);
        cam->depthBySpeedAcceleration = engine::AnimationCurve::Linear(0, 0, 1, 1);
        // Full speed feel pulls the camera back by 2 m, half of it by 1 m.
        cam->depthBySpeedMultiplicator = 2;
        cam->speedShakeAcceleration = engine::AnimationCurve::Constant(0, 1, 0);
        rig.world.EndConstruction(root);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rig.world.Frame(kFrame);
    }
    // Rounds up to whole frames and returns the time really simulated, so at least the requested
    // time has passed. For example 0.2f is slightly above 0.2, which gives 13 frames and not 12.
    float Seconds(float s) {
        const int n = static_cast<int>(std::ceil(s / kFrame));
        Frames(n);
        return static_cast<float>(n * kFrame);
    }

    CarRig rig;
    // Plain pointers to objects of the rig's world, set in SetUp; the fixture itself deletes none
    // of them.
    engine::GameObject* root = nullptr;
    engine::GameObject* follow = nullptr;
    CameraManager* cam = nullptr;
};

TEST_F(CameraManagerTest, FindsTheRigAboveItsCameraAndPublishesItself) {
    EXPECT_EQ(CameraManager::Instance, cam);
    ASSERT_NE(cam->camera(), nullptr);
    EXPECT_EQ(cam->screenShake->gameObject()->name(), "ScreenShake");
    EXPECT_EQ(cam->speedShake->gameObject()->name(), "SpeedShake");
    EXPECT_EQ(cam->lookAt->gameObject()->name(), "LookAt");
    EXPECT_EQ(cam->depth->gameObject()->name(), "Depth");
    EXPECT_EQ(cam->pivot->gameObject()->name(), "Pivot");
    EXPECT_EQ(cam->master->gameObject()->name(), "Master");
    engine::Destroy(root);
    // The destruction is given a frame to take effect. The static pointer must then be null, or
    // whoever reads it next would reach a destroyed camera.
    Frames(1);
    EXPECT_EQ(CameraManager::Instance, nullptr);
}

// A sideways position of the smoothed point and the field of view expected for it.
struct LaneCase {
    float x;
    float fov;
};

TEST_F(CameraManagerTest, TheLaneFramingFollowsTheSmoothedX) {
    Car* car = rig.AddCar({.lane = 0, .z = 100});
    cam->target = &car->transform();
    cam->smoothInterpolation = 0;  // the smoothed point stays where the test puts it
    // The lanes lie at x = -2 and x = 2, and the framing is mixed by the position between them.
    // For x = -1 the share of the left framing is (-1 + 2) / 4 = 0.25, so the field of view is 60
    // - 20 * 0.25 = 55. Beyond a lane centre the share is held, as the cases -6 and 7 show.
    const LaneCase cases[] = {
        {-2, kRightFov}, {2, kLeftFov}, {0, (kLeftFov + kRightFov) / 2}, {-1, 55}, {-6, kRightFov}, {7, kLeftFov},
    };
    for (const LaneCase& c : cases) {
        follow->transform().SetPosition({c.x, 1, 100});
        Frames(1);
        EXPECT_NEAR(cam->currentPreset.FOV, c.fov, 1e-3f) << "x " << c.x;
    }
    // The car's own x does not matter: the smoothed point does.
    CarRig::Place(*car, {2, CarRig::kRestY, 100});
    follow->transform().SetPosition({-2, 1, 100});
    Frames(1);
    EXPECT_NEAR(cam->currentPreset.FOV, kRightFov, 1e-3f);
}

// Distance of the car to the finish and the share of the end framing expected there. A negative
// distance lies behind the finish.
struct FinishCase {
    float metresBeforeFinish;
    float blend;
};

TEST_F(CameraManagerTest, TheFinishViewBlendsInOverTheLastMetresOnly) {
    Car* car = rig.AddCar({.lane = 0, .z = 100});
    cam->target = &car->transform();
    cam->smoothInterpolation = 0;
    // On the centre of the right lane the lane framing is purely the right preset, so the finish
    // blend starts from a field of view of 60.
    follow->transform().SetPosition({-2, 1, 0});
    const float finish = rig.gameplay->GetEndGameZ();
    ASSERT_GT(finish, 100);
    // The blend runs over the last 30 m. At 15 m to go it is 15 / 30 = 0.5, giving a field of view
    // of 70 and a depth of 5; at 6 m it is 24 / 30 = 0.8, giving 76 and 4.4.
    const FinishCase cases[] = {{200, 0}, {30, 0}, {15, 0.5f}, {6, 0.8f}, {0, 1}, {-20, 1}};
    for (const FinishCase& c : cases) {
        CarRig::Place(*car, {-2, CarRig::kRestY, finish - c.metresBeforeFinish});
        Frames(1);
        // The position is read back after the frame, because the car may have moved a little in
        // it. The exact checks use the blend of this real position, while the case's own value is
        // compared loosely.
        const float z = car->transform().position().z;
        const float e = std::clamp((z - (finish - 30)) / 30, 0.0f, 1.0f);
        EXPECT_NEAR(e, c.blend, 0.02f);
        EXPECT_NEAR(cam->currentPreset.FOV, kRightFov + (kEndFov - kRightFov) * e, 1e-2f) << c.metresBeforeFinish;
        EXPECT_NEAR(cam->currentPreset.depthValue, 6 + (4 - 6) * e, 1e-3f);
    }
}

TEST_F(CameraManagerTest, ACountdownWithoutAutoStartHoldsTheStartFraming) {
    Car* car = rig.AddCar({.lane = 0, .z = 100});
    cam->target = &car->transform();
    rig.gameplay->gameState = GameplayManager::GameState::Countdown;
    rig.gameplay->autoStart = false;
    Frames(1);
    // 41 is the field of view of none of the presets set up by the fixture, so it shows that the
    // start framing has values of its own.
    EXPECT_FLOAT_EQ(cam->currentPreset.FOV, 41);
    EXPECT_EQ(cam->currentPreset.lookAtOffset, engine::Vector3(-1.35f, 1.35f, 0));
}

TEST_F(CameraManagerTest, SpeedPullsTheCameraBackAndWidensTheView) {
    cam->cameraUpdateType = CameraManager::UpdateType::EveryFrame;
    cam->smootherUpdateType = CameraManager::UpdateType::EveryFrame;
    // Without the smoother the points passed to Move are followed directly, so the measured speed
    // is that of the test's own motion.
    cam->useSmoother = false;
    cam->useSpeedShake = false;
    // No target is set in this test, so the framing put in here stays and the expectations below
    // can start from 50, 6 and 180.
    cam->currentPreset = Preset(50, 6, 180);
    cam->SetMaxSpeed(30, 20);
    // The upper ends of both ranges lie 10 above the values passed in: 30 becomes 40 and 20
    // becomes 30.
    EXPECT_FLOAT_EQ(cam->velRemap.y, 40);
    EXPECT_FLOAT_EQ(cam->accRemap.y, 30);

    // Clears the motion state first, so the first step is not measured from wherever the rig stood
    // before.
    cam->Teleport({0, 1, 0});
    engine::Vector3 p{0, 1, 0};
    const float speed = 20;
    // 240 frames are 4 s, long enough for the smoothed speed and pull-back to settle.
    for (int i = 0; i < 240; ++i) {
        p.z += speed * static_cast<float>(kFrame);
        cam->Move(p);
        Frames(1);
    }
    EXPECT_NEAR(cam->velMagn, speed, 0.05f);
    // 20 m/s of a 0..40 range: half the speed feel, a 1 m pull-back with the 0..2 m scale.
    EXPECT_NEAR(cam->remapedVelMag, 0.5f, 0.01f);
    EXPECT_NEAR(cam->depthAddBySpeed, 1.0f, 0.02f);
    const float add = cam->depthAddBySpeed;
    // Field of view, depth and yaw all derive from the same pull-back, each with its own ratio.
    // Reading the value once ties the three checks to one another instead of to a rounded 1 m.
    EXPECT_NEAR(cam->camera()->fieldOfView, 50 + add * cam->depthToFOVRatio, 1e-3f);
    EXPECT_NEAR(cam->depth->localPosition().z, (6 + add) * cam->depthRemap, 1e-3f);
    // fmod folds the expected yaw to within one turn before it is compared with the angle read
    // back from the transform.
    EXPECT_NEAR(cam->pivot->localEulerAngles().y, std::fmod((180 + add * cam->depthToAngleRatio) * cam->eulerRemap, 360.0f),
                0.05f);
    // The rig's root rides on the followed point plus the framing's offset.
    EXPECT_NEAR(glm::length(cam->Position() - (p + engine::Vector3(0, 1, 0))), 0, 1e-3f);

    // Slowing to a stop lets the pull-back go.
    for (int i = 0; i < 300; ++i) {
        cam->Move(p);
        Frames(1);
    }
    EXPECT_LT(cam->depthAddBySpeed, 0.05f);
    EXPECT_NEAR(cam->camera()->fieldOfView, 50, 0.1f);

    // Switching the feature off must clear what is left of the pull-back in the next frame, hence
    // the exact 0.
    cam->useDepthBySpeed = false;
    Frames(1);
    EXPECT_EQ(cam->depthAddBySpeed, 0);
}

TEST_F(CameraManagerTest, AnAccelerationSpikeIsNotTakenForTheCarsAcceleration) {
    cam->cameraUpdateType = CameraManager::UpdateType::EveryFrame;
    cam->useSmoother = false;
    cam->Teleport({0, 1, 1});
    const float dt = 0.02f;
    engine::Vector3 p{0, 1, 1};
    float v = 0;
    for (int i = 0; i < 100; ++i) {  // a steady 10 m/s^2
        v += 10 * dt;
        p.z += v * dt;
        // Setting the point and calling UpdateCamera directly keeps the time step at exactly 0.02
        // s, which the arithmetic of the last check relies on.
        cam->targetPos = p;
        cam->UpdateCamera(dt);
    }
    EXPECT_NEAR(cam->accMagn, 10, 0.5f);
    const float before = cam->accMagn;
    p.z += 50;  // a jump: 2500 m/s in one step
    cam->targetPos = p;
    cam->UpdateCamera(dt);
    EXPECT_LT(cam->accMagn, before);
    // The jump is treated as no acceleration at all, so the smoothed value moves towards 0 by dt *
    // 10 = 0.2 of itself: from about 10 to about 8. Had the jump counted, the value would have
    // shot up.
    EXPECT_NEAR(cam->accMagn, before * (1 - dt * 10), 1e-3f);
}

TEST_F(CameraManagerTest, TheRigRootStaysWithinItsHeightBounds) {
    cam->useSmoother = false;
    cam->currentPreset = Preset(50, 6, 180);
    for (const float y : {500.0f, -80.0f, 20.0f}) {
        cam->Teleport({0, y, 10});
        cam->UpdateCamera(0.02f);
        // The framing's offset adds 1 before the bounds apply: 500 becomes 501 and is held at 100,
        // -80 becomes -79 and is held at -15, while 20 gives 21 unchanged.
        EXPECT_FLOAT_EQ(cam->Position().y, std::clamp(y + 1, -15.0f, 100.0f)) << y;
    }
    const float z = cam->Position().z;
    cam->UpdateCamera(0);  // no time, no update
    EXPECT_FLOAT_EQ(cam->Position().z, z);
}

TEST_F(CameraManagerTest, TeleportJumpsOntoTheTargetOrTheGivenPoint) {
    Car* car = rig.AddCar({.lane = 1, .z = 40});
    cam->target = &car->transform();
    // Leftovers of a drive, put in by hand so that the checks below can see the teleport clear
    // them.
    cam->velocity = {0, 0, 30};
    cam->depthAddBySpeed = 2;
    cam->speedShakeDampen = 1;
    // The zero vector stands for "no point given": with a target present the camera goes to the
    // car's Center. A caller therefore can't send it to the world's origin while it has a target.
    cam->Teleport({0, 0, 0});
    const engine::Vector3 center = car->Center->position();
    EXPECT_EQ(cam->targetPos, center);
    EXPECT_EQ(cam->master->position(), center);
    EXPECT_EQ(follow->transform().position(), center);
    EXPECT_EQ(cam->velocity, engine::Vector3(0));
    EXPECT_EQ(cam->delta, engine::Vector3(0));
    EXPECT_EQ(cam->depthAddBySpeed, 0);
    EXPECT_EQ(cam->speedShakeDampen, 0);

    // A given point wins over the target.
    cam->Teleport({5, 3, -7});
    EXPECT_EQ(cam->targetPos, engine::Vector3(5, 3, -7));
    EXPECT_EQ(cam->master->position(), engine::Vector3(5, 3, -7));
}

TEST_F(CameraManagerTest, ResetStopsTheShakesAndPutsTheRigAtRest) {
    cam->DefaultScreenShakeXYRotation();
    cam->DefaultScreenShakeZRotation();
    cam->DefaultScreenShakePosition();
    // The kick lasts 2 s and the test ends after about 0.7 s, so a kick that survived Reset would
    // still be raising the value when it is checked again.
    cam->FOVKick(3, 2, engine::Ease::Linear);
    Seconds(0.2f);
    ASSERT_TRUE(cam->IsShaking());
    // Displaced by hand, to show that Reset also returns this transform to its rest position.
    cam->speedShake->SetLocalPosition({0.1f, 0.1f, 0});
    cam->Reset();
    EXPECT_FALSE(cam->IsShaking());
    EXPECT_EQ(cam->depthAddEvent, 0);
    EXPECT_LT(glm::angle(cam->lookAt->localRotation()), 1e-6f);
    Seconds(0.5f);
    // Nothing runs on: no shake moves the rig and the kick does not come back.
    EXPECT_EQ(cam->depthAddEvent, 0);
    EXPECT_EQ(cam->screenShake->localPosition(), engine::Vector3(0));
    EXPECT_LT(glm::angle(cam->screenShake->localRotation()), 1e-6f);
    EXPECT_EQ(cam->speedShake->localPosition(), engine::Vector3(0));
}

enum class ShakeKind { Position, Roll, PitchYaw, Explosion };

// Each kind runs for 0.6 s. The largest deflection is taken over the first 30 frames, which are
// 0.5 s, and the following 0.3 s carry the shake past its end.
TEST_F(CameraManagerTest, EveryShakeMovesTheCameraAndEndsAtRest) {
    for (const ShakeKind kind : {ShakeKind::Position, ShakeKind::Roll, ShakeKind::PitchYaw, ShakeKind::Explosion}) {
        // A flat 1 leaves the shake at full strength for its whole length, so the measured peak
        // does not depend on the dampening.
        const engine::AnimationCurve flat = engine::AnimationCurve::Constant(0, 1, 1);
        switch (kind) {
            case ShakeKind::Position: cam->ScreenShakePosition(10, 0.5f, 0.6f, flat, cam->screenShake, {0, 0}); break;
            case ShakeKind::Roll: cam->ScreenShakeZRotation(10, 5, 0.6f, flat, cam->screenShake); break;
            case ShakeKind::PitchYaw: cam->ScreenShakeXYRotation(10, 5, 0.6f, flat, cam->screenShake, {0, 0}); break;
            case ShakeKind::Explosion:
                // ExplosionShake takes no vibration count or duration; it works with these
                // defaults, which are set to match the other kinds.
                cam->defaultXYVibrations = 10;
                cam->defaultXYDuration = 0.6f;
                cam->ExplosionShake(cam->Position() + engine::Vector3(1, 0, 0));
                break;
        }
        ASSERT_TRUE(cam->IsShaking());
        float largestMove = 0;
        float largestTurn = 0;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            largestMove = std::max(largestMove, glm::length(cam->screenShake->localPosition()));
            largestTurn = std::max(largestTurn, glm::angle(cam->screenShake->localRotation()));
        }
        // A position shake shows as a shift of the transform, the other kinds as a turn, so each
        // is measured by what it changes.
        if (kind == ShakeKind::Position) {
            EXPECT_GT(largestMove, 0.3f);
        } else {
            EXPECT_GT(largestTurn, 2 * engine::math::kDeg2Rad) << static_cast<int>(kind);
        }
        Seconds(0.3f);
        EXPECT_FALSE(cam->IsShaking()) << static_cast<int>(kind);
        EXPECT_LT(glm::length(cam->screenShake->localPosition()), 1e-5f);
        EXPECT_LT(glm::angle(cam->screenShake->localRotation()), 1e-4f) << static_cast<int>(kind);
    }
}

TEST_F(CameraManagerTest, AShakeReplacesOneOfItsKindAndOverlapsOthers) {
    const engine::AnimationCurve flat = engine::AnimationCurve::Constant(0, 1, 1);
    cam->ScreenShakeZRotation(10, 5, 0.5f, flat, cam->screenShake);
    cam->ScreenShakeXYRotation(10, 5, 0.5f, flat, cam->screenShake, {1, 1});
    Seconds(0.3f);
    // A new roll shake of 1 s replaces the first; the pitch-and-yaw one ends on its own time.
    cam->ScreenShakeZRotation(20, 5, 1, flat, cam->screenShake);
    Seconds(0.4f);
    EXPECT_TRUE(cam->IsShaking());
    const engine::Vector3 e = cam->screenShake->localEulerAngles();
    // An angle just below a full turn counts as close to 0 here: 359.999 + 180 folds to 179.999,
    // and taking off 180 leaves -0.001.
    EXPECT_NEAR(std::fmod(std::abs(e.x) + 180, 360.0f) - 180, 0, 1e-3f);  // pitch-and-yaw done
    Seconds(0.8f);
    EXPECT_FALSE(cam->IsShaking());
    EXPECT_LT(glm::angle(cam->screenShake->localRotation()), 1e-4f);
}

TEST_F(CameraManagerTest, AShakeOfNoVibrationsDoesNothing) {
    // A count of zero or less must start no shake. This is checked straight after the calls,
    // before a frame could have ended one.
    cam->ScreenShakeZRotation(0, 5, 1);
    cam->ScreenShakeXYRotation(-3, 5, 1);
    cam->ScreenShakePosition(0, 1, 1, cam->defaultPosDampen, cam->screenShake, {1, 1});
    EXPECT_FALSE(cam->IsShaking());
}

TEST_F(CameraManagerTest, AnExplosionShakesLessWithDistanceAndNotAtAllFarAway) {
    // Full strength up to 5 m and none from 40 m on. The distance 22.5 is the middle of that
    // range, hence half of the near peak.
    cam->explosionMinMax = {5, 40};
    cam->defaultXYDampen = engine::AnimationCurve::Constant(0, 1, 1);
    const auto peak = [&](float distance) {
        // Ends the shake of the previous measurement, which would otherwise add to this one.
        cam->Reset();
        cam->ExplosionShake(cam->Position() + engine::Vector3(0, 0, distance));
        float turn = 0;
        for (int i = 0; i < 6; ++i) {
            Frames(1);
            turn = std::max(turn, glm::angle(cam->screenShake->localRotation()));
        }
        return turn;
    };
    const float near = peak(2);
    const float mid = peak(22.5f);
    const float far = peak(60);
    EXPECT_GT(near, 0);
    EXPECT_NEAR(mid, near / 2, near * 0.1f);
    EXPECT_NEAR(far, 0, 1e-6f);
}

TEST_F(CameraManagerTest, TheSpeedVibrationSwingsRightRightLeftLeft) {
    std::vector<float> peaks;
    // The starting signs decide which half of the pattern comes first; with these the first two
    // swings go to the positive side and the next two to the negative.
    cam->speedShakeXSign = 1;
    cam->speedShakeYSign = -1;
    // The limit of 200 frames keeps the loop finite if no vibration ends. The size check after it
    // then reports the failure before the peaks are indexed.
    for (int i = 0; i < 200 && peaks.size() < 5; ++i) {
        cam->SpeedShake(10, 0.2f, cam->speedShake, {0, 0});
        // A vibration's end resets the counter: its peak was the swing just done.
        if (cam->speedShakeCurrentPeriod == 0) peaks.push_back(cam->speedShakeX);
        Frames(1);
    }
    ASSERT_EQ(peaks.size(), 5u);
    EXPECT_GT(peaks[0], 0);
    EXPECT_GT(peaks[1], 0);
    EXPECT_LT(peaks[2], 0);
    EXPECT_LT(peaks[3], 0);
    EXPECT_GT(peaks[4], 0);
    EXPECT_EQ(cam->speedShake->localPosition(), engine::Vector3(0));
}

TEST_F(CameraManagerTest, AFovKickAnimatesThePullBackAndReachesItsEnd) {
    cam->FOVKick(2, 0.5f, engine::Ease::OutElastic);
    Seconds(0.25f);
    // An elastic ease overshoots and swings back, so halfway through no more than the direction is
    // checked; the exact value is due at the end.
    EXPECT_GT(cam->depthAddEvent, 0);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(cam->depthAddEvent, 2);
    // A second kick takes over from where the first left the value.
    cam->FOVKick(0, 0.5f, engine::Ease::OutSine);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(cam->depthAddEvent, 0);
}

TEST_F(CameraManagerTest, TheRaceHandsTheLocalCarToTheCameraAndRestartTeleportsOntoIt) {
    Car* car = rig.AddCar({.lane = 1, .z = 20});
    rig.gameplay->StartGame();
    EXPECT_EQ(cam->TargetCar(), car);
    EXPECT_TRUE(cam->useDepthBySpeed);
    EXPECT_EQ(cam->targetPos, car->Center->position());

    CarRig::Place(*car, {2, CarRig::kRestY, 60});
    rig.Steps(1);
    rig.gameplay->Restart();
    // The car's Center is read after Restart has returned, so this holds if the camera is
    // teleported to where the restart leaves the car, not to where it stood before.
    EXPECT_EQ(cam->master->position(), car->Center->position());
    EXPECT_EQ(cam->depthAddEvent, 0);
}

TEST_F(CameraManagerTest, TheLocalCarsTuningScalesTheSpeedFeel) {
    Car* car = rig.AddCar({.lane = 0, .isLocalPlayer = true});
    // Adding the local player's car is enough to hand its tuning to the camera, with the same
    // margin of 10 as in SetMaxSpeed.
    EXPECT_FLOAT_EQ(cam->velRemap.y, car->carConvertedData.MaxSpeed + 10);
    EXPECT_FLOAT_EQ(cam->accRemap.y, car->carConvertedData.Acceleration + 10);
    const float y = cam->velRemap.y;
    rig.AddCar({.lane = 1, .isLocalPlayer = false, .levelPercent = 1});
    EXPECT_FLOAT_EQ(cam->velRemap.y, y);  // a rival's tuning leaves it alone
}

TEST_F(CameraManagerTest, TheCameraFollowsADrivingCarFromBehindAndAbove) {
    Car* car = rig.AddCar({.lane = 0, .isLocalPlayer = true});
    // With the same framing for both lanes the car's sideways position has no influence on the
    // view.
    cam->leftPreset = cam->rightPreset = Preset(55, 7, 180);
    rig.gameplay->StartGame();
    rig.SetRunning(true);
    rig.Frames(240);
    const engine::Vector3 carPos = car->transform().position();
    const engine::Vector3 eye = cam->camera()->transform().position();
    ASSERT_GT(carPos.z, 20);
    EXPECT_LT(eye.z, carPos.z - 3);
    EXPECT_GT(eye.y, carPos.y + 1);
    // The car is in view, in the middle third of the screen's width.
    const engine::Vector3 onScreen = cam->camera()->WorldToViewportPoint(car->Center->position());
    // A depth above 0 means in front of the camera. Without this check a point behind it could
    // still project into the visible range.
    EXPECT_GT(onScreen.z, 0);
    EXPECT_GT(onScreen.x, 0.33f);
    EXPECT_LT(onScreen.x, 0.67f);
    EXPECT_GT(onScreen.y, 0);
    EXPECT_LT(onScreen.y, 1);
}

// The follower copies height and z and halves x: a target at x = 4 puts it at x = 2. The first
// frame runs without a target and must leave it where it was created.
TEST(FollowCamera, KeepsHalfTheTargetsXAndAllOfItsHeightAndZ) {
    engine::World world;
    world.ForcePresentation(true);
    engine::GameObject* targetGo = engine::GameObject::Create("Target");
    engine::GameObject* go = engine::GameObject::Create("Follow");
    world.BeginConstruction();
    engine::GameObject* camGo = engine::GameObject::Create("Camera", go);
    engine::Camera* camera = camGo->AddComponent<engine::Camera>();
    FollowCamera* follower = go->AddComponent<FollowCamera>();
    world.EndConstruction(go);
    EXPECT_EQ(FollowCamera::Instance, follower);
    EXPECT_EQ(follower->camera.get(), camera);
    world.Frame(kFrame);
    EXPECT_EQ(go->transform().position(), engine::Vector3(0));  // no target: stays
    follower->Target = &targetGo->transform();
    targetGo->transform().SetPosition({4, 2, 30});
    world.Frame(kFrame);
    EXPECT_EQ(go->transform().position(), engine::Vector3(2, 2, 30));
}

}  // namespace
