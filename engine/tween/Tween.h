#pragma once

#include <functional>

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Object;
class Transform;

// How a rotation tween turns: the short way to the end orientation, or through the Euler angles as written
// (so 0 to 360 on y is a full turn).
#define ENGINE_ROTATE_MODES(X) X(Fast) X(FastBeyond360)
enum class RotateMode { ENGINE_ROTATE_MODES(ENGINE_ENUMERATOR) };

// Value animations of the current world. A tween runs from the value it finds when it starts (after its
// delay) to `end` over `duration` seconds of scaled time, with the OutQuad ease unless told otherwise; see
// TweenHandle for the settings. Tweens made for a transform or a given target are tied to it: they stop
// silently when it is destroyed, and Kill(target) stops them all. Without a world nothing runs and the handle
// is empty.
class Tween {
public:
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    static TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                          float duration);
    static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                          float duration);
    static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
    // A float of `target` (an alpha, a fill amount); the accessors must stay valid while the target lives.
    static TweenHandle Float(const Object& target, std::function<float()> getter, std::function<void(float)> setter,
                             float end, float duration);

    // World position.
    static TweenHandle Move(Transform& transform, const Vector3& end, float duration);
    static TweenHandle MoveLocal(Transform& transform, const Vector3& end, float duration);
    // Local scale.
    static TweenHandle Scale(Transform& transform, const Vector3& end, float duration);
    static TweenHandle Scale(Transform& transform, float end, float duration);
    // World rotation to the Euler angles `eulerEnd` (degrees).
    static TweenHandle Rotate(Transform& transform, const Vector3& eulerEnd, float duration,
                              RotateMode mode = RotateMode::Fast);
    static TweenHandle RotateLocal(Transform& transform, const Vector3& eulerEnd, float duration,
                                   RotateMode mode = RotateMode::Fast);

    // Shakes the local position (or the local rotation, `strength` in degrees per axis) around its start and
    // puts the start back at the end. `vibrato`: direction changes per second; `randomness` (0 to 180
    // degrees): how far each swing strays from straight back; `fadeOut`: the swings shrink to nothing.
    // The pattern comes from the world's own seeded generator, so a run replays the same shakes.
    static TweenHandle ShakePosition(Transform& transform, float duration, const Vector3& strength = {1, 1, 1},
                                     int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform& transform, float duration, const Vector3& strength = {90, 90, 90},
                                     int vibrato = 10, float randomness = 90, bool fadeOut = true);

    // Calls `callback` once `delay` seconds have passed (a tween of nothing, so it can be killed by handle).
    static TweenHandle DelayedCall(float delay, std::function<void()> callback);

    // Stops every tween of `target`, and for a game object those of its components (its transform's, say);
    // with `complete`, each first jumps to its end and calls OnComplete. Returns how many were stopped.
    static int Kill(const Object& target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object& target);
};

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::RotateMode, ENGINE_ROTATE_MODES);
