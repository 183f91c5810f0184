#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

// What a tween drives. The start value is read when the tween starts (after its delay), so a tween created
// and then delayed animates from wherever the value is when it begins.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    virtual void Begin() = 0;
    // `progress` is eased: 0 is the start value, 1 the end value (eases that overshoot go beyond).
    virtual void Apply(float progress) = 0;
    // The last write of a tween that completes; shakes put the start value back instead.
    virtual void Finish(float progress) { Apply(progress); }
};

// One running tween; read and changed through its TweenHandle.
struct TweenState {
    uint64_t id = 0;
    std::unique_ptr<TweenDriver> driver;
    Ref<Object> target;
    bool hasTarget = false;
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    std::optional<AnimationCurve> curve;  // replaces the ease when set
    int loops = 1;                        // -1: forever
    LoopType loopType = LoopType::Restart;
    bool unscaledTime = false;
    bool paused = false;
    bool begun = false;
    bool finished = false;  // completed or killed; swept at the next update
    double elapsed = 0;     // seconds since creation, the delay included
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
};

// Runs the world's tweens after the animators, once per frame, on scaled time (or unscaled time for tweens
// set so, which keeps interface animations going while the game is frozen with a time scale of 0).
class TweenSystem : public WorldSystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;

    int Order() const override { return 10; }
    void OnAnimate() override;

    // Takes over a driver; `target` (may be null) ties the tween to an object: Kill(target) reaches it and
    // the tween stops silently when the object is destroyed.
    TweenHandle Start(std::unique_ptr<TweenDriver> driver, float duration, const Object* target);

    // Kills every tween of `target` (of a game object: also those of its components); with `complete`, each
    // first jumps to its end and calls its OnComplete. Returns how many were killed.
    int Kill(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object& target) const;
    int activeCount() const;

    // Null once the tween completed or was killed.
    TweenState* Find(uint64_t id);
    void Kill(TweenState& tween, bool complete);

    // Seeds for shakes, so the same run shakes the same way.
    uint64_t NextShakeSeed() { return shakeSeeds_.NextU64(); }

private:
    bool TargetLost(const TweenState& tween) const;
    void Advance(TweenState& tween, double dt);
    void Complete(TweenState& tween);
    float Eased(const TweenState& tween, float linear) const;
    void Sweep();

    World& world_;
    std::vector<std::unique_ptr<TweenState>> tweens_;
    std::unordered_map<uint64_t, TweenState*> byId_;
    Random shakeSeeds_{0x5ba4e};
};

}  // namespace engine
