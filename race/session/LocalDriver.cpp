/*
 * Puts an AI driver on the local player's car and offers that, plus waiting for its finish, as
 * script commands. Each command's factory checks the arguments and builds a step; the step's
 * `Tick` then reports Running until its condition holds or the timeout inherited from
 * `RaceWaitStep` runs out. The steps look the race up through `GameplayManager::Instance` on every
 * tick, so they can start before the race exists.
 */
#include "race/session/LocalDriver.h"

#include <cmath>
#include <optional>

#include "engine/core/Time.h"
#include "engine/script/Script.h"
#include "race/ai/AISmart.h"
#include "race/manager/GameplayManager.h"

namespace cargame {

// Each missing piece returns false before anything is changed, which is what makes calling again
// next frame harmless.
bool GiveLocalCarDriver(AIType type, DriverView view) {
    GameplayManager* gm = GameplayManager::Instance;
    if (!gm || gm->players.empty()) return false;
    CarController* local = gm->GetLocalPlayer();
    if (!local) return false;
    // The driver is set whatever the view, since the call sits in the initializer. The cast gives
    // null for another driver type or for no driver, so only an `AISmart` with the player's view
    // gets the longer setting; otherwise its look-ahead stays as it was.
    if (auto* smart = dynamic_cast<AISmart*>(local->SetAiType(type)); smart && view == DriverView::Player)
        smart->obstacleLookAhead = AISmart::kPlayerLookAhead;
    return true;
}

namespace {

// Waits on unscaled time, so a frozen race still ends the wait.
class RaceWaitStep : public engine::ScriptStep {
protected:
    explicit RaceWaitStep(double timeout) : timeout_(timeout) {}
    // The clock starts at the first call, not when the step is built. With a timeout of 30 first
    // checked at 12 s, this turns true at 42 s.
    bool TimedOut() {
        if (!start_) start_ = engine::Time::unscaledTime();
        return engine::Time::unscaledTime() - *start_ >= timeout_;
    }
    // `%g` drops trailing zeros: 30 reads "30 s", 2.5 reads "2.5 s".
    std::string Within() const {
        char text[32];
        std::snprintf(text, sizeof text, "%g", timeout_);
        return std::string(text) + " s";
    }

private:
    double timeout_;
    std::optional<double> start_;
};

// The attempt itself is the test: the tick that finds the cars also sets the driver, with the
// player's view by default.
class AutopilotStep : public RaceWaitStep {
public:
    AutopilotStep(AIType type, double timeout) : RaceWaitStep(timeout), type_(type) {}
    engine::StepStatus Tick(std::string& error) override {
        if (GiveLocalCarDriver(type_)) return engine::StepStatus::Done;
        // Checked after the attempt, so even a timeout of 0 gets one try.
        if (!TimedOut()) return engine::StepStatus::Running;
        error = "no race cars within " + Within();
        return engine::StepStatus::Failed;
    }

private:
    AIType type_;
};

// Looks at the local car alone; rivals may still be racing when it is done.
class FinishedStep : public RaceWaitStep {
public:
    explicit FinishedStep(double timeout) : RaceWaitStep(timeout) {}
    engine::StepStatus Tick(std::string& error) override {
        const GameplayManager* gm = GameplayManager::Instance;
        const CarController* local = gm ? gm->GetLocalPlayer() : nullptr;
        if (local && local->GetRaceIsOver()) return engine::StepStatus::Done;
        if (!TimedOut()) return engine::StepStatus::Running;
        // The wording follows this last tick's lookup: a local car that is still driving, or none
        // found at all.
        error = std::string(local ? "the local car has not finished" : "no race") + " within " + Within();
        return engine::StepStatus::Failed;
    }
};

}  // namespace

// Bad arguments are rejected while the step is being built: the factory sets `e` and returns null,
// so no step starts waiting.
void AddRaceScriptCommands(engine::ScriptCommands& commands) {
    commands.Add("autopilot", "autopilot on|off|TYPE [TIMEOUT]",
                 [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<engine::ScriptStep> {
                     if (a.empty() || a.size() > 2) {
                         e = a.empty() ? "missing argument" : "too many arguments";
                         return nullptr;
                     }
                     // Empty means an unknown name. "off" is not empty: it holds `AIType::None`, a
                     // valid choice that removes the driver.
                     std::optional<AIType> type;
                     if (a[0] == "on")
                         type = AIType::Smart;
                     else if (a[0] == "off")
                         type = AIType::None;
                     else
                         type = engine::EnumFromName<AIType>(a[0]);
                     if (!type) {
                         e = "'" + a[0] + "' is neither on, off nor a driver type";
                         return nullptr;
                     }
                     // "autopilot on" waits up to 30 s, "autopilot on 5" up to 5 s. Empty here
                     // means that the given text did not parse.
                     const auto timeout = a.size() > 1 ? engine::ParseSeconds(a[1]) : std::optional<double>(30);
                     if (!timeout) {
                         e = "'" + a[1] + "' is not a timeout in seconds";
                         return nullptr;
                     }
                     return std::make_unique<AutopilotStep>(*type, *timeout);
                 });
    commands.Add("wait-until-finished", "wait-until-finished TIMEOUT",
                 [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<engine::ScriptStep> {
                     if (a.size() != 1) {
                         e = a.empty() ? "missing argument" : "too many arguments";
                         return nullptr;
                     }
                     // Unlike autopilot, this command has no default, so the timeout must be
                     // given.
                     const auto timeout = engine::ParseSeconds(a[0]);
                     if (!timeout) e = "'" + a[0] + "' is not a timeout in seconds";
                     return timeout ? std::make_unique<FinishedStep>(*timeout) : nullptr;
                 });
}

}  // namespace cargame
