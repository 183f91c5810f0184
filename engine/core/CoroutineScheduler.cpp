/*
 * Keeps the list of started routines and resumes those whose wait has come due in the phase being
 * run. Start runs a routine up to its first wait; the wait calls Suspend, which stamps the task
 * with the current frame, step and phase counts, and later RunPhase passes compare those stamps in
 * Ready before calling Resume. Stopping or finishing marks a task, and Sweep removes marked tasks
 * and destroys their frames.
 */
#include "engine/core/CoroutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

using detail::CoroutineTask;
using detail::WaitKind;

CoroutineScheduler::~CoroutineScheduler() {
    // Coroutine handles do not own their frames, so the roots must be destroyed by hand.
    for (auto& t : tasks_) {
        if (t->root) t->root.destroy();
    }
}

CoroutineHandle CoroutineScheduler::Start(Behaviour& owner, Coroutine routine,
                                          std::shared_ptr<std::function<Coroutine()>> factory) {
    Coroutine::Handle h = routine.release();
    if (!h) return {};
    auto task = std::make_unique<CoroutineTask>();
    task->id = nextId_++;
    task->owner = &owner;
    task->ownerLife = owner.lifeline();
    task->root = h;
    task->current = h;
    task->factory = std::move(factory);
    // The waits find the task through the promise, so this link must exist before the first
    // Resume.
    h.promise().task = task.get();
    CoroutineTask* raw = task.get();
    tasks_.push_back(std::move(task));
    const CoroutineHandle handle{raw->id};
    // The body runs here up to its first wait, so it may already be finished when the handle is
    // returned.
    Resume(*raw);
    return handle;
}

void CoroutineScheduler::Suspend(CoroutineTask& task, WaitKind kind, double deadline,
                                 std::function<bool()> predicate) {
    task.wait = kind;
    task.deadline = deadline;
    task.predicate = std::move(predicate);
    // Ready requires the count that matters for the wait's kind to have moved past its stamp, so a
    // wait cannot come due in the very pass that made it.
    task.suspendFrame = time_.frameCount;
    task.suspendFixedStep = time_.fixedStepCount;
    task.suspendPhase = phase_;
}

void CoroutineScheduler::Resume(CoroutineTask& task) {
    if (task.stopped || task.root.done()) return;
    // Cleared first, so that a wait recorded during resume() can be told from a suspension that
    // recorded none.
    task.wait = WaitKind::None;
    task.running = true;
    task.current.resume();
    task.running = false;
    if (task.root.done()) {
        // A root has no parent to rethrow into, so its exception ends here as a log line and does
        // not reach the frame loop.
        if (auto ex = task.root.promise().exception) {
            try {
                std::rethrow_exception(ex);
            } catch (const std::exception& e) {
                Log::Error(std::string("timed routine failed: ") + e.what());
            } catch (...) {
                Log::Error("timed routine failed with an unknown error");
            }
        }
        task.stopped = true;
        sweepNeeded_ = true;
    } else if (task.wait == WaitKind::None && !task.stopped) {
        // Suspended on something other than our waits: treat it as a frame wait rather than losing it.
        Suspend(task, WaitKind::Frame);
    }
}

void CoroutineScheduler::Stop(CoroutineHandle handle) {
    if (!handle) return;
    for (auto& t : tasks_) {
        if (t->id == handle.id && !t->stopped) {
            t->stopped = true;
            sweepNeeded_ = true;
        }
    }
    // The call may come from inside a routine, whose executing frame must not be destroyed; the
    // marked tasks then stay until a later sweep, such as the one ending RunPhase.
    if (!std::any_of(tasks_.begin(), tasks_.end(), [](const auto& t) { return t->running; })) Sweep();
}

