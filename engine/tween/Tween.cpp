/*
 * Creates tweens for values, transforms, shakes and delays, and hands them to the TweenSystem of
 * the current world. Each tween is a driver: Begin records the starting value, then Apply turns
 * progress into a new value and writes it. The public calls choose the driver and pass the
 * duration and, where there is one, the target object that Kill and IsTweening go by. Without a
 * current world, starting returns an empty handle and stopping does nothing. Drivers keep plain
 * pointers or references to transforms and do not own them.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {

// Exact at both ends, so a finished tween lands on its end value to the bit.
template <class V>
V Mix(const V& a, const V& b, float t) {
    // At t = 1 the first term is zero and b is left unchanged, while a + (b - a) * t could be off
    // by a rounding error. From 2 to 10 at 0.25 this gives 1.5 + 2.5 = 4.
    return a * (1.0f - t) + b * t;
}
float Mix(float a, float b, float t) {
    return a * (1.0f - t) + b * t;
}
Color Mix(const Color& a, const Color& b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// Tweens a value that can be mixed linearly. The start is read in Begin, not at construction, so
// the tween sets off from whatever the value is by then. Progress beyond 1, as overshooting eases
// give, carries on past the end: from 0 to 10 at 1.1 gives 11.
template <class V>
class ValueDriver final : public TweenDriver {
public:
    ValueDriver(std::function<V()> getter, std::function<void(V)> setter, V end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
    void Begin() override { start_ = getter_(); }
    void Apply(float progress) override { setter_(Mix(start_, end_, progress)); }

private:
    std::function<V()> getter_;
    std::function<void(V)> setter_;
    V start_{};
    V end_;
};

// Turns along the arc between two rotations at an even rate, which mixing the quaternion
// components linearly would not do.
class SlerpDriver final : public TweenDriver {
public:
    SlerpDriver(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
    void Begin() override { start_ = getter_(); }
    // The end is written directly at progress 1, because slerp goes through trigonometry and may
    // flip the sign of the end quaternion to take the shorter arc.
    void Apply(float progress) override { setter_(progress == 1.0f ? end_ : glm::slerp(start_, end_, progress)); }

private:
    std::function<Quaternion()> getter_;
    std::function<void(Quaternion)> setter_;
    Quaternion start_{1, 0, 0, 0};
    Quaternion end_;
};

// Offsets that swing back and forth around the start, decided once per shake.
class ShakeDriver : public TweenDriver {
public:
    ShakeDriver(float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut, uint64_t seed) {
        // The number of swings is vibrato per second times duration: 10 over 0.5 s gives 5. A
        // negative vibrato counts as 0, and there are at least 2 points, which the division by
        // count - 1 below needs.
        const int count = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * duration)));
        const Vector3 mask(strength.x != 0 ? 1.0f : 0.0f, strength.y != 0 ? 1.0f : 0.0f, strength.z != 0 ? 1.0f : 0.0f);
        randomness = std::clamp(randomness, 0.0f, 180.0f);
        // All random numbers are drawn here from the seed, so the same seed and settings give the
        // same shake, however many frames it is played in.
        Random random(seed);
        Vector3 direction = RandomDirection(random);
        points_.resize(static_cast<size_t>(count), Vector3(0.0f));
        // The loop stops one short: the last point stays zero, so the shake comes back to the
        // start even without fading out.
        for (int i = 0; i + 1 < count; ++i) {
            if (i > 0) {
                // Swing back, strayed from straight back by up to `randomness` degrees.
                const Vector3 back = -direction;
                // The axis is perpendicular to the swing, so the turn strays by the full angle. If
                // the random direction is parallel to the swing, the cross product vanishes and up
                // is used, or right when the swing itself is vertical.
                Vector3 axis = glm::cross(back, RandomDirection(random));
                if (glm::length(axis) < 1e-3f) axis = glm::cross(back, math::Up());
                if (glm::length(axis) < 1e-3f) axis = math::Right();
                direction = math::AngleAxis(random.Range(-randomness, randomness), axis) * back;
            }
            // Only the axes that shake take the swing, at full strength.
            Vector3 swing = direction * mask;
            const float length = glm::length(swing);
            // Dropping the axes that do not shake shortens the swing, so it is brought back to
            // length 1. If almost nothing is left, the shaking axes share it equally; the tiny
            // addition avoids normalizing a zero vector when strength is zero on every axis.
            swing = length > 1e-4f ? swing / length : glm::normalize(mask + Vector3(1e-6f));
            // With 5 points the swings have strengths 1, 0.75, 0.5 and 0.25, followed by the zero
            // point.
            const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
            points_[static_cast<size_t>(i)] = swing * strength * fade;
        }
    }

    void Begin() override { CaptureStart(); }
    void Apply(float progress) override { SetOffset(OffsetAt(progress)); }
    // Ignores the final progress and puts the transform back exactly where it started.
    void Finish(float) override { SetOffset(Vector3(0.0f)); }

protected:
    // The subclass remembers its start here, and SetOffset applies offsets relative to that start,
    // so this has to run first. Begin sees to it.
    virtual void CaptureStart() = 0;
    virtual void SetOffset(const Vector3& offset) = 0;

private:
    // Picks points in a cube and keeps those inside the unit sphere, so directions towards the
    // corners are not favoured. Very short vectors are dropped because their direction is
    // unreliable, and after 16 misses a fixed direction ends the search.
    static Vector3 RandomDirection(Random& random) {
        for (int tries = 0; tries < 16; ++tries) {
            const Vector3 v(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
            const float length = glm::length(v);
            if (length > 0.1f && length <= 1.0f) return v / length;
        }
        return math::Right();
    }

    Vector3 OffsetAt(float progress) const {
        // Spreads progress evenly over the points, starting from zero offset. With 5 points,
        // progress 0.5 gives u = 2.5, halfway from points_[1] to points_[2]. At progress 1 the
        // index is held at 4 and the fraction becomes 1, which lands on the last point.
        const float u = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(points_.size());
        const size_t i = std::min(static_cast<size_t>(u), points_.size() - 1);
        const Vector3 from = i == 0 ? Vector3(0.0f) : points_[i - 1];
        return Mix(from, points_[i], u - static_cast<float>(i));
    }

    std::vector<Vector3> points_;
};

class PositionShake final : public ShakeDriver {
public:
    PositionShake(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut,
                  uint64_t seed)
        : ShakeDriver(duration, strength, vibrato, randomness, fadeOut, seed), transform_(t) {}

protected:
    void CaptureStart() override { start_ = transform_.localPosition(); }
    // Sets start plus offset instead of adding to the current position, so offsets do not pile up.
    // Other changes to the local position during the shake are overwritten.
    void SetOffset(const Vector3& offset) override { transform_.SetLocalPosition(start_ + offset); }

private:
    // Not owned: the transform has to be alive whenever the driver is called.
    Transform& transform_;
    Vector3 start_{0.0f};
};

class RotationShake final : public ShakeDriver {
public:
    RotationShake(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut,
                  uint64_t seed)
        : ShakeDriver(duration, strength, vibrato, randomness, fadeOut, seed), transform_(t) {}

protected:
    void CaptureStart() override { start_ = transform_.localRotation(); }
    void SetOffset(const Vector3& offset) override {
        // The offset is read as Euler angles and multiplied on the right, so it turns about the
        // object's own axes. A zero offset writes the recorded rotation itself, free of rounding.
        transform_.SetLocalRotation(offset == Vector3(0.0f) ? start_ : start_ * math::Euler(offset));
    }

private:
    Transform& transform_;
    Quaternion start_{1, 0, 0, 0};
};

// Changes nothing; DelayedCall uses it to let time pass.
class NoDriver final : public TweenDriver {
public:
    void Begin() override {}
    void Apply(float) override {}
};

TweenSystem* System() {
    World* world = World::Current();
    return world ? &world->GetSystem<TweenSystem>() : nullptr;
}

// Common path for all plain value tweens. An empty getter or setter gives an empty handle here,
// where calling it later would throw. A null target means the tween belongs to no object.
template <class V>
TweenHandle StartValue(std::function<V()> getter, std::function<void(V)> setter, V end, float duration,
                       const Object* target) {
    TweenSystem* system = System();
    if (!system || !getter || !setter) return {};
    return system->Start(std::make_unique<ValueDriver<V>>(std::move(getter), std::move(setter), end), duration, target);
}

TweenHandle StartRotation(Transform& t, const Vector3& eulerEnd, float duration, RotateMode mode, bool local) {
    TweenSystem* system = System();
    if (!system) return {};
    Transform* p = &t;
    // Tweens the three angles as plain numbers, so going from 0 to 720 degrees makes two full
    // turns. As quaternions, both ends would be the same rotation and nothing would move.
    if (mode == RotateMode::FastBeyond360) {
        std::function<Vector3()> getter = [p, local] { return local ? p->localEulerAngles() : p->eulerAngles(); };
        std::function<void(Vector3)> setter = [p, local](Vector3 e) {
            local ? p->SetLocalEulerAngles(e) : p->SetEulerAngles(e);
        };
        return system->Start(std::make_unique<ValueDriver<Vector3>>(getter, setter, eulerEnd), duration, &t);
    }
    // The other mode compares rotations, not angles, and takes the shorter way: from 0 to 270
    // degrees it turns 90 degrees backwards.
    auto getter = [p, local] { return local ? p->localRotation() : p->rotation(); };
    auto setter = [p, local](Quaternion q) { local ? p->SetLocalRotation(q) : p->SetRotation(q); };
    return system->Start(std::make_unique<SlerpDriver>(getter, setter, math::Euler(eulerEnd)), duration, &t);
}

}  // namespace

// No target is passed, because the getter and setter can belong to anything. Float is the variant
// that ties the tween to an object.
TweenHandle Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return StartValue<float>(std::move(getter), std::move(setter), end, duration, nullptr);
}

TweenHandle Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                      float duration) {
    return StartValue<Vector2>(std::move(getter), std::move(setter), end, duration, nullptr);
}

TweenHandle Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                      float duration) {
    return StartValue<Vector3>(std::move(getter), std::move(setter), end, duration, nullptr);
}

TweenHandle Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    return StartValue<Color>(std::move(getter), std::move(setter), end, duration, nullptr);
}

TweenHandle Tween::Float(const Object& target, std::function<float()> getter, std::function<void(float)> setter,
                         float end, float duration) {
    return StartValue<float>(std::move(getter), std::move(setter), end, duration, &target);
}

// The transform is passed twice: as a pointer inside the functions and as the target, so that Kill
// and IsTweening on it cover this tween.
TweenHandle Tween::Move(Transform& t, const Vector3& end, float duration) {
    Transform* p = &t;
    return StartValue<Vector3>([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, end, duration, &t);
}

TweenHandle Tween::MoveLocal(Transform& t, const Vector3& end, float duration) {
    Transform* p = &t;
    return StartValue<Vector3>([p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, end,
                               duration, &t);
}

TweenHandle Tween::Scale(Transform& t, const Vector3& end, float duration) {
    Transform* p = &t;
    return StartValue<Vector3>([p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, end, duration,
                               &t);
}

TweenHandle Tween::Scale(Transform& t, float end, float duration) {
    return Scale(t, Vector3(end), duration);
}

TweenHandle Tween::Rotate(Transform& t, const Vector3& eulerEnd, float duration, RotateMode mode) {
    return StartRotation(t, eulerEnd, duration, mode, false);
}

TweenHandle Tween::RotateLocal(Transform& t, const Vector3& eulerEnd, float duration, RotateMode mode) {
    return StartRotation(t, eulerEnd, duration, mode, true);
}

TweenHandle Tween::ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                                 bool fadeOut) {
    TweenSystem* system = System();
    if (!system) return {};
    // The driver needs the duration to work out the number of swings and the system needs it for
    // the length, so both must get the same value. Each shake asks for its own seed.
    auto driver =
        std::make_unique<PositionShake>(t, duration, strength, vibrato, randomness, fadeOut, system->NextShakeSeed());
    // Linear keeps the swings evenly spaced in time; another ease would bunch them up.
    return system->Start(std::move(driver), duration, &t).SetEase(Ease::Linear);
}

TweenHandle Tween::ShakeRotation(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                                 bool fadeOut) {
    TweenSystem* system = System();
    if (!system) return {};
    auto driver =
        std::make_unique<RotationShake>(t, duration, strength, vibrato, randomness, fadeOut, system->NextShakeSeed());
    return system->Start(std::move(driver), duration, &t).SetEase(Ease::Linear);
}

// The delay is the duration of a tween that moves nothing, and the callback runs on its
// completion. Without a current world the handle is empty and the callback is dropped without
// being called.
TweenHandle Tween::DelayedCall(float delay, std::function<void()> callback) {
    TweenSystem* system = System();
    if (!system) return {};
    return system->Start(std::make_unique<NoDriver>(), delay, nullptr)
        .SetEase(Ease::Linear)
        .OnComplete(std::move(callback));
}

// Looks the system up with FindSystem, which may give null, and then reports 0 tweens killed.
int Tween::Kill(const Object& target, bool complete) {
    World* world = World::Current();
    TweenSystem* system = world ? world->FindSystem<TweenSystem>() : nullptr;
    return system ? system->Kill(target, complete) : 0;
}

int Tween::KillAll(bool complete) {
    World* world = World::Current();
    TweenSystem* system = world ? world->FindSystem<TweenSystem>() : nullptr;
    return system ? system->KillAll(complete) : 0;
}

bool Tween::IsTweening(const Object& target) {
    World* world = World::Current();
    TweenSystem* system = world ? world->FindSystem<TweenSystem>() : nullptr;
    // With no world or no tween system nothing can be running, so the answer is false.
    return system && system->IsTweening(target);
}

}  // namespace engine
