/*
 * Passes control between nested timed routines and turns their waits into records the scheduler
 * can test. Awaiting a child points the shared task's current handle at it, and finishing the
 * child points it back at the awaiting routine, so resuming the task continues the innermost
 * frame. The wait types go through SuspendOn, which reaches the scheduler of the current world.
 */
#include "engine/core/Coroutine.h"

#include "engine/core/CoroutineScheduler.h"
#include "engine/core/World.h"

namespace engine {

using detail::WaitKind;

std::coroutine_handle<> Coroutine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A finished child continues its parent directly; a root has no continuation, so the no-op
    // handle returns control to whoever resumed it.
    if (p.continuation) {
        if (p.task) p.task->current = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Coroutine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    // Set before the child's first instruction runs, because its waits look up the task through
    // their own promise.
    child.task = parent.promise().task;
    child.continuation = parent;
    if (child.task) child.task->current = handle_;
    return handle_;
}

void Coroutine::await_resume() {
    // The child's frame is still owned here, so an exception it stored can be rethrown inside the
    // parent.
    if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
}

namespace {
CoroutineScheduler* Scheduler() {
    World* w = World::Current();
    return w ? &w->coroutines() : nullptr;
}
void SuspendOn(Coroutine::Handle h, WaitKind kind, double deadline = 0, std::function<bool()> predicate = {}) {
    detail::CoroutineTask* task = h.promise().task;
    if (CoroutineScheduler* s = Scheduler(); s && task) s->Suspend(*task, kind, deadline, std::move(predicate));
}
}  // namespace

void WaitForSeconds::await_suspend(Coroutine::Handle h) const {
    World* w = World::Current();
    // The deadline is fixed once, on suspension: 2.5 seconds requested at time 10 gives 12.5.
    SuspendOn(h, WaitKind::ScaledSeconds, (w ? w->time().time : 0.0) + seconds);
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const {
    World* w = World::Current();
    SuspendOn(h, WaitKind::RealSeconds, (w ? w->time().unscaledTime : 0.0) + seconds);
}

void NextFrame::await_suspend(Coroutine::Handle h) const { SuspendOn(h, WaitKind::Frame); }
void NextFixedStep::await_suspend(Coroutine::Handle h) const { SuspendOn(h, WaitKind::FixedStep); }
void EndOfFrame::await_suspend(Coroutine::Handle h) const { SuspendOn(h, WaitKind::EndOfFrame); }
void WaitUntil::await_suspend(Coroutine::Handle h) const { SuspendOn(h, WaitKind::Until, 0, predicate); }

}  // namespace engine
