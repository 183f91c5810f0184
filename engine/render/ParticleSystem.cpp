/*
 * Steps a CPU particle effect and loads its settings. Simulate does the work for a step: it ages,
 * culls and moves the live particles, then splits the step into start delay and stretches of the
 * emission cycle, handing each stretch to EmitSpan. EmitSpan turns rate and bursts into single
 * birth moments, and Spawn builds a particle for each moment as if it had flown since then. Play,
 * Stop and Pause only set the flags and counters that the next Simulate reads. Positions and
 * velocities stay in the chosen simulation space throughout, so gravity is converted into it, and
 * WorldPosition converts back out.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem);

namespace {

constexpr float kGravity = 9.81f;
// Floor for the cycle length. With a duration of zero the stretches in Simulate would have no
// length, the remaining time would never shrink and its loop would not end.
constexpr float kMinDuration = 0.001f;

uint64_t HashPath(const std::string& text) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    // Bytes are read as unsigned: a signed char above 127 would be sign-extended before the xor
    // and give a different hash from one platform to another.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Piecewise linear through keys sorted by time, held flat before the first and after the last.
template <class Key, class Get, class Mix>
auto EvaluateKeys(const std::vector<Key>& keys, float t, Get get, Mix mix) {
    // Keys must not be empty, since front() is read at once; both callers handle the empty case
    // first. With keys (0, 1) and (0.5, 3), a t of 0.25 gives f = 0.5 and the value 2. Two keys at
    // the same time make a jump: t exactly there takes the first key, anything later starts from
    // the second.
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return mix(get(keys[i - 1]), get(keys[i]), f);
        }
    }
    return get(keys.back());
}

}  // namespace

void FieldCodec<ParticleRange>::Read(const Json& j, ParticleRange& v, ReadContext& ctx) {
    // A plain number sets both bounds equal, and Draw then returns it without using up a random
    // number.
    if (j.is_number()) {
        v = ParticleRange(j.get<float>());
        return;
    }
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        ctx.Fail("expected a number or [min, max]");
    v = ParticleRange(j[0].get<float>(), j[1].get<float>());
}

Json FieldCodec<ParticleRange>::Write(const ParticleRange& v, WriteContext&) {
    // Equal bounds go back to the short form that Read accepts, so 3 is written as 3 and not as
    // [3, 3].
    if (v.min == v.max) return v.min;
    return Json::array({v.min, v.max});
}

void ParticleMainModule::Reflect(Fields<ParticleMainModule>& f) {
    using M = ParticleMainModule;
    f("duration", &M::duration)("loop", &M::loop)("startDelay", &M::startDelay)("startLifetime", &M::startLifetime)(
        "startSpeed", &M::startSpeed)("startSize", &M::startSize)("startColor", &M::startColor)(
        "gravityModifier", &M::gravityModifier)("simulationSpace", &M::simulationSpace)(
        "maxParticles", &M::maxParticles)("playOnAwake", &M::playOnAwake);
}

void ParticleBurst::Reflect(Fields<ParticleBurst>& f) {
    f("time", &ParticleBurst::time)("count", &ParticleBurst::count)("cycles", &ParticleBurst::cycles)(
        "interval", &ParticleBurst::interval);
}

void ParticleEmissionModule::Reflect(Fields<ParticleEmissionModule>& f) {
    f("enabled", &ParticleEmissionModule::enabled)("rateOverTime", &ParticleEmissionModule::rateOverTime)(
        "bursts", &ParticleEmissionModule::bursts);
}

void ParticleShapeModule::Reflect(Fields<ParticleShapeModule>& f) {
    f("enabled", &ParticleShapeModule::enabled)("shapeType", &ParticleShapeModule::shapeType)(
        "angle", &ParticleShapeModule::angle)("radius", &ParticleShapeModule::radius)("boxSize",
                                                                                      &ParticleShapeModule::boxSize);
}

void ParticleCurveKey::Reflect(Fields<ParticleCurveKey>& f) {
    f("time", &ParticleCurveKey::time)("value", &ParticleCurveKey::value);
}

void ParticleColorKey::Reflect(Fields<ParticleColorKey>& f) {
    f("time", &ParticleColorKey::time)("color", &ParticleColorKey::color);
}

float ParticleSizeOverLifetime::Evaluate(float t) const {
    // Without keys t is clamped to 0..1; with keys the first and last values hold outside their
    // range.
    if (keys.empty()) return math::Lerp(start, end, math::Clamp01(t));
    return EvaluateKeys(
        keys, t, [](const ParticleCurveKey& k) { return k.value; },
        [](float a, float b, float f) { return math::Lerp(a, b, f); });
}

void ParticleSizeOverLifetime::Reflect(Fields<ParticleSizeOverLifetime>& f) {
    f("enabled", &ParticleSizeOverLifetime::enabled)("start", &ParticleSizeOverLifetime::start)(
        "end", &ParticleSizeOverLifetime::end)("keys", &ParticleSizeOverLifetime::keys);
}

Color ParticleColorOverLifetime::Evaluate(float t) const {
    if (keys.empty()) return Lerp(start, end, math::Clamp01(t));
    return EvaluateKeys(
        keys, t, [](const ParticleColorKey& k) { return k.color; },
        [](const Color& a, const Color& b, float f) { return Lerp(a, b, f); });
}

void ParticleColorOverLifetime::Reflect(Fields<ParticleColorOverLifetime>& f) {
    f("enabled", &ParticleColorOverLifetime::enabled)("start", &ParticleColorOverLifetime::start)(
        "end", &ParticleColorOverLifetime::end)("keys", &ParticleColorOverLifetime::keys);
}

void ParticleSystem::Reflect(Fields<ParticleSystem>& f) {
    f("main", &ParticleSystem::main)("emission", &ParticleSystem::emission)("shape", &ParticleSystem::shape)(
        "sizeOverLifetime", &ParticleSystem::sizeOverLifetime)("colorOverLifetime", &ParticleSystem::colorOverLifetime)(
        "randomSeed", &ParticleSystem::randomSeed);
}

// ---- control --------------------------------------------------------------------------------------------

void ParticleSystem::Play() {
    // Resuming keeps the cycle time, the remaining delay and the random sequence as they were.
    if (paused_) {
        paused_ = false;
        return;
    }
    // Both flags are needed here. A one-shot system that has finished emitting but still has
    // particles in the air is playing and not emitting, and it may start again; the old particles
    // fly on beside the new ones.
    if (playing_ && emitting_) return;
    Reseed();
    playing_ = emitting_ = true;
    cycleTime_ = 0;
    delayLeft_ = std::max(main.startDelay, 0.0f);
    rateAccumulator_ = 0;
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    // Clearing the pause as well lets particles left behind by a plain stop fly on to their end,
    // because Simulate still moves them while nothing is playing.
    playing_ = emitting_ = paused_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Pause() {
    // An idle, empty system ignores the call. Were it marked paused, the next Play would only lift
    // the pause and start no cycle.
    if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    const Vector3 here = gameObject() ? transform().position() : Vector3(0.0f);
    // A pre-age of 0 starts each particle at the beginning of its life. Spawn still applies the
    // maxParticles limit, so fewer than count may appear.
    for (int i = 0; i < count; ++i) Spawn(0, here);
}

void ParticleSystem::Reseed() {
    // A nonzero randomSeed gives the same sequence on every Play. Otherwise plays_ shifts the path
    // hash, so the second play differs from the first.
    uint64_t seed = randomSeed;
    if (seed == 0) {
        // Several plays of one effect should not look alike, yet every run of the game repeats.
        seed = HashPath(gameObject() ? gameObject()->GetPath() : std::string()) + plays_ * 0x9E3779B97F4A7C15ull;
    }
    random_.Seed(seed);
    ++plays_;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == ParticleSimulationSpace::World || !gameObject()) return p.position;
    return transform().TransformPoint(p.position);
}

void ParticleSystem::OnEnable() {
    // Forgets where the emitter was before it was disabled; otherwise the first step would spread
    // new particles along the line from the old place to the new one.
    haveLastPosition_ = false;
    if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(ParticleStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

// ---- simulation -----------------------------------------------------------------------------------------

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is turned away too. A zero step must not get through,
    // because EmitSpan divides by dt.
    if (!(dt > 0) || paused_) return;
    const Vector3 emitterNow = gameObject() ? transform().position() : Vector3(0.0f);
    stepStartPosition_ = haveLastPosition_ ? lastEmitterPosition_ : emitterNow;

    const Vector3 gravity = Gravity();
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    for (Particle& p : particles_) {
        // Velocity changes before position, and Spawn follows the same order when it catches a new
        // particle up.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        Refresh(p);
    }

    const float duration = std::max(main.duration, kMinDuration);
    float remaining = dt;
    float offset = 0;  // seconds of this step already accounted for
    // Uses up the step piece by piece. With a looping duration of 1, cycleTime_ at 0.9 and a dt of
    // 0.3, the first pass emits 0.9 to 1.0 at offset 0, the cycle wraps, and the second emits 0 to
    // 0.2 at offset 0.1.
    while (emitting_ && remaining > 0) {
        if (delayLeft_ > 0) {
            const float wait = std::min(delayLeft_, remaining);
            delayLeft_ -= wait;
            remaining -= wait;
            offset += wait;
            continue;
        }
        const float span = std::min(remaining, duration - cycleTime_);
        EmitSpan(cycleTime_, cycleTime_ + span, offset, dt);
        cycleTime_ += span;
        remaining -= span;
        offset += span;
        // The small tolerance ends the cycle even when the summed spans land a rounding error
        // short of the duration.
        if (cycleTime_ >= duration - 1e-6f) {
            if (main.loop) {
                cycleTime_ = 0;
            } else {
                cycleTime_ = duration;
                emitting_ = false;
            }
        }
    }
    // Runs after the culling and the emission above, so a one-shot system stops playing in the
    // same step in which its last particle dies.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    lastEmitterPosition_ = emitterNow;
    haveLastPosition_ = true;
}

Vector3 ParticleSystem::Gravity() const {
    const Vector3 g(0, -kGravity * main.gravityModifier, 0);
    if (main.simulationSpace == ParticleSimulationSpace::World || !gameObject()) return g;
    // In local space the downward pull is turned into the emitter's frame, so particles of a
    // tilted emitter still fall straight down in the world.
    return transform().InverseTransformDirection(g);
}

void ParticleSystem::EmitSpan(float from, float to, float stepOffset, float dt) {
    // The cycle still advances while emission is off, but the fraction in rateAccumulator_ stays
    // as it is.
    if (!emission.enabled) return;
    const Vector3 emitterNow = gameObject() ? transform().position() : Vector3(0.0f);
    // A particle emitted part-way through the step starts from where the emitter was then and has already
    // flown for the rest of the step, so a fast emitter leaves an even trail.
    auto spawnAt = [&](float cycleTime) {
        // Seconds from the start of the step to the birth; what is left of dt becomes the
        // particle's pre-age.
        const float into = stepOffset + (cycleTime - from);
        const Vector3 origin = glm::mix(stepStartPosition_, emitterNow, std::clamp(into / dt, 0.0f, 1.0f));
        Spawn(dt - into, origin);
    };
    if (emission.rateOverTime > 0) {
        const float rate = emission.rateOverTime;
        // The accumulator carries the unfinished fraction of a particle between steps. At a rate
        // of 10 with 0.25 carried over, a span of 0.1 gives 1.25: one particle, born 0.075 seconds
        // into the span, and 0.25 is kept.
        const float before = rateAccumulator_;
        const float after = before + rate * (to - from);
        const int count = static_cast<int>(std::floor(after));
        for (int k = 1; k <= count; ++k) spawnAt(from + (static_cast<float>(k) - before) / rate);
        rateAccumulator_ = after - static_cast<float>(count);
    }
    const float duration = std::max(main.duration, kMinDuration);
    for (const ParticleBurst& burst : emission.bursts) {
        for (int cycle = 0; burst.cycles <= 0 || cycle < burst.cycles; ++cycle) {
            const float at = burst.time + static_cast<float>(cycle) * std::max(burst.interval, 0.0f);
            // A burst belongs to the span that starts at or before it and ends after it, so one
            // lying on the border of two steps fires once. With time 0.5, interval 0.25 and 3
            // cycles, a duration of 1 leaves the bursts at 0.5 and 0.75.
            if (at >= duration || at >= to) break;
            if (at >= from) {
                for (int i = 0; i < burst.count; ++i) spawnAt(at);
            }
            // Without an interval the repeats would all fall on one moment, endlessly so when
            // cycles is 0, so the burst fires once.
            if (burst.interval <= 0) break;
        }
    }
}

void ParticleSystem::Spawn(float preAge, const Vector3& emitterPosition) {
    // At the limit a particle is dropped, not postponed.
    if (particleCount() >= main.maxParticles) return;
    Particle p;
    p.lifetime = std::max(main.startLifetime.Draw(random_), 1e-4f);
    const float speed = main.startSpeed.Draw(random_);
    p.startSize = main.startSize.Draw(random_);
    p.startColor = main.startColor;

    Vector3 position(0.0f), direction(0, 0, 1);
    if (shape.enabled) {
        // All three numbers are drawn whatever the shape, so the shape type does not change how
        // far the random sequence moves on.
        const float u = random_.Value(), v = random_.Value(), w = random_.Value();
        switch (shape.shapeType) {
            case ParticleShapeType::Cone: {
                // The square root spreads particles evenly over the disc instead of crowding its
                // centre. A u of 0.25 with radius 1 gives r = 0.5, and an angle of 25 then tilts
                // the flight by 12.5 degrees.
                const float r = shape.radius * std::sqrt(u);
                const float around = 2 * math::kPi * v;
                position = Vector3(r * std::cos(around), r * std::sin(around), 0);
                // The further out on the base, the wider the particle flies: the rim reaches the full angle.
                const float spread = shape.radius > 1e-6f ? r / shape.radius : std::sqrt(w);
                const float tilt = shape.angle * math::kDeg2Rad * spread;
                direction =
                    Vector3(std::sin(tilt) * std::cos(around), std::sin(tilt) * std::sin(around), std::cos(tilt));
                break;
            }
            case ParticleShapeType::Sphere: {
                // An evenly drawn z with an even turn around the axis gives directions spread
                // evenly over the sphere; the cube root below does the same for the volume, a w of
                // 0.125 landing at half the radius.
                const float z = 2 * u - 1, s = std::sqrt(std::max(0.0f, 1 - z * z)), around = 2 * math::kPi * v;
                direction = Vector3(s * std::cos(around), s * std::sin(around), z);
                position = direction * (shape.radius * std::cbrt(w));
                break;
            }
            case ParticleShapeType::Box:
                position = Vector3(u - 0.5f, v - 0.5f, w - 0.5f) * shape.boxSize;
                break;
        }
    }
    if (main.simulationSpace == ParticleSimulationSpace::World && gameObject()) {
        p.position = emitterPosition + transform().TransformVector(position);
        p.velocity = transform().TransformDirection(direction) * speed;
    } else {
        // The emitter's position plays no part here, because local particles move along with the
        // object.
        p.position = position;
        p.velocity = direction * speed;
    }

    const float age = std::max(preAge, 0.0f);
    // With a long step a short-lived particle may be born and die between two frames; it is never
    // stored.
    if (age >= p.lifetime) return;
    p.age = age;
    p.velocity += Gravity() * age;
    p.position += p.velocity * age;
    Refresh(p);
    particles_.push_back(p);
}

void ParticleSystem::Refresh(Particle& p) const {
    const float t = p.normalizedAge();
    // Worked out from the start values each time, so the factors do not pile up from step to step.
    p.size = p.startSize * (sizeOverLifetime.enabled ? sizeOverLifetime.Evaluate(t) : 1.0f);
    p.color = colorOverLifetime.enabled ? Multiply(p.startColor, colorOverLifetime.Evaluate(t)) : p.startColor;
}

}  // namespace engine
