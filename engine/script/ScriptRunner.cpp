/*
 * Advances a script at the start of each frame and turns its outcome into the application's exit
 * code. Start arms the runner, OnBeginFrame ticks steps in order, and Finish or Fail records the
 * result and asks the application to quit. Once the state leaves Running, further frames and Abort
 * have no effect until Start is called again.
 */
#include "engine/script/ScriptRunner.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

ScriptRunner::ScriptRunner(World&) {}

void ScriptRunner::Start(Script script) {
    script_ = std::move(script);
    next_ = 0;
    state_ = State::Running;
    exitCode_ = 0;
    failure_.clear();
}

int ScriptRunner::currentLine() const {
    return state_ == State::Running && next_ < script_.lines.size() ? script_.lines[next_].line : 0;
}

void ScriptRunner::OnBeginFrame() {
    if (state_ != State::Running) return;
    while (next_ < script_.lines.size()) {
        ScriptLine& line = script_.lines[next_];
        std::string message;
        const StepStatus status = line.step->Tick(message);
        // Checked before the status, so the result already recorded is not overwritten by Fail or
        // Finish below.
        if (state_ != State::Running) return;  // the step ended the script itself (quit)
        if (status == StepStatus::Failed) {
            Fail(line.text + ": " + (message.empty() ? "failed" : message));
            return;
        }
        if (status == StepStatus::Running) return;
        if (!message.empty()) Log::Info("script " + script_.file + ":" + std::to_string(line.line) + ": " + message);
        ++next_;
    }
    Finish(0);
}

void ScriptRunner::Abort(const std::string& why) {
    if (state_ == State::Running) Fail(why);
}

void ScriptRunner::Finish(int exitCode) {
    state_ = State::Passed;
    exitCode_ = exitCode;
    Log::Info("script " + script_.file + ": done");
    Application::Quit(exitCode);
}

void ScriptRunner::Fail(const std::string& what) {
    // Read before the state changes, because currentLine gives 0 once the script is not running.
    const int line = currentLine();
    state_ = State::Failed;
    exitCode_ = kFailureExitCode;
    failure_ = "script " + script_.file + ":" + (line > 0 ? std::to_string(line) + ":" : "") + " " + what;
    Log::Error(failure_);
    Application::Quit(kFailureExitCode);
}

}  // namespace engine