void CoroutineScheduler::StopAll(const Behaviour& owner) {
    bool any = false;
    for (auto& t : tasks_) {
        if (t->owner == &owner && !t->stopped) {
            t->stopped = true;
            any = true;
        }
    }
    if (any) {
        sweepNeeded_ = true;
        if (!std::any_of(tasks_.begin(), tasks_.end(), [](const auto& t) { return t->running; })) Sweep();
    }
}

bool CoroutineScheduler::IsRunning(CoroutineHandle handle) const {
    if (!handle) return false;
    // True from the start until the routine finishes or is stopped, including while it is
    // suspended in a wait.
    return std::any_of(tasks_.begin(), tasks_.end(),
                       [&](const auto& t) { return t->id == handle.id && !t->stopped && !t->root.done(); });
}

size_t CoroutineScheduler::count() const {
    return static_cast<size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->stopped && !t->root.done(); }));
}

namespace {
// Sums of frame times are not exact in binary; a wait due within a microsecond is due.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

bool CoroutineScheduler::Ready(const CoroutineTask& t, Phase phase) const {
    if (t.stopped || t.running) return false;
    switch (t.wait) {
        case WaitKind::FixedStep:
            return phase == Phase::FixedStep && time_.fixedStepCount > t.suspendFixedStep;
        case WaitKind::Frame:
            return phase == Phase::Frame && time_.frameCount > t.suspendFrame;
        case WaitKind::ScaledSeconds:
            // The frame test makes even a zero-second wait last until a later frame. With a
            // deadline of 12.5, a clock reading 12.4999995 already counts as due.
            return phase == Phase::Frame && time_.frameCount > t.suspendFrame && time_.time + kTimeEpsilon >= t.deadline;
        case WaitKind::RealSeconds:
            return phase == Phase::Frame && time_.frameCount > t.suspendFrame && time_.unscaledTime + kTimeEpsilon >= t.deadline;
        case WaitKind::Until:
            return phase == Phase::Frame && time_.frameCount > t.suspendFrame && t.predicate && t.predicate();
        case WaitKind::EndOfFrame:
            // If the wait is made in pass 5 and the end-of-frame pass is number 6, it is due in
            // that same frame; made during pass 6 itself, it has to wait for a later end-of-frame
            // pass.
            return phase == Phase::EndOfFrame && phase_ > t.suspendPhase;
        case WaitKind::None:
            return false;
    }
    return false;
}

void CoroutineScheduler::RunPhase(Phase phase) {
    ++phase_;
    // Routines started during this phase are appended and not resumed again in it.
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
        CoroutineTask& t = *tasks_[i];
        // The task shares the lifeline, so it can be read after the owner is gone, without
        // touching the raw owner pointer.
        if (!t.ownerLife || !t.ownerLife->alive) {
            t.stopped = true;
            sweepNeeded_ = true;
            continue;
        }
        if (Ready(t, phase)) Resume(t);
    }
    if (sweepNeeded_) Sweep();
}

void CoroutineScheduler::RunFixedStep() { RunPhase(Phase::FixedStep); }
void CoroutineScheduler::RunFrame() { RunPhase(Phase::Frame); }
void CoroutineScheduler::RunEndOfFrame() { RunPhase(Phase::EndOfFrame); }

void CoroutineScheduler::Sweep() {
    sweepNeeded_ = false;
    std::vector<std::unique_ptr<CoroutineTask>> dead;
    // A stable partition keeps the surviving routines in the order they were started, which is the
    // order they are resumed in.
    auto it = std::stable_partition(tasks_.begin(), tasks_.end(),
                                    [](const auto& t) { return !(t->stopped && !t->running); });
    for (auto d = it; d != tasks_.end(); ++d) dead.push_back(std::move(*d));
    tasks_.erase(it, tasks_.end());
    // Frames are destroyed after the list is consistent: destroying a frame may run destructors that stop
    // other routines.
    for (auto& t : dead) {
        // The task, and with it the factory holding a lambda's captures, outlives the frame that
        // may use them.
        if (t->root) t->root.destroy();
        t->root = {};
    }
}

}  // namespace engine
