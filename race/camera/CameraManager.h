#pragma once

#include <cstdint>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "race/camera/CameraPreset.h"

namespace engine {
class Camera;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace cargame {

class Car;

// The race camera: a rig of nested objects, master -> pivot -> depth -> lookAt -> speedShake -> screenShake ->
// camera, that follows the player's car from behind, leans toward its lane, tightens into a finish view over the
// last metres, pulls back and widens with speed, vibrates at speed and plays short shakes. It only reads the race:
// nothing it does feeds back into the simulation, and its visual randomness has its own generator.
class CameraManager : public engine::Behaviour {
public:
    static constexpr bool kPresentationOnly = true;
#define CARGAME_CAMERA_UPDATE_TYPES(X) X(FixedStep, 0) X(AfterUpdate, 1) X(EveryFrame, 2)
    enum class UpdateType : std::int32_t { CARGAME_CAMERA_UPDATE_TYPES(ENGINE_ENUMERATOR) };

    static CameraManager* Instance;
    static void Reflect(engine::Fields<CameraManager>& f);

    // ---- operations ------------------------------------------------------------------------------------------
    // Jumps without smoothing; the zero vector means "onto the target car's Center" when a target is set.
    void Teleport(const engine::Vector3& position);
    void Move(const engine::Vector3& position) { targetPos = position; }
    engine::Vector3 Position() const;
    // Stops every shake and puts the moving rig parts back at rest.
    void Reset();
    void CheckRatio();
    void SetRenderingParameters();
    // Scales the speed feel to the followed car's converted top speed and acceleration.
    void SetMaxSpeed(float maxSpeed, float maxAcc);
    void SetCameraState(bool active);
    static CameraPreset PresetLerp(const CameraPreset& from, const CameraPreset& to, float t) {
        return CameraPreset::Lerp(from, to, t);
    }
    // Animates depthAddEvent (extra pull-back, and with it field of view and yaw) to endValue.
    void FOVKick(float endValue, float duration, engine::Ease ease);
    void SpeedShake(float vibrations, float amplitude, engine::Transform* shaken, engine::Vector2 axisMultiplicator);

    void ScreenShakePosition(int vibrations, float amplitude, float duration, const engine::AnimationCurve& curve,
                             engine::Transform* shaken, engine::Vector2 axisMultiplicator);
    void ScreenShakeZRotation(int vibrations, float angle, float duration, const engine::AnimationCurve& curve,
                              engine::Transform* shaken);
    void ScreenShakeZRotation(int vibrations, float angle, float duration);
    void ScreenShakeXYRotation(int vibrations, float amplitude, float duration, const engine::AnimationCurve& curve,
                               engine::Transform* shaken, engine::Vector2 axisMultiplicator);
    void ScreenShakeXYRotation(int vibrations, float amplitude, float duration);
    void DefaultScreenShakePosition();
    void DefaultScreenShakeZRotation();
    void DefaultScreenShakeXYRotation();
    // A pitch-and-yaw shake, full strength within explosionMinMax.x of the rig, none beyond .y.
    void ExplosionShake(const engine::Vector3& position);
    // The interface has no shake of its own: these only stop a running one.
    void ShakeUI(int vibrations, float amplitude, float duration, const engine::AnimationCurve& curve,
                 engine::Vector2 axisMultiplicator);
    void ShakeUI(int vibrations, float amplitude, float duration);
    void DefaultUIShake();

    // The car on `target`, if any.
    Car* TargetCar() const;
    engine::Camera* camera() const { return mainCamera.get(); }
    bool IsShaking() const;

