#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {

#define ENGINE_PARTICLE_SIMULATION_SPACES(X) X(Local) X(World)
enum class ParticleSimulationSpace { ENGINE_PARTICLE_SIMULATION_SPACES(ENGINE_ENUMERATOR) };
#define ENGINE_PARTICLE_SHAPE_TYPES(X) X(Cone) X(Sphere) X(Box)
enum class ParticleShapeType { ENGINE_PARTICLE_SHAPE_TYPES(ENGINE_ENUMERATOR) };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::ParticleSimulationSpace, ENGINE_PARTICLE_SIMULATION_SPACES);
ENGINE_ENUM_NAMES_OF(engine::ParticleShapeType, ENGINE_PARTICLE_SHAPE_TYPES);

namespace engine {

// A value drawn anew for each particle between two bounds; content writes a number or [min, max].
struct ParticleRange {
    float min = 0;
    float max = 0;

    constexpr ParticleRange() = default;
    constexpr ParticleRange(float value) : min(value), max(value) {}
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
    float Draw(Random& random) const { return min == max ? min : random.Range(min, max); }
};

template <>
struct FieldCodec<ParticleRange> {
    static void Read(const Json& j, ParticleRange& v, ReadContext& ctx);
    static Json Write(const ParticleRange& v, WriteContext& ctx);
};

struct ParticleMainModule {
    float duration = 5;  // seconds of one emission cycle
    bool loop = true;
    float startDelay = 0;
    ParticleRange startLifetime{5};
    ParticleRange startSpeed{5};
    ParticleRange startSize{1};
    Color startColor = Color::White();
    float gravityModifier = 0;  // multiples of the standard gravity
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    bool playOnAwake = true;

    static void Reflect(Fields<ParticleMainModule>& f);
};

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 30;
    int cycles = 1;  // repeats within a cycle; 0 repeats to the cycle's end
    float interval = 0.01f;

    static void Reflect(Fields<ParticleBurst>& f);
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> bursts;

    static void Reflect(Fields<ParticleEmissionModule>& f);
};

// Where particles start and which way they fly, in the emitter's frame: cones and boxes emit along +z.
struct ParticleShapeModule {
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float angle = 25;  // degrees from the axis at the cone's rim
    float radius = 1;
    Vector3 boxSize{1, 1, 1};

    static void Reflect(Fields<ParticleShapeModule>& f);
};

struct ParticleCurveKey {
    float time = 0;  // 0..1 of the particle's life
    float value = 1;

    static void Reflect(Fields<ParticleCurveKey>& f);
};

struct ParticleColorKey {
    float time = 0;
    Color color = Color::White();

    static void Reflect(Fields<ParticleColorKey>& f);
};

// A multiplier of the start size over a particle's life: from `start` to `end`, or through `keys` when given.
struct ParticleSizeOverLifetime {
    bool enabled = false;
    float start = 1;
    float end = 1;
    std::vector<ParticleCurveKey> keys;

    float Evaluate(float normalizedAge) const;
    static void Reflect(Fields<ParticleSizeOverLifetime>& f);
};

// A tint of the start colour over a particle's life: a two-colour gradient, or `keys` when given.
struct ParticleColorOverLifetime {
    bool enabled = false;
    Color start = Color::White();
    Color end = Color::White();
    std::vector<ParticleColorKey> keys;

    Color Evaluate(float normalizedAge) const;
    static void Reflect(Fields<ParticleColorOverLifetime>& f);
};

struct Particle {
    Vector3 position{0, 0, 0};  // in the simulation space
    Vector3 velocity{0, 0, 0};
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float size = 1;
    Color startColor = Color::White();
    Color color = Color::White();

    float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

// Smoke, sparks and confetti: a CPU simulation stepped in Update with scaled time, the same with or without a
// window (the renderer only draws particles()). Seeded per system, so a run repeats exactly.
class ParticleSystem : public Behaviour {
public:
    static constexpr bool kPresentationOnly = true;
    static void Reflect(Fields<ParticleSystem>& f);

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleSizeOverLifetime sizeOverLifetime;
    ParticleColorOverLifetime colorOverLifetime;
    uint32_t randomSeed = 0;  // 0: a seed from the object's path

    // Starts a new cycle (resumes a paused system; does nothing to a playing one).
    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause();
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the system by `dt` seconds (Update does this with the scaled frame time).
    void Simulate(float dt);

    // From Play until Stop, or until a non-looping system has emitted its cycle and its last particle died.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return emitting_ && !paused_; }
    // Playing, or particles still flying.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }

    const std::vector<Particle>& particles() const { return particles_; }
    // For effects that steer live particles (attractors, movers): positions, velocities and ages may change in
    // place; adding or removing particles is the system's own business.
    std::vector<Particle>& mutableParticles() { return particles_; }
    Vector3 WorldPosition(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Reseed();
    void EmitSpan(float from, float to, float stepOffset, float dt);
    // One particle, emitted `preAge` seconds before the end of the step, from the emitter at `emitterPosition`.
    void Spawn(float preAge, const Vector3& emitterPosition);
    void Refresh(Particle& p) const;
    // Gravity in the simulation space.
    Vector3 Gravity() const;

    std::vector<Particle> particles_;
    Random random_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float cycleTime_ = 0;
    float delayLeft_ = 0;
    float rateAccumulator_ = 0;
    uint32_t plays_ = 0;
    Vector3 lastEmitterPosition_{0, 0, 0};
    Vector3 stepStartPosition_{0, 0, 0};
    bool haveLastPosition_ = false;
};

}  // namespace engine
