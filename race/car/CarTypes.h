#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class MeshRenderer;
class Material;
class Transform;
}  // namespace engine

namespace cargame {

// How a point inside an interval is chosen from a fraction. Every caller passes Linear; the three named kinds
// all interpolate linearly, any other value gives 0.
#define CARGAME_VALUE_INTERPOLATIONS(X) X(Early, 0) X(Linear, 1) X(Late, 2)
enum class ValueInterpolation : std::int32_t { CARGAME_VALUE_INTERPOLATIONS(ENGINE_ENUMERATOR) };

// A tuning range: `min` at 0 %, `max` at 100 %; `max` may be below `min`.
struct FloatInterval {
    float min = 0;
    float max = 0;

    FloatInterval() = default;
    FloatInterval(float min_, float max_) : min(min_), max(max_) {}

    // (min + (max - min) * percentage) * iv; `percentage` is a fraction and is not clamped.
    float GetInterpolatedValue(float percentage, ValueInterpolation interpolation, float iv = 1) const;
    // Between the bounds, both included, in either order.
    bool Includes(float nbr) const;
    bool Includes(int nbr) const { return Includes(static_cast<float>(nbr)); }
    // "min;max" with a decimal point.
    std::string ToString() const;
    // Reads "min;max"; a malformed text leaves the interval unchanged.
    void Parse(const std::string& str);

    static void Reflect(engine::Fields<FloatInterval>& f);
    bool operator==(const FloatInterval&) const = default;
};

struct IntInterval {
    std::int32_t min = 0;
    std::int32_t max = 0;

    IntInterval() = default;
    IntInterval(std::int32_t min_, std::int32_t max_) : min(min_), max(max_) {}

    // min + percentage * (max - min) (times iv) in double precision, truncated toward zero.
    std::int32_t GetInterpolatedValue(float percentage, ValueInterpolation interpolation, float iv = 1) const;
    bool Includes(float nbr) const;
    bool Includes(int nbr) const { return Includes(static_cast<float>(nbr)); }
    // Uniform in [min, max) from the game's generator.
    std::int32_t GetRandomValueInsideInterval() const;
    std::string ToString() const;
    void Parse(const std::string& str);

    static void Reflect(engine::Fields<IntInterval>& f);
    bool operator==(const IntInterval&) const = default;
};

// The game-wide ranges of one boost level.
struct ItrvlBoostData {
    FloatInterval ItrvlBoostDuration;
    FloatInterval ItrvlBoostStrength;
    FloatInterval ItrvlBoostAccelerationUpgrade;
    FloatInterval ItrvlBoostUpEffect;

    static void Reflect(engine::Fields<ItrvlBoostData>& f);
};

// The next aerial trick of a car; the driver only ever chooses the switch spins.
#define CARGAME_TRICK_TYPES(X) \
    X(FrontFlip, 0)            \
    X(BackFlip, 1)             \
    X(BarrelLeft, 2)           \
    X(BarrelRight, 3)          \
    X(SwitchLeft, 4)           \
    X(SwitchRight, 5)
enum class TrickType : std::int32_t { CARGAME_TRICK_TYPES(ENGINE_ENUMERATOR) };

// The special power a car gets at its highest boost level.
#define CARGAME_BOOST_TYPES(X) \
    X(Rush, 0)                 \
    X(Stealth, 1)              \
    X(Jump, 2)                 \
    X(TakeOn, 3)               \
    X(MusicPower, 4)           \
    X(Entry, 5)                \
    X(Shoot, 6)                \
    X(Cannon, 7)
enum class BoostType : std::int32_t { CARGAME_BOOST_TYPES(ENGINE_ENUMERATOR) };

// Manoeuvre state. Nothing leads into Rolling; it keeps the numbers of the others.
#define CARGAME_CAR_STATES(X) X(Tricking, 0) X(Rolling, 1) X(Normal, 2) X(Drifting, 3)
enum class CarState : std::int32_t { CARGAME_CAR_STATES(ENGINE_ENUMERATOR) };

// Keys of the trick counters, and the reason given for a boost gain.
#define CARGAME_TRICKS(X) \
    X(Drift, 0)           \
    X(Air, 1)             \
    X(Reverse, 2)         \
    X(Rotate, 3)          \
    X(Aspiration, 4)      \
    X(Landing, 5)         \
    X(Takedown, 6)        \
    X(None, 7)
enum class Tricks : std::int32_t { CARGAME_TRICKS(ENGINE_ENUMERATOR) };

// A driving direction forced on a stuck car.
#define CARGAME_FORCE_DIRECTIONS(X) X(None, 0) X(Forward, 1) X(Backward, 2)
enum class ForceDirection : std::int32_t { CARGAME_FORCE_DIRECTIONS(ENGINE_ENUMERATOR) };

#define CARGAME_WHEEL_TYPES(X) X(Driving, 0) X(Guiding, 1)
enum class WheelType : std::int32_t { CARGAME_WHEEL_TYPES(ENGINE_ENUMERATOR) };

#define CARGAME_DECORATOR_TYPES(X) X(None, 0) X(Coin, 1) X(Lamp, 2) X(Pillar, 3)
enum class DecoratorType : std::int32_t { CARGAME_DECORATOR_TYPES(ENGINE_ENUMERATOR) };

// Display ranges of a car model (garage bars); the race does not read them.
struct StatData {
    FloatInterval power;
    FloatInterval weight;
    FloatInterval speed;
    FloatInterval nitro;
    FloatInterval handling;

