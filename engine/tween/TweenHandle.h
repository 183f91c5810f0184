#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/EnumNames.h"
#include "engine/tween/Ease.h"

namespace engine {

class AnimationCurve;
class Object;
struct TweenState;

// How a tween with several loops plays them: each from the start again, or back and forth.
#define ENGINE_LOOP_TYPES(X) X(Restart) X(Yoyo)
enum class LoopType { ENGINE_LOOP_TYPES(ENGINE_ENUMERATOR) };

// Refers to one tween of the current world. Every operation on a tween that has completed or was killed
// does nothing, so a handle may be kept and used after its tween is gone. Setters chain:
//     Tween::Move(t, end, 0.3f).SetEase(Ease::OutBack).SetDelay(0.15f).OnComplete([] { ... });
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}

    TweenHandle SetEase(Ease ease) const;
    // Progress follows the curve over [0, 1] instead of an ease.
    TweenHandle SetEase(const AnimationCurve& curve) const;
    TweenHandle SetDelay(float seconds) const;
    // `count` plays in all (-1: forever).
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
    // True: runs on unscaled time, unaffected by the time scale.
    TweenHandle SetUpdate(bool unscaledTime) const;
    // Ties the tween to an object (see Tween::Kill).
    TweenHandle SetTarget(const Object& target) const;
    // Called once, when the tween reaches its end (or is completed or killed with completion).
    TweenHandle OnComplete(std::function<void()> callback) const;
    // Called after each write of the value.
    TweenHandle OnUpdate(std::function<void()> callback) const;

    // Stops the tween; with `complete`, it first jumps to its end and calls OnComplete.
    void Kill(bool complete = false) const;
    // Jumps to the end, calls OnComplete and stops.
    void Complete() const { Kill(true); }
    void Pause() const;
    void Play() const;

    // Not yet completed or killed.
    bool IsActive() const;
    // Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const;

    uint64_t id() const { return id_; }
    bool operator==(const TweenHandle&) const = default;

private:
    TweenState* State() const;

    uint64_t id_ = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::LoopType, ENGINE_LOOP_TYPES);
