/*
 * Declares the scheduler that owns started routines and the task record it keeps for each. A task
 * is shared state: nested routines and waits reach it through their promises to update the current
 * handle and the wait fields, while the phase runs read them to decide what to resume. Tasks sit
 * behind unique_ptr, so their addresses hold when the list grows.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {

class Behaviour;
struct TimeState;

namespace detail {

enum class WaitKind { None, Frame, FixedStep, ScaledSeconds, RealSeconds, Until, EndOfFrame };

struct CoroutineTask {
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    std::shared_ptr<detail::Lifeline> ownerLife;
    // Outermost frame, which the scheduler destroys; current is the innermost one, the frame to be
    // resumed next.
    Coroutine::Handle root;
    std::coroutine_handle<> current;
    std::shared_ptr<std::function<Coroutine()>> factory;  // keeps a lambda's captures alive, at a fixed address
    WaitKind wait = WaitKind::None;
    double deadline = 0;
    std::function<bool()> predicate;
    int suspendFrame = 0;
    long long suspendFixedStep = 0;
    uint64_t suspendPhase = 0;
    bool running = false;
    // Marks the task for Sweep; once set, the task is not resumed again.
    bool stopped = false;
};

}  // namespace detail

// Runs the timed routines of behaviours in the frame phases.
class CoroutineScheduler {
public:
    explicit CoroutineScheduler(TimeState& time) : time_(time) {}
    ~CoroutineScheduler();

    CoroutineHandle Start(Behaviour& owner, Coroutine routine,
                          std::shared_ptr<std::function<Coroutine()>> factory = nullptr);
    void Stop(CoroutineHandle handle);
    void StopAll(const Behaviour& owner);
    bool IsRunning(CoroutineHandle handle) const;
    size_t count() const;

    // Phases of the frame loop.
    void RunFixedStep();
    void RunFrame();
    void RunEndOfFrame();

    // Called by the waits from inside a routine.
    void Suspend(detail::CoroutineTask& task, detail::WaitKind kind, double deadline = 0,
                 std::function<bool()> predicate = {});

private:
    enum class Phase { FixedStep, Frame, EndOfFrame };
    void RunPhase(Phase phase);
    bool Ready(const detail::CoroutineTask& task, Phase phase) const;
    void Resume(detail::CoroutineTask& task);
    void Sweep();

    TimeState& time_;
    std::vector<std::unique_ptr<detail::CoroutineTask>> tasks_;
    // Starts at 1 because id 0 means an empty handle.
    uint64_t nextId_ = 1;
    // Counts phase runs, so an end-of-frame wait can tell the pass it was made in from a later
    // one.
    uint64_t phase_ = 1;
    bool sweepNeeded_ = false;
};

}  // namespace engine
