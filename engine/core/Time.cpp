/*
 * Reads and changes the clock values of the current world, which is looked up on each call, so a
 * result belongs to whichever world is current at that moment. Times are stored as double and
 * narrowed to float on return, so that rounding does not build up in the stored value.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

namespace {
// Returns a reference, so the setters change the world's own state, or idle when no world is
// current.
TimeState& State() {
    static TimeState idle;  // read when no world runs (tools), never written by a frame
    World* w = World::Current();
    return w ? w->time() : idle;
}
}  // namespace

float Time::time() { return static_cast<float>(State().time); }
float Time::deltaTime() { return static_cast<float>(State().deltaTime); }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(State().unscaledDeltaTime); }
float Time::fixedDeltaTime() { return static_cast<float>(State().fixedDeltaTime); }
float Time::fixedTime() { return static_cast<float>(State().fixedTime); }
float Time::timeSinceLevelLoad() {
    const TimeState& t = State();
    return static_cast<float>(t.inFixedStep ? t.levelFixedTime : t.levelTime);
}
float Time::timeScale() { return static_cast<float>(State().timeScale); }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realtime); }
float Time::maximumDeltaTime() { return static_cast<float>(State().maximumDeltaTime); }
int Time::frameCount() { return State().frameCount; }
bool Time::inFixedTimeStep() { return State().inFixedStep; }

// A negative scale becomes 0; the two setters below instead ignore values of zero or less and keep
// the old one.
void Time::SetTimeScale(float scale) { State().timeScale = scale < 0 ? 0 : scale; }
void Time::SetFixedDeltaTime(float seconds) {
    if (seconds > 0) State().fixedDeltaTime = seconds;
}
void Time::SetMaximumDeltaTime(float seconds) {
    if (seconds > 0) State().maximumDeltaTime = seconds;
}

}  // namespace engine
