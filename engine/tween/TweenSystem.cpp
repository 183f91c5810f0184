/*
 * Owns the tweens of one world and advances them once per frame. Start stores a state in the list
 * and indexes it by id; OnAnimate then moves each one through its delay, its driver's Begin,
 * repeated Apply calls and a last Finish. Ending a tween only marks it finished, and Sweep alone
 * frees states, after the frame's loop. That keeps references to a state valid while callbacks
 * start or kill tweens.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Ids are unique across worlds, so a handle kept from an earlier world never reaches a tween of a later one.
std::atomic<uint64_t> g_nextTweenId{1};
// A tween of a component counts as a tween of its game object too, so one call stops a whole element.
bool Targets(const TweenState& tween, const Object& target) {
    if (tween.finished || !tween.hasTarget) return false;
    const Object* own = tween.target.get();
    if (own == &target) return true;
    const auto* component = dynamic_cast<const Component*>(own);
    return component && component->gameObject() == &target;
}

}  // namespace

TweenSystem::TweenSystem(World& world) : world_(world) {}

TweenSystem::~TweenSystem() = default;

TweenHandle TweenSystem::Start(std::unique_ptr<TweenDriver> driver, float duration, const Object* target) {
    auto state = std::make_unique<TweenState>();
    // Counting starts at 1, which leaves 0 free to mean an empty handle.
    state->id = g_nextTweenId++;
    state->driver = std::move(driver);
    state->duration = std::max(0.0f, duration);
    if (target) {
        state->target = const_cast<Object*>(target);
        state->hasTarget = true;
    }
    // The raw pointer stays good when the list grows, because the state lives on the heap and only
    // its owner moves.
    byId_[state->id] = state.get();
    tweens_.push_back(std::move(state));
    return TweenHandle(tweens_.back()->id);
}

TweenState* TweenSystem::Find(uint64_t id) {
    auto it = byId_.find(id);
    // A finished tween may still be in the map until the sweep, so it is filtered out here.
    return it == byId_.end() || it->second->finished ? nullptr : it->second;
}

bool TweenSystem::TargetLost(const TweenState& tween) const {
    // hasTarget tells a tween that never had a target from one whose target is gone; the reference
    // alone is null in both cases.
    if (!tween.hasTarget) return false;
    const Object* target = tween.target.get();
    return !target || target->IsDestroying();
}

float TweenSystem::Eased(const TweenState& tween, float linear) const {
    return tween.curve ? tween.curve->Evaluate(linear) : ApplyEase(tween.ease, linear);
}

void TweenSystem::OnAnimate() {
    const TimeState& time = world_.time();
    // Tweens started by the callbacks below wait for the next frame.
    const size_t count = tweens_.size();
    // Goes by index because a callback may append to the list and invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        TweenState& tween = *tweens_[i];
        Advance(tween, tween.unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    }
    Sweep();
}

void TweenSystem::Advance(TweenState& tween, double dt) {
    if (tween.finished || tween.paused) return;
    if (TargetLost(tween)) {
        tween.finished = true;
        return;
    }
    tween.elapsed += dt;
    if (tween.elapsed < tween.delay) return;
    if (!tween.begun) {
        tween.begun = true;
        tween.driver->Begin();
    }
    const double played = tween.elapsed - tween.delay;
    const double duration = tween.duration;
    // A zero duration completes at once even when looping forever, which also keeps the divisions
    // below from dividing by zero.
    if (duration <= 0 || (tween.loops >= 0 && played >= duration * tween.loops)) {
        Complete(tween);
        return;
    }
    // With delay 0.2, duration 0.5 and 3 loops, elapsed 0.85 gives played 0.65, loop 1 and linear
    // 0.3; Yoyo runs odd loops backwards, so it becomes 0.7.
    const double loop = std::floor(played / duration);
    float linear = static_cast<float>((played - loop * duration) / duration);
    if (tween.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0) linear = 1 - linear;
    tween.driver->Apply(Eased(tween, linear));
    if (tween.onUpdate) tween.onUpdate();
}

void TweenSystem::Complete(TweenState& tween) {
    // Set before any callback runs, so a callback that kills this same tween finds it finished and
    // cannot complete it twice.
    tween.finished = true;
    // A tween completed during its delay has not read its start value yet, and the driver needs
    // Begin before Finish.
    if (!tween.begun) {
        tween.begun = true;
        tween.driver->Begin();
    }
    // An even number of yoyo passes ends where it started.
    const bool backAtStart = tween.loopType == LoopType::Yoyo && tween.loops > 0 && tween.loops % 2 == 0;
    tween.driver->Finish(Eased(tween, backAtStart ? 0.0f : 1.0f));
    // The callbacks may start or kill tweens (and grow the list): work on copies.
    if (auto onUpdate = tween.onUpdate) onUpdate();
    if (auto onComplete = tween.onComplete) onComplete();
}

void TweenSystem::Kill(TweenState& tween, bool complete) {
    if (tween.finished) return;
    // A tween whose target is lost is stopped without completing, so its driver does not write to
    // a destroyed object.
    if (complete && !TargetLost(tween)) {
        Complete(tween);
    } else {
        tween.finished = true;
    }
}

int TweenSystem::Kill(const Object& target, bool complete) {
    // Collected first, since completing a tween can run callbacks that grow the list. A hit that
    // an earlier callback finished is skipped by Kill but still counted.
    std::vector<TweenState*> hits;
    for (const auto& t : tweens_) {
        if (Targets(*t, target)) hits.push_back(t.get());
    }
    for (TweenState* t : hits) Kill(*t, complete);
    return static_cast<int>(hits.size());
}

int TweenSystem::KillAll(bool complete) {
    std::vector<TweenState*> live;
    for (const auto& t : tweens_) {
        if (!t->finished) live.push_back(t.get());
    }
    for (TweenState* t : live) Kill(*t, complete);
    return static_cast<int>(live.size());
}

bool TweenSystem::IsTweening(const Object& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&target](const auto& t) { return !t->finished && t->hasTarget && t->target.get() == &target; });
}

int TweenSystem::activeCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->finished; }));
}

void TweenSystem::Sweep() {
    // The stable partition keeps the surviving tweens in creation order, which is the order they
    // are applied in. Map entries go first, while the states still exist to supply their ids.
    auto done = std::stable_partition(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->finished; });
    for (auto it = done; it != tweens_.end(); ++it) byId_.erase((*it)->id);
    tweens_.erase(done, tweens_.end());
}

}  // namespace engine
