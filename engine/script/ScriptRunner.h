#pragma once

#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/script/Script.h"

namespace engine {

// Plays a script in a world, one step after the other, advanced at the start of every frame: after the window
// has delivered the frame's device events and before the input system turns the queue into this frame's
// state, so injected keys and clicks are seen in the same frame, exactly like the devices' own.
//
// The end of the script quits the application with status 0 (or the code of `quit CODE`); a failing step
// logs "script FILE:LINE: what failed" and quits with kFailureExitCode. Without an application the result
// is only kept (tests read it).
class ScriptRunner : public WorldSystem {
public:
    static constexpr int kOrder = -1100;  // before InputSystem
    static constexpr int kFailureExitCode = 4;

    enum class State { Idle, Running, Passed, Failed };

    explicit ScriptRunner(World& world);

    int Order() const override { return kOrder; }
    void OnBeginFrame() override;

    // Replaces any script that was playing; the first step runs at the start of the next frame.
    void Start(Script script);
    // Fails the running script from outside (e.g. the game stopped before its end); does nothing otherwise.
    void Abort(const std::string& why);

    State state() const { return state_; }
    bool running() const { return state_ == State::Running; }
    // 0 after the end of the script, CODE after `quit CODE`, kFailureExitCode after a failure.
    int exitCode() const { return exitCode_; }
    // "script FILE:LINE: what failed", empty unless Failed.
    const std::string& failure() const { return failure_; }
    // Line of the step playing now (0 when none).
    int currentLine() const;

    // Ends the script early with this exit code, as `quit` does.
    void Finish(int exitCode);

private:
    void Fail(const std::string& what);

    Script script_;
    size_t next_ = 0;
    State state_ = State::Idle;
    int exitCode_ = 0;
    std::string failure_;
};

}  // namespace engine
