/*
 * Turns a handle's id into the live tween state in the current world and reads or changes that
 * state. Each operation looks the state up again through State(), so nothing dangles once a tween
 * is gone, and setters return a copy of the handle to let calls chain whether or not the tween was
 * found.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/tween/TweenSystem.h"

namespace engine {

TweenState* TweenHandle::State() const {
    if (id_ == 0) return nullptr;
    World* world = World::Current();
    TweenSystem* system = world ? world->FindSystem<TweenSystem>() : nullptr;
    return system ? system->Find(id_) : nullptr;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (TweenState* s = State()) {
        s->ease = ease;
        // A set curve takes precedence over the ease, so leaving it would make the new ease have
        // no effect.
        s->curve.reset();
    }
    return *this;
}

TweenHandle TweenHandle::SetEase(const AnimationCurve& curve) const {
    if (TweenState* s = State()) s->curve = curve;
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (TweenState* s = State()) s->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
    if (TweenState* s = State()) {
        // Any negative count becomes -1 (forever) and 0 becomes 1, so -5 gives -1.
        s->loops = count < 0 ? -1 : std::max(1, count);
        s->loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool unscaledTime) const {
    if (TweenState* s = State()) s->unscaledTime = unscaledTime;
    return *this;
}

TweenHandle TweenHandle::SetTarget(const Object& target) const {
    if (TweenState* s = State()) {
        s->target = const_cast<Object*>(&target);
        s->hasTarget = true;
    }
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    if (TweenState* s = State()) s->onComplete = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
    if (TweenState* s = State()) s->onUpdate = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    // The world is not null here, because State() has just found the tween through it.
    if (TweenState* s = State()) World::Current()->GetSystem<TweenSystem>().Kill(*s, complete);
}

void TweenHandle::Pause() const {
    if (TweenState* s = State()) s->paused = true;
}

void TweenHandle::Play() const {
    if (TweenState* s = State()) s->paused = false;
}

bool TweenHandle::IsActive() const {
    return State() != nullptr;
}

bool TweenHandle::IsPlaying() const {
    const TweenState* s = State();
    return s && !s->paused;
}

}  // namespace engine