    static void Reflect(engine::Fields<StatData>& f);
};

// Where one car model sits inside the game-wide ranges of the race tuning, in percent, at level 0 (`min`)
// and at the top level (`max`). Content of the car template.
struct CarBaseData {
    StatData stats;
    FloatInterval WeightInterval;
    FloatInterval RotationSpeedInterval;
    float GlobalScale = 1;
    FloatInterval MaxSpeedInterval;
    FloatInterval AccelerationInterval;
    float AspirationDistance = 0;
    float AspirationBuildUpTime = 0;
    float AspirationMax = 0;
    float AspirationVelConservationTime = 0;
    cargame::BoostType BoostType = cargame::BoostType::Rush;
    FloatInterval BoostInterval;
    float MaxSteerAngle = 0;
    float MaxSwitchAngle = 0;
    float DriftThreshold = 0;
    FloatInterval DriftDistanceInterval;
    FloatInterval DriftRecoveryInterval;

    static void Reflect(engine::Fields<CarBaseData>& f);
};

// One boost level of a car at its upgrade level. Shared by reference between the car's list and a running
// boost.
class BoostConvertedData {
public:
    BoostConvertedData(float duration, float strength, float accelerationUpgrade, float upEffect)
        : BoostDuration(duration), BoostStrength(strength), BoostAccelerationUpgrade(accelerationUpgrade),
          BoostUpEffect(upEffect) {}

    float BoostDuration = 0;
    float BoostStrength = 0;
    float BoostAccelerationUpgrade = 0;
    float BoostUpEffect = 0;
};

// A car's tuning at its upgrade level, computed once when the car is created for a race.
struct CarConvertedData {
    float Acceleration = 0;
    float MaxSpeed = 0;
    float Weight = 0;
    float RotationSpeed = 0;
    float DriftDistance = 0;
    float DriftRecovery = 0;
    // One entry per boost level, level 1 first; its length is the capacity of the boost stock.
    std::vector<std::shared_ptr<BoostConvertedData>> BoostData;
};

// Content of each wheel of a car template.
struct WheelData {
    float radius = 0.35f;
    float width = 0.25f;
    bool noTop = false;
    std::string tireTemplate;
    std::string ID;
    cargame::WheelType WheelType = cargame::WheelType::Driving;

    float Radius() const { return radius; }
    float Width() const { return width; }
    bool NoTop() const { return noTop; }
    const std::string& TireTemplate() const { return tireTemplate; }

    static void Reflect(engine::Fields<WheelData>& f);
};

// An axis-aligned box in some object's local axes.
struct Bounds {
    engine::Vector3 center{0, 0, 0};
    engine::Vector3 size{0, 0, 0};

    engine::Vector3 extents() const { return size * 0.5f; }
    // Inside or on the faces.
    bool Contains(const engine::Vector3& point) const;

    static void Reflect(engine::Fields<Bounds>& f);
};

// A body part's renderer and its own material, restored after the stealth power.
struct MeshRendererAndMaterial {
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::shared_ptr<engine::Material> material;

    MeshRendererAndMaterial() = default;
    MeshRendererAndMaterial(engine::MeshRenderer* renderer, std::shared_ptr<engine::Material> mat);

    static void Reflect(engine::Fields<MeshRendererAndMaterial>& f);
};

}  // namespace cargame

ENGINE_ENUM_NAMES_OF(cargame::ValueInterpolation, CARGAME_VALUE_INTERPOLATIONS);
ENGINE_ENUM_NAMES_OF(cargame::TrickType, CARGAME_TRICK_TYPES);
ENGINE_ENUM_NAMES_OF(cargame::BoostType, CARGAME_BOOST_TYPES);
ENGINE_ENUM_NAMES_OF(cargame::CarState, CARGAME_CAR_STATES);
ENGINE_ENUM_NAMES_OF(cargame::Tricks, CARGAME_TRICKS);
ENGINE_ENUM_NAMES_OF(cargame::ForceDirection, CARGAME_FORCE_DIRECTIONS);
ENGINE_ENUM_NAMES_OF(cargame::WheelType, CARGAME_WHEEL_TYPES);
ENGINE_ENUM_NAMES_OF(cargame::DecoratorType, CARGAME_DECORATOR_TYPES);