    // ---- content and state -----------------------------------------------------------------------------------
    engine::Ref<engine::Transform> target;
    CameraPreset defaultPreset;
    CameraPreset currentPreset;
    CameraPreset leftPreset;   // lane 1
    CameraPreset rightPreset;  // lane 0
    CameraPreset endPreset;
    float endPresetDistance = 30;
    engine::AnimationCurve endPresetLerp = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Vector2 minRatio{16, 9};
    engine::Vector2 maxRatio{4, 3};
    float depthRemap = 1;
    float eulerRemap = 1;
    UpdateType cameraUpdateType = UpdateType::FixedStep;
    UpdateType smootherUpdateType = UpdateType::FixedStep;
    bool useSmoother = true;
    float smoothFollowDisplacement = 0.45f;
    float smoothInterpolation = 2;
    engine::Ref<engine::Transform> smoothFollow;
    engine::Vector3 targetPos{0, 0, 0};
    engine::Vector3 delta{0, 0, 0};
    engine::Vector3 velocity{0, 0, 0};
    engine::Vector3 acceleration{0, 0, 0};
    engine::Vector2 upperLowerBound{100, -15};
    float accMagn = 0;
    float velMagn = 0;
    float remapedAccMag = 0;
    float remapedVelMag = 0;
    float remapedMax = 0;
    engine::Vector4 velRemap{0, 60, 1e-4f, 1};
    engine::Vector4 accRemap{0, 40, 1e-4f, 1};
    bool useDepthBySpeed = true;
    float depthAddBySpeed = 0;
    engine::AnimationCurve depthBySpeedAcceleration;
    float depthBySpeedMultiplicator = 0;
    float depthBySpeedLerpValue = 10;
    float depthAddEvent = 0;
    float depthToFOVRatio = 1.2f;
    float depthToAngleRatio = 6;
    bool useSpeedShake = true;
    engine::AnimationCurve speedShakeAcceleration;
    std::int32_t speedShakeVibrationsPerSecond = 15;
    float speedShakeDampen = 0;
    float speedShakePeriod = 0;
    float speedShakeCurrentPeriod = 0;
    float speedShakeX = 0;
    float speedShakeY = 0;
    engine::Vector3 speedShakeNewPos{0, 0, 0};
    float speedShakeXSign = 1;
    float speedShakeYSign = -1;
    engine::Vector2 explosionMinMax{5, 40};
    std::int32_t defaultPosVibrations = 30;
    float defaultPosAmplitude = 1.5f;
    float defaultPosDuration = 1;
    engine::AnimationCurve defaultPosDampen = engine::AnimationCurve::Linear(0, 1, 1, 0);
    engine::Vector2 defaultPosAxisMultiplicator{1, 1};
    std::int32_t defaultZVibrations = 10;
    float defaultZAngle = 6;
    float defaultzDuration = 1;
    engine::AnimationCurve defaultZDampen = engine::AnimationCurve::Linear(0, 1, 1, 0);
    std::int32_t defaultXYVibrations = 30;
    float defaultXYAmplitude = 1.5f;
    float defaultXYDuration = 1;
    engine::AnimationCurve defaultXYDampen = engine::AnimationCurve::Linear(0, 1, 1, 0);
    engine::Vector2 defaultXYAxisMultiplicator{1, 1};
    bool renderDepth = false;
    bool renderDepthNormal = false;
    bool useSphericalCulling = false;
    engine::Ref<engine::ParticleSystem> speedParticles;
    engine::Vector2 speedParticlesSpeedRange{0, 65};  // speeds over which the speed lines fade in

    // The rig, found from the first camera below the manager.
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Transform> master;
    engine::Ref<engine::Transform> pivot;
    engine::Ref<engine::Transform> depth;
    engine::Ref<engine::Transform> lookAt;
    engine::Ref<engine::Transform> speedShake;
    engine::Ref<engine::Transform> screenShake;

    // ---- engine hooks ----------------------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The smoothing step and the rig update, public so that tests can drive them with their own time step.
    void SmoothStep(float dt);
    void UpdateCamera(float dt);

private:
    void FindRig();
    void UpdatePresets(const Car& car);
    void UpdateSpeedFeel(float dt);
    engine::Vector3 FollowPoint() const;
    static engine::Vector3 CenterOf(const Car& car);

    engine::Coroutine PositionShake(int vibrations, float amplitude, float duration, engine::AnimationCurve curve,
                                    engine::Ref<engine::Transform> shaken, engine::Vector2 axis);
    engine::Coroutine XYShake(int vibrations, float amplitude, float duration, engine::AnimationCurve curve,
                              engine::Ref<engine::Transform> shaken, engine::Vector2 axis);
    engine::Coroutine ZShake(int vibrations, float angle, float duration, engine::AnimationCurve curve,
                             engine::Ref<engine::Transform> shaken);
    float RandomDirection();

    engine::Vector3 previousPoint_{0, 0, 0};
    engine::Vector3 previousVelocity_{0, 0, 0};
    engine::CoroutineHandle positionShake_;
    engine::CoroutineHandle zShake_;
    engine::CoroutineHandle xyShake_;
    engine::CoroutineHandle uiShake_;
    engine::TweenHandle fovKick_;
    engine::Random random_{0xca3e7a};
    bool rigFound_ = false;
};

}  // namespace cargame

ENGINE_ENUM_NAMES_OF(cargame::CameraManager::UpdateType, CARGAME_CAMERA_UPDATE_TYPES);
