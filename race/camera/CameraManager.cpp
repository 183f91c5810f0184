/*
 * Turns the followed car's position into the pose of the camera rig. Update takes the car's centre
 * as targetPos and blends the view presets; SmoothStep then eases smoothFollow after it, and
 * UpdateCamera places the rig and measures speed and acceleration from targetPos. UpdateSpeedFeel
 * turns those two measures into vibration, pull-back and speed lines. The short shakes run as
 * coroutines on a rig part of their own, so they add to the speed vibration instead of overwriting
 * it. The rig must have been found before UpdateCamera does anything, and Teleport gives the speed
 * measurement its starting point.
 */
#include "race/camera/CameraManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "race/car/Car.h"
#include "race/manager/GameplayManager.h"
#include "race/util/GameUtils.h"

namespace cargame {

CameraManager* CameraManager::Instance = nullptr;

void CameraManager::Reflect(engine::Fields<CameraManager>& f) {
    // The strings are the names that content uses, so renaming a member must leave its string
    // alone; "defaultzDuration" has a small z in both. Measured state such as velocity is not
    // listed, nor are the rig parts, which FindRig looks up, nor speedParticlesSpeedRange, which
    // SetMaxSpeed writes.
    f("target", &CameraManager::target)("defaultPreset", &CameraManager::defaultPreset)(
        "leftPreset", &CameraManager::leftPreset)("rightPreset", &CameraManager::rightPreset)(
        "endPreset", &CameraManager::endPreset)("endPresetDistance", &CameraManager::endPresetDistance)(
        "endPresetLerp", &CameraManager::endPresetLerp)("minRatio", &CameraManager::minRatio)(
        "maxRatio", &CameraManager::maxRatio)("cameraUpdateType", &CameraManager::cameraUpdateType)(
        "smootherUpdateType", &CameraManager::smootherUpdateType)("useSmoother", &CameraManager::useSmoother)(
        "smoothFollowDisplacement", &CameraManager::smoothFollowDisplacement)(
        "smoothInterpolation", &CameraManager::smoothInterpolation)("smoothFollow", &CameraManager::smoothFollow)(
        "upperLowerBound", &CameraManager::upperLowerBound)("velRemap", &CameraManager::velRemap)(
        "accRemap", &CameraManager::accRemap)("useDepthBySpeed", &CameraManager::useDepthBySpeed)(
        "depthBySpeedAcceleration", &CameraManager::depthBySpeedAcceleration)(
        "depthBySpeedMultiplicator", &CameraManager::depthBySpeedMultiplicator)(
        "depthBySpeedLerpValue", &CameraManager::depthBySpeedLerpValue)(
        "depthToFOVRatio", &CameraManager::depthToFOVRatio)("depthToAngleRatio", &CameraManager::depthToAngleRatio)(
        "useSpeedShake", &CameraManager::useSpeedShake)(
        "speedShakeAcceleration", &CameraManager::speedShakeAcceleration)(
        "speedShakeVibrationsPerSecond", &CameraManager::speedShakeVibrationsPerSecond)(
        "explosionMinMax", &CameraManager::explosionMinMax)(
        "defaultPosVibrations", &CameraManager::defaultPosVibrations)(
        "defaultPosAmplitude", &CameraManager::defaultPosAmplitude)(
        "defaultPosDuration", &CameraManager::defaultPosDuration)("defaultPosDampen", &CameraManager::defaultPosDampen)(
        "defaultPosAxisMultiplicator", &CameraManager::defaultPosAxisMultiplicator)(
        "defaultZVibrations", &CameraManager::defaultZVibrations)("defaultZAngle", &CameraManager::defaultZAngle)(
        "defaultzDuration", &CameraManager::defaultzDuration)("defaultZDampen", &CameraManager::defaultZDampen)(
        "defaultXYVibrations", &CameraManager::defaultXYVibrations)(
        "defaultXYAmplitude", &CameraManager::defaultXYAmplitude)(
        "defaultXYDuration", &CameraManager::defaultXYDuration)("defaultXYDampen", &CameraManager::defaultXYDampen)(
        "defaultXYAxisMultiplicator", &CameraManager::defaultXYAxisMultiplicator)(
        "renderDepth", &CameraManager::renderDepth)("renderDepthNormal", &CameraManager::renderDepthNormal)(
        "useSphericalCulling", &CameraManager::useSphericalCulling)("speedParticles", &CameraManager::speedParticles);
}

ENGINE_REGISTER_COMPONENT(CameraManager);

namespace {

// Zero counts as positive; StepXSign relies on this for the second plus of its cycle.
float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

// The x direction of the vibrations runs +, +, -, - and repeats.
void StepXSign(float& xSign) {
    // The counter runs 1, 0, -1, -2 and then jumps back to 1, which Sign reads as two steps of
    // each direction. A start at -1 enters the same cycle at its minus half.
    if (xSign >= -1) {
        xSign -= 1;
    } else {
        xSign = 1;
    }
}

// The zero vector stands for "no choice made" and gives both axes full weight, so it cannot be
// used to mute a shake. UpdateSpeedFeel passes it for that reason.
engine::Vector2 Axis(engine::Vector2 axis) { return axis == engine::Vector2(0, 0) ? engine::Vector2(1, 1) : axis; }

// x and y of the range are the input limits, z and w the output limits: with {0, 60, 1e-4, 1} a
// speed of 30 gives about 0.5. Callers clamp the result themselves.
float Remap(float v, const engine::Vector4& r) { return GameUtils::Remap(v, r.x, r.y, r.z, r.w); }

// Brings an angle into the range above -180 up to and including 180. For a blend from 350 to 10
// the difference of -340 becomes 20, so LerpAngle turns 20 degrees forward instead of 340 back.
float NormalizeAngle(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

// Blends two angles the shorter way round.
float LerpAngle(float a, float b, float t) { return a + NormalizeAngle(b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// ---- lifetime ---------------------------------------------------------------------------------------------

void CameraManager::Awake() {
    Instance = this;
    // The race manager hands over its car in its own first frame, which may come before ours: the rig must be
    // known from creation on.
    FindRig();
}

void CameraManager::Start() {
    // Awake has usually done this already, and then the call returns at once; it is a second
    // chance for a rig that was not complete at creation.
    FindRig();
    SetRenderingParameters();
    // The camera's own transform is reset so that the view comes from the six objects above it.
    if (mainCamera) GameUtils::Reset(mainCamera->transform());
}

void CameraManager::OnDestroy() {
    // The tween's two functions capture this object, so it must not run on after the object is
    // gone.
    fovKick_.Kill();
    // Another manager may have taken over Instance in its Awake; destroying the older one must
    // leave that pointer alone.
    if (Instance == this) Instance = nullptr;
}

void CameraManager::FindRig() {
    if (rigFound_) return;
    engine::Camera* cam = gameObject()->GetComponentInChildren<engine::Camera>(true);
    if (!cam) return;
    mainCamera = cam;
    // The order is the mapping: the walk goes upward from the camera, so the innermost part comes
    // first and master last. Changing the nesting of the rig means changing this list with it.
    engine::Ref<engine::Transform>* chain[] = {&screenShake, &speedShake, &lookAt, &depth, &pivot, &master};
    engine::Transform* t = &cam->transform();
    for (engine::Ref<engine::Transform>* link : chain) {
        t = t ? t->parent() : nullptr;
        *link = t;
    }
    // Once a parent is missing, t stays null for all the remaining links. A master that was found
    // therefore proves that the five parts below it were found too, and this one flag covers the
    // whole chain.
    rigFound_ = master.get() != nullptr;
    if (!rigFound_) engine::Log::Warning("CameraManager: the camera needs six objects above it");
}

// ---- frame phases -----------------------------------------------------------------------------------------

void CameraManager::Update() {
    const float dt = engine::Time::deltaTime();
    // With a car as target, targetPos is overwritten here each frame, so a position given to Move
    // lasts only until the next Update. Without one the last position stays and Move can steer the
    // rig.
    if (Car* car = TargetCar()) {
        UpdatePresets(*car);
        targetPos = CenterOf(*car);
    }
    // Smoothing comes before the rig in all three phases, because UpdateCamera reads the position
    // of smoothFollow that this step has just moved.
    if (smootherUpdateType == UpdateType::EveryFrame) SmoothStep(dt);
    if (cameraUpdateType == UpdateType::EveryFrame) UpdateCamera(dt);
    // This runs once per rendered frame whatever the two update types are, and works with the
    // velMagn and accMagn that the latest UpdateCamera left behind.
    UpdateSpeedFeel(dt);
}

void CameraManager::FixedUpdate() {
    // UpdateCamera divides by the step to get velocity, so each phase passes the time step it runs
    // on.
    const float dt = engine::Time::fixedDeltaTime();
    if (smootherUpdateType == UpdateType::FixedStep) SmoothStep(dt);
    if (cameraUpdateType == UpdateType::FixedStep) UpdateCamera(dt);
}

void CameraManager::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    if (smootherUpdateType == UpdateType::AfterUpdate) SmoothStep(dt);
    if (cameraUpdateType == UpdateType::AfterUpdate) UpdateCamera(dt);
}

void CameraManager::UpdatePresets(const Car& car) {
    const GameplayManager* gm = GameplayManager::Instance;
    float e = 0;
    // Until the track has published its finish there is no finish view to blend toward.
    if (gm && gm->GetEndGameZ() != 0) {
        const float z = car.transform().position().z;
        const float startZ = gm->GetEndGameZ() - endPresetDistance;
        // The blend grows from 0 to 1 over the last endPresetDistance before the finish: with the
        // finish at 500 and a distance of 30 it starts at 470 and is 0.5 at 485. A distance of
        // zero or less switches at the finish itself, without dividing by it.
        e = endPresetDistance > 0 ? std::clamp((z - startZ) / endPresetDistance, 0.0f, 1.0f)
                                  : (z >= gm->GetEndGameZ() ? 1.0f : 0.0f);
    }
    // Lanes of the race manager, or the usual road's when there is none.
    float lane0 = -2;
    float lane1 = 2;
    if (gm && gm->lanesXPos.size() >= 2) {
        lane0 = gm->GetLaneXPos(0);
        lane1 = gm->GetLaneXPos(1);
    }
    // s is 1 on lane 0 and 0 on lane 1: with lanes at -2 and 2, x = 1 gives (1 - 2) / (-2 - 2) =
    // 0.25, a quarter of the way to rightPreset. Lanes at the same x would divide by zero, so they
    // keep the middle value.
    float s = 0.5f;
    if (lane0 != lane1) s = std::clamp((FollowPoint().x - lane1) / (lane0 - lane1), 0.0f, 1.0f);
    // The lane lean is blended first and the finish view over it, so the lean fades out as the
    // finish curve nears 1.
    currentPreset = PresetLerp(PresetLerp(leftPreset, rightPreset, s), endPreset, endPresetLerp.Evaluate(e));
    // These values replace two parts of the blended preset during the countdown. Nothing has to
    // restore them, since currentPreset is built anew on each call.
    if (gm && gm->gameState == GameplayManager::GameState::Countdown && !gm->autoStart) {
        currentPreset.FOV = 41;
        currentPreset.lookAtOffset = {-1.35f, 1.35f, 0};
    }
}

void CameraManager::UpdateSpeedFeel(float dt) {
    if (useSpeedShake || useDepthBySpeed) {
        remapedVelMag = std::clamp(Remap(std::abs(velMagn), velRemap), 0.0f, 1.0f);
        // Acceleration acts as a switch, not a scale: above 0.6 of its range it counts as full,
        // otherwise as nothing. With the default range of 0 to 40 the step lies at about 24.
        remapedAccMag = std::clamp(Remap(std::abs(accMagn), accRemap), 0.0f, 1.0f) > 0.6f ? 1.0f : 0.0f;
        const float m = std::max(remapedVelMag, remapedAccMag);
        // The feel builds up five times faster than it fades: in a step of 0.02 it closes 20
        // percent of the gap when rising and 4 percent when falling.
        const float rate = m > remapedMax ? 10.0f : 2.0f;
        remapedMax = engine::math::Lerp(remapedMax, m, engine::math::Clamp01(dt * rate));
        if (useSpeedShake) {
            speedShakeDampen = speedShakeAcceleration.Evaluate(remapedMax);
            if (speedShakeDampen > 0 && speedShakeVibrationsPerSecond > 0) {
                // The amplitude uses speedShakePeriod as the previous call left it, so the first
                // vibration call has amplitude 0. While the dampen value holds steady it cancels
                // out: at 0.5 and 15 per second there are 7.5 swings a second with amplitude 0.5 /
                // 7.5, the same 1/15 as at full strength. Strength then shows in the frequency
                // alone.
                SpeedShake(speedShakeDampen * static_cast<float>(speedShakeVibrationsPerSecond),
                           speedShakeDampen * speedShakePeriod, speedShake.get(), {0, 0});
            }
        } else {
            speedShakeDampen = 0;
        }
    } else {
        speedShakeDampen = 0;
    }

    if (useDepthBySpeed) {
        const float goal = depthBySpeedAcceleration.Evaluate(remapedMax) * depthBySpeedMultiplicator;
        // The clamped factor keeps a long frame from carrying the value past its goal.
        depthAddBySpeed =
            engine::math::Lerp(depthAddBySpeed, goal, engine::math::Clamp01(depthBySpeedLerpValue * dt));
    } else {
        depthAddBySpeed = 0;
    }

    if (engine::ParticleSystem* lines = speedParticles.get()) {
        const float span = speedParticlesSpeedRange.y - speedParticlesSpeedRange.x;
        // A range without width hides the lines instead of dividing by zero. With 0 to 65, a speed
        // of 32.5 gives half opacity.
        const float k = span > 0 ? engine::math::Clamp01((std::abs(velMagn) - speedParticlesSpeedRange.x) / span) : 0;
        lines->main.startColor.a = k;
    }
}

void CameraManager::SmoothStep(float dt) {
    if (!smoothFollow) return;
    // Aiming ahead of the car offsets the lag of the easing, which at steady speed is about
    // velocity / smoothInterpolation. With the defaults and a speed of 40 the goal lies 18 ahead
    // against a lag of about 20, so the followed point trails by roughly 2.
    const engine::Vector3 goal = targetPos + velocity * smoothFollowDisplacement;
    const engine::Vector3 p = smoothFollow->position();
    smoothFollow->SetPosition(glm::mix(p, goal, engine::math::Clamp01(smoothInterpolation * dt)));
}

void CameraManager::UpdateCamera(float dt) {
    // A step of zero, as in a pause, would divide by zero in the velocity below. The rig test is
    // what allows pivot, depth, master and lookAt to be used without checks of their own.
    if (dt < FLT_MIN || !rigFound_) return;
    CheckRatio();
    // The event kick and the speed pull-back are summed once and drive three things together. With
    // the default ratios an add of 1 widens the field of view by 1.2 degrees and turns the yaw by
    // 6, before eulerRemap scales the turn.
    const float add = depthAddEvent + depthAddBySpeed;
    pivot->SetLocalEulerAngles({currentPreset.pivotAngle.x * eulerRemap,
                                (currentPreset.pivotAngle.y + add * depthToAngleRatio) * eulerRemap, 0});
    depth->SetLocalPosition({0, 0, (currentPreset.depthValue + add) * depthRemap});
    if (mainCamera) mainCamera->fieldOfView = currentPreset.FOV + add * depthToFOVRatio;

    engine::Vector3 root = FollowPoint() + currentPreset.offset;
    // x is the upper bound and y the lower one; std::clamp needs y to be no greater than x.
    root.y = std::clamp(root.y, upperLowerBound.y, upperLowerBound.x);
    master->SetPosition(root);

    // The zero vector means that there is no earlier point to measure from. Teleport supplies one;
    // until then speed and acceleration stay zero. The measurement uses targetPos and not the
    // smoothed point, so smoothing does not distort the speed.
    if (previousPoint_ != engine::Vector3(0, 0, 0)) {
        delta = targetPos - previousPoint_;
        velocity = delta / dt;
        acceleration = (velocity - previousVelocity_) / dt;
        previousPoint_ = targetPos;
        previousVelocity_ = velocity;
    } else {
        delta = velocity = previousVelocity_ = acceleration = {0, 0, 0};
    }

    // A jump of 30 or more is a spike (a respawn, a hit): it is not taken for the car's acceleration.
    const float accGoal = std::abs(acceleration.z - accMagn) < 30 ? acceleration.z : 0.0f;
    // The lower limit of 0 drops braking, so only forward acceleration reaches the speed feel.
    accMagn = std::clamp(engine::math::Lerp(accMagn, accGoal, engine::math::Clamp01(dt * 10)), 0.0f, 100.0f);
    velMagn = GameUtils::Smooth(velocity.z, 0.2f, velMagn);

    // With the smoother on, the camera looks at the smoothed point without the preset's offset;
    // with it off, it looks at the place where master has just been put. The look-at offset is
    // added in both cases.
    const engine::Vector3 looked = (useSmoother && smoothFollow ? smoothFollow->position() : root) +
                                   currentPreset.lookAtOffset;
    // A point on top of lookAt gives no direction to turn to, so the old rotation is kept.
    if (glm::length(looked - lookAt->position()) > 1e-5f) lookAt->LookAt(looked);
}

// ---- operations -------------------------------------------------------------------------------------------

Car* CameraManager::TargetCar() const {
    engine::Transform* t = target.get();
    return t ? t->gameObject()->GetComponent<Car>() : nullptr;
}

engine::Vector3 CameraManager::CenterOf(const Car& car) {
    // A car without a Center is followed by its own origin.
    return car.Center ? car.Center->position() : car.transform().position();
}

engine::Vector3 CameraManager::FollowPoint() const {
    // UpdatePresets and UpdateCamera both ask here, so the lean toward a lane follows the same
    // smoothed movement as the rig.
    return useSmoother && smoothFollow ? smoothFollow->position() : targetPos;
}

void CameraManager::Teleport(const engine::Vector3& position) {
    engine::Vector3 p = position;
    if (p == engine::Vector3(0, 0, 0)) {
        // Without a target car the zero vector is taken literally and the rig goes to the origin.
        if (const Car* car = TargetCar()) p = CenterOf(*car);
    }
    targetPos = p;
    // The earlier point moves along with the jump; otherwise the next UpdateCamera would read the
    // whole distance as speed gained in one step.
    previousPoint_ = p;
    if (master) master->SetPosition(p);
    if (smoothFollow) smoothFollow->SetPosition(p);
    speedShakeDampen = 0;
    depthAddBySpeed = 0;
    delta = velocity = previousVelocity_ = {0, 0, 0};
}

// Until a rig has been found, the manager's own place stands in for master's.
engine::Vector3 CameraManager::Position() const { return master ? master->position() : transform().position(); }

void CameraManager::Reset() {
    for (engine::CoroutineHandle* h : {&positionShake_, &zShake_, &xyShake_, &uiShake_}) {
        // A routine clears its handle in its last line, which a stopped one never reaches. The
        // handle is therefore cleared here, or IsShaking could go on reporting the shake.
        if (*h) StopCoroutine(*h);
        *h = {};
    }
    // A kick still running would write the pull-back again over the reset.
    fovKick_.Kill();
    // Pivot, depth and master are left out because UpdateCamera writes them afresh from the preset
    // on each run.
    for (const engine::Ref<engine::Transform>& t : {lookAt, speedShake, screenShake}) {
        if (t) GameUtils::Reset(*t);
    }
    speedShakeDampen = 0;
    depthAddEvent = 0;
    depthAddBySpeed = 0;
}

void CameraManager::CheckRatio() {
    const float a =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(std::max(1, engine::Screen::height()));
    // The two reference ratios are the ends of the scale: 16:9 is about 1.78 and 4:3 about 1.33. A
    // 3:2 screen, 1.5, lies 62.5 percent of the way from the first to the second, and so do the
    // two factors between x and y of their ranges. Only defaultPreset supplies these ranges,
    // whichever preset is in view.
    const float wide = minRatio.x / minRatio.y;
    const float narrow = maxRatio.x / maxRatio.y;
    depthRemap = GameUtils::Remap(a, wide, narrow, defaultPreset.depthRatioRemap.x, defaultPreset.depthRatioRemap.y);
    eulerRemap = GameUtils::Remap(a, wide, narrow, defaultPreset.eulerRatioRemap.x, defaultPreset.eulerRatioRemap.y);
}

void CameraManager::SetRenderingParameters() {
    // Our forward renderer keeps no depth or normal textures and culls by layer only, so the three switches
    // have nothing to change on the camera; they stay in content for renderers that have them.
}

void CameraManager::SetMaxSpeed(float maxSpeed, float maxAcc) {
    // The margin keeps top speed short of the full effect: with a maxSpeed of 50 the range ends at
    // 60, and driving at 50 gives about 0.83. The speed lines use a smaller margin and reach about
    // 0.91.
    velRemap.y = maxSpeed + 10;
    accRemap.y = maxAcc + 10;
    speedParticlesSpeedRange = {0, maxSpeed + 5};
}

void CameraManager::SetCameraState(bool active) {
    // Only the camera component is switched; the rig goes on following the car.
    if (mainCamera) mainCamera->SetEnabled(active);
}

void CameraManager::FOVKick(float endValue, float duration, engine::Ease ease) {
    // Two kicks at once would both write depthAddEvent, so the older one ends first. The value
    // stays at endValue afterwards; going back to normal takes another kick toward 0 or a Reset.
    fovKick_.Kill();
    fovKick_ = engine::Tween::Float(
                   *this, [this] { return depthAddEvent; }, [this](float v) { depthAddEvent = v; }, endValue,
                   duration)
                   .SetEase(ease);
}

// The speed vibration does not count as a shake here, since it is no routine and has no handle.
bool CameraManager::IsShaking() const { return positionShake_ || zShake_ || xyShake_; }

// ---- the speed vibration ----------------------------------------------------------------------------------

void CameraManager::SpeedShake(float vibrations, float amplitude, engine::Transform* shaken,
                               engine::Vector2 axisMultiplicator) {
    if (vibrations <= 0 || !shaken) return;
    const engine::Vector2 axis = Axis(axisMultiplicator);
    // Stored and not local, because UpdateSpeedFeel computes the next call's amplitude from it.
    speedShakePeriod = 1.0f / vibrations;
    speedShakeX = axis.x * Sign(speedShakeXSign) * amplitude;
    speedShakeY = axis.y * Sign(speedShakeYSign) * amplitude;
    speedShakeNewPos = {speedShakeX, speedShakeY, 0};
    // Each call plays one frame of the swing, and the place within it is carried over in
    // speedShakeCurrentPeriod. At 10 vibrations the period is 0.1, and at 0.025, halfway through
    // the rise, the part stands at half its peak.
    const float c = speedShakeCurrentPeriod;
    const float h = speedShakePeriod / 2;
    // The exact half period belongs to the rising half: it is the peak, not the end of the swing.
    if (c <= h) {
        shaken->SetLocalPosition(speedShakeNewPos * (c / h));
        speedShakeCurrentPeriod += engine::Time::deltaTime();
    } else if (c < speedShakePeriod) {
        shaken->SetLocalPosition(glm::mix(speedShakeNewPos, engine::Vector3(0, 0, 0), (c - h) / h));
        speedShakeCurrentPeriod += engine::Time::deltaTime();
    } else {
        // The swing ends exactly at rest before the direction changes. x changes sign every second
        // swing and y every swing, so four swings in a row visit all four diagonals.
        shaken->SetLocalPosition({0, 0, 0});
        StepXSign(speedShakeXSign);
        speedShakeYSign = -speedShakeYSign;
        speedShakeCurrentPeriod = 0;
    }
}

// ---- shakes -----------------------------------------------------------------------------------------------

float CameraManager::RandomDirection() { return Sign(random_.Range(-1.0f, 1.0f)); }

void CameraManager::ScreenShakePosition(int vibrations, float amplitude, float duration,
                                        const engine::AnimationCurve& curve, engine::Transform* shaken,
                                        engine::Vector2 axisMultiplicator) {
    if (vibrations <= 0 || !shaken) return;
    // Only one position shake runs at a time, as two would write the same position and share one
    // handle. The new routine starts from where the part stands now, so taking over causes no
    // jump.
    if (positionShake_) StopCoroutine(positionShake_);
    positionShake_ = {};
    positionShake_ =
        StartCoroutine(PositionShake(vibrations, amplitude, duration, curve, shaken, Axis(axisMultiplicator)));
}

void CameraManager::ScreenShakeZRotation(int vibrations, float angle, float duration,
                                         const engine::AnimationCurve& curve, engine::Transform* shaken) {
    if (vibrations <= 0 || !shaken) return;
    if (zShake_) StopCoroutine(zShake_);
    zShake_ = {};
    // This shake writes only the z angle and the XY shake only x and y, so both can run on the
    // same part together.
    zShake_ = StartCoroutine(ZShake(vibrations, angle, duration, curve, shaken));
}

void CameraManager::ScreenShakeZRotation(int vibrations, float angle, float duration) {
    ScreenShakeZRotation(vibrations, angle, duration, defaultZDampen, screenShake.get());
}

void CameraManager::ScreenShakeXYRotation(int vibrations, float amplitude, float duration,
                                          const engine::AnimationCurve& curve, engine::Transform* shaken,
                                          engine::Vector2 axisMultiplicator) {
    if (vibrations <= 0 || !shaken) return;
    if (xyShake_) StopCoroutine(xyShake_);
    xyShake_ = {};
    // The routine takes its curve by value: it lives on for many frames after this call, when the
    // caller's reference may no longer be valid.
    xyShake_ = StartCoroutine(XYShake(vibrations, amplitude, duration, curve, shaken, Axis(axisMultiplicator)));
}

void CameraManager::ScreenShakeXYRotation(int vibrations, float amplitude, float duration) {
    ScreenShakeXYRotation(vibrations, amplitude, duration, defaultXYDampen, screenShake.get(),
                          defaultXYAxisMultiplicator);
}

void CameraManager::DefaultScreenShakePosition() {
    ScreenShakePosition(defaultPosVibrations, defaultPosAmplitude, defaultPosDuration, defaultPosDampen,
                        screenShake.get(), defaultPosAxisMultiplicator);
}

void CameraManager::DefaultScreenShakeZRotation() {
    ScreenShakeZRotation(defaultZVibrations, defaultZAngle, defaultzDuration, defaultZDampen, screenShake.get());
}

void CameraManager::DefaultScreenShakeXYRotation() {
    ScreenShakeXYRotation(defaultXYVibrations, defaultXYAmplitude, defaultXYDuration, defaultXYDampen,
                          screenShake.get(), defaultXYAxisMultiplicator);
}

void CameraManager::ExplosionShake(const engine::Vector3& position) {
    // std::clamp needs its limits in order, so the pair is sorted and either order is accepted in
    // content.
    const float nearD = std::min(explosionMinMax.x, explosionMinMax.y);
    const float farD = std::max(explosionMinMax.x, explosionMinMax.y);
    const float d = std::clamp(glm::length(Position() - position), nearD, farD);
    // With limits of 5 and 40, a distance of 22.5 gives (22.5 - 40) / (5 - 40) = 0.5 and so half
    // the amplitude. Equal limits leave no range to scale over and give full strength.
    const float strength = nearD == farD ? 1.0f : GameUtils::Remap(d, explosionMinMax.y, explosionMinMax.x, 0, 1);
    ScreenShakeXYRotation(defaultXYVibrations, strength * defaultXYAmplitude, defaultXYDuration, defaultXYDampen,
                          screenShake.get(), defaultXYAxisMultiplicator);
}

void CameraManager::ShakeUI(int /*vibrations*/, float /*amplitude*/, float /*duration*/,
                            const engine::AnimationCurve& /*curve*/, engine::Vector2 /*axisMultiplicator*/) {
    if (uiShake_) StopCoroutine(uiShake_);
    uiShake_ = {};
}

void CameraManager::ShakeUI(int vibrations, float amplitude, float duration) {
    ShakeUI(vibrations, amplitude, duration, defaultPosDampen, defaultPosAxisMultiplicator);
}

void CameraManager::DefaultUIShake() {
    ShakeUI(defaultPosVibrations, defaultPosAmplitude, defaultPosDuration, defaultPosDampen,
            defaultPosAxisMultiplicator);
}

// Each swing goes from where the shaken part is to the peak over half a period and back to rest over the other
// half; the routines advance after rendering, on scaled time.
engine::Coroutine CameraManager::PositionShake(int vibrations, float amplitude, float duration,
                                               engine::AnimationCurve curve, engine::Ref<engine::Transform> shaken,
                                               engine::Vector2 axis) {
    // The callers have turned away a count of zero or less, so the division is sound. With 30
    // vibrations in one second each half lasts 1/60 of a second; a half takes at least one frame,
    // so slow frames stretch the shake beyond duration.
    const float half = duration / static_cast<float>(vibrations) / 2;
    float xSign = RandomDirection();
    float ySign = -xSign;
    for (int k = 0; k < vibrations && shaken; ++k) {
        // The curve is read at the start of each swing: with a fall from 1 to 0 the first of 30
        // swings has full amplitude and the sixteenth, k = 15, half of it.
        const float a = amplitude * curve.Evaluate(static_cast<float>(k) / static_cast<float>(vibrations));
        const engine::Vector3 peak{a * Sign(xSign) * axis.x, a * Sign(ySign) * axis.y, 0};
        const engine::Vector3 from = shaken->localPosition();
        for (float t = 0; t < half && shaken;) {
            co_await engine::EndOfFrame{};
            t += engine::Time::deltaTime();
            // The part may disappear while the routine waits, so the reference is tested again
            // after each wait before it is used.
            if (shaken) shaken->SetLocalPosition(glm::mix(from, peak, engine::math::Clamp01(t / half)));
        }
        for (float t = 0; t < half && shaken;) {
            co_await engine::EndOfFrame{};
            t += engine::Time::deltaTime();
            if (shaken) shaken->SetLocalPosition(glm::mix(peak, engine::Vector3(0), engine::math::Clamp01(t / half)));
        }
        if (shaken) shaken->SetLocalPosition({0, 0, 0});
        StepXSign(xSign);
        ySign = -ySign;
    }
    // Reaching the end clears the handle, which is how IsShaking learns that the shake is over.
    positionShake_ = {};
}

engine::Coroutine CameraManager::XYShake(int vibrations, float amplitude, float duration, engine::AnimationCurve curve,
                                         engine::Ref<engine::Transform> shaken, engine::Vector2 axis) {
    const float half = duration / static_cast<float>(vibrations) / 2;
    float xSign = RandomDirection();
    float ySign = -xSign;
    // Blends pitch and yaw but reads z back each time, so a roll shake running meanwhile keeps its
    // angle. LerpAngle limits t, which may pass 1 on the last frame of a half.
    auto blend = [&](engine::Vector2 from, engine::Vector2 to, float t) {
        const engine::Vector3 e = shaken->localEulerAngles();
        shaken->SetLocalEulerAngles({LerpAngle(from.x, to.x, t), LerpAngle(from.y, to.y, t), e.z});
    };
    for (int k = 0; k < vibrations && shaken; ++k) {
        const float a = amplitude * curve.Evaluate(static_cast<float>(k) / static_cast<float>(vibrations));
        const engine::Vector2 peak{a * Sign(xSign) * axis.x, a * Sign(ySign) * axis.y};
        const engine::Vector3 start = shaken->localEulerAngles();
        const engine::Vector2 from{start.x, start.y};
        for (float t = 0; t < half && shaken;) {
            co_await engine::EndOfFrame{};
            t += engine::Time::deltaTime();
            if (shaken) blend(from, peak, t / half);
        }
        for (float t = 0; t < half && shaken;) {
            co_await engine::EndOfFrame{};
            t += engine::Time::deltaTime();
            if (shaken) blend(peak, {0, 0}, t / half);
        }
        if (shaken) blend({0, 0}, {0, 0}, 1);
        StepXSign(xSign);
        ySign = -ySign;
    }
    xyShake_ = {};
}

engine::Coroutine CameraManager::ZShake(int vibrations, float angle, float duration, engine::AnimationCurve curve,
                                        engine::Ref<engine::Transform> shaken) {
    // Unlike the other two shakes, a swing here is a single move from the current angle to the
    // next peak, so it gets the whole period and does not return to rest in between.
    const float period = duration / static_cast<float>(vibrations);
    float dir = RandomDirection();
    for (int k = 0; k < vibrations && shaken; ++k) {
        // With 10 swings, an angle of 6 and a curve falling from 1 to 0, the peaks are 6, 5.4, 4.8
        // and so on down to 0.6, on alternating sides.
        const float peak = angle * curve.Evaluate(static_cast<float>(k) / static_cast<float>(vibrations)) * dir;
        const float from = shaken->localEulerAngles().z;
        for (float t = 0; t < period && shaken;) {
            co_await engine::EndOfFrame{};
            t += engine::Time::deltaTime();
            if (!shaken) break;
            const float z = LerpAngle(from, peak, period > 0 ? t / period : 1);
            // A NaN written to the part would be read back as the start of the next swing and
            // spoil the rest of the shake. t has already advanced, so skipping the frame cannot
            // keep the loop from ending.
            if (std::isnan(z)) {
                engine::Log::Warning("CLICK_ME - _z is NaN, this shouln't happen");
                continue;
            }
            const engine::Vector3 e = shaken->localEulerAngles();
            shaken->SetLocalEulerAngles({e.x, e.y, z});
        }
        dir = -dir;
    }
    // The last swing stops at its peak and not at rest, so the roll is set to zero here.
    if (shaken) {
        const engine::Vector3 e = shaken->localEulerAngles();
        shaken->SetLocalEulerAngles({e.x, e.y, 0});
    }
    zShake_ = {};
}

}  // namespace cargame
