#pragma once

// State machine that plays animation clips on an object and its children.
//
// The controller is written inline in the Animator's content, so templates that nest the same part share it:
//   {"type": "Animator", "fields": {"controller": {
//       "parameters": {"Open": "Trigger", "Grounded": "Bool", "Speed": "Float", "Gear": "Int"},
//       "states": [{"name": "Closed", "clip": "Animations/ChestClosed"},
//                  {"name": "Opening", "clip": "Animations/ChestOpen", "speed": 1.5, "loop": "Once"},
//                  {"name": "Idle", "clip": "Animations/ChestIdle"}],
//       "defaultState": "Closed",
//       "transitions": [{"from": "Closed", "to": "Opening", "trigger": "Open", "duration": 0.1},
//                       {"from": "Opening", "to": "Idle", "exitTime": 1},
//                       {"from": "Any", "to": "Closed", "conditions": [{"parameter": "Speed",
//                                                                       "mode": "Less", "threshold": 0.1}]}]},
//       "updateMode": "Normal", "speed": 1}}
// States: "clip" is a resource path (AnimationClip); "speed" scales the clip; "loop" is "Clip" (as the clip
//   says), "Loop" or "Once". A state without a clip holds still and lasts one second for exit times.
// Transitions: "from" is a state or "Any"; every condition must hold; "trigger" is short for a trigger
//   condition. "exitTime" (normalized time of the source state, 1 = its end) adds the condition that the state
//   has played that far; a transition without conditions waits for exitTime 1. "duration" is the cross-fade
//   in seconds, blending the values of both clips linearly; "offset" the normalized time the destination
//   starts at. Transitions from "Any" lead back into the current state only with "canTransitionToSelf".
//   Transitions are checked once per frame, "Any" first, then the current state's, in the order written;
//   a running cross-fade is not interrupted by them (Play and CrossFade from code do interrupt).
// Conditions: "mode" is "If" / "IfNot" (triggers and bools), "Greater" / "Less" (floats and ints), "Equals" /
//   "NotEqual" (ints) against "threshold". A trigger stays set until a transition uses it or ResetTrigger.
// Events of a clip go to every active and enabled behaviour of the animator's object that implements
// IAnimationEventReceiver, once per pass over their time, also when a frame steps over it.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/World.h"
#include "engine/render/AnimatedProperty.h"
#include "engine/render/AnimationClip.h"

namespace engine {

#define ENGINE_ANIMATOR_PARAMETER_TYPES(X) X(Float) X(Int) X(Bool) X(Trigger)
enum class AnimatorParameterType { ENGINE_ANIMATOR_PARAMETER_TYPES(ENGINE_ENUMERATOR) };
#define ENGINE_ANIMATOR_CONDITION_MODES(X) X(If) X(IfNot) X(Greater) X(Less) X(Equals) X(NotEqual)
enum class AnimatorConditionMode { ENGINE_ANIMATOR_CONDITION_MODES(ENGINE_ENUMERATOR) };
#define ENGINE_ANIMATOR_STATE_LOOPS(X) X(Clip) X(Loop) X(Once)
enum class AnimatorStateLoop { ENGINE_ANIMATOR_STATE_LOOPS(ENGINE_ENUMERATOR) };
#define ENGINE_ANIMATOR_UPDATE_MODES(X) X(Normal) X(UnscaledTime)
enum class AnimatorUpdateMode { ENGINE_ANIMATOR_UPDATE_MODES(ENGINE_ENUMERATOR) };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    static void Reflect(Fields<AnimatorCondition>& f);
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    AnimatorStateLoop loop = AnimatorStateLoop::Clip;
    static void Reflect(Fields<AnimatorState>& f);
};

struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1;  // negative: none
    float duration = 0;
    float offset = 0;
    bool canTransitionToSelf = false;
    static void Reflect(Fields<AnimatorTransition>& f);
};

struct AnimatorController {
    std::map<std::string, AnimatorParameterType> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state
    static void Reflect(Fields<AnimatorController>& f);
};

// Implemented by behaviours that take the events of the clips played on their object.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(std::string_view function, std::string_view param) = 0;
};

class Animator : public Behaviour {
public:
    // Content fields: "controller", "speed", "updateMode".
    static void Reflect(Fields<Animator>& f);

    const AnimatorController& controller() const { return controller_; }
    // Replaces the state machine; playback starts again from the default state.
    void SetController(AnimatorController controller);

    // Parameters. Unknown names and names of another type are reported once and otherwise ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    // Switches to the state at once, `normalizedTime` into it.
    void Play(std::string_view state, float normalizedTime = 0);
    // Blends from what plays now into the state over `duration` seconds.
    void CrossFade(std::string_view state, float duration, float normalizedTime = 0);

    // During a cross-fade the current state is the one faded out; the next state is the one faded in.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view state) const { return GetCurrentStateName() == state; }
    bool IsInTransition() const { return next_.has_value(); }
    const std::string& GetNextStateName() const;
    // Played time of the current state over its clip's length; goes on past 1 (a loop's count of passes).
    float normalizedTime() const;

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = std::max(0.0f, speed); }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // Resolves the clips' objects and properties again (after the hierarchy under the animator changed).
    void Rebind();
    // Plays `dt` seconds and writes the animated values; AnimatorSystem calls it once per frame.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Param {
        AnimatorParameterType type = AnimatorParameterType::Float;
        float number = 0;
        int integer = 0;
        bool flag = false;
    };
    struct Condition {
        int param = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = -1;
        std::vector<Condition> conditions;
        float exitTime = -1;
        float duration = 0;
        float offset = 0;
        bool toSelf = false;
    };
    struct Playback {
        int state = -1;
        double time = 0;    // seconds of clip time, counting every pass of a loop
        bool fresh = true;  // events at exactly `time` have not fired yet
    };
    struct Slot {
        std::string path;
        std::string property;
        std::optional<AnimatedProperty> target;
        int channels = 0;
        float from[4] = {};
        float to[4] = {};
        float fadeStart[4] = {};
        bool hasFrom = false;
        bool hasTo = false;
        bool hasFadeStart = false;
    };
    struct PendingEvent {
        std::string function;
        std::string param;
    };

    void Build();
    void EnsureBuilt();
    int FindState(std::string_view name) const;
    Param* FindParam(std::string_view name, AnimatorParameterType type);
    const Param* FindParam(std::string_view name, AnimatorParameterType type) const;
    void Report(std::string_view message) const;
    std::string Where() const;

    double StateLength(int state) const;
    bool StateLoops(int state) const;
    void StartTransition(int to, float duration, float offset);
    void EvaluateTransitions();
    bool ConditionsHold(const Transition& t) const;
    void AdvancePlayback(Playback& p, double step, std::vector<PendingEvent>& events);
    void CollectEvents(const Playback& p, double from, double to, std::vector<PendingEvent>& events) const;
    const std::vector<int>& SlotsFor(const AnimationClip& clip);
    void Sample(const Playback& p, bool into);
    void WritePose();
    void Dispatch(const std::vector<PendingEvent>& events);

    AnimatorController controller_;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;

    bool built_ = false;
    int defaultState_ = -1;
    std::vector<Transition> transitions_;
    std::vector<std::string> paramNames_;
    std::vector<Param> params_;
    Playback current_;
    std::optional<Playback> next_;
    double fadeDuration_ = 0;
    double fadeElapsed_ = 0;
    std::vector<Slot> slots_;
    std::unordered_map<std::string, int> slotIndex_;
    std::unordered_map<const AnimationClip*, std::vector<int>> clipSlots_;
    std::unordered_map<uint64_t, std::shared_ptr<EulerMemory>> eulerMemory_;
    mutable std::set<std::string, std::less<>> reported_;
};

// Advances every active animator once per frame, before the tweens.
class AnimatorSystem : public WorldSystem {
public:
    explicit AnimatorSystem(World& world) : world_(world) {}
    int Order() const override { return 0; }
    void OnAnimate() override;

    void Add(Animator& animator);
    void Remove(Animator& animator);

private:
    World& world_;
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::AnimatorParameterType, ENGINE_ANIMATOR_PARAMETER_TYPES);
ENGINE_ENUM_NAMES_OF(engine::AnimatorConditionMode, ENGINE_ANIMATOR_CONDITION_MODES);
ENGINE_ENUM_NAMES_OF(engine::AnimatorStateLoop, ENGINE_ANIMATOR_STATE_LOOPS);
ENGINE_ENUM_NAMES_OF(engine::AnimatorUpdateMode, ENGINE_ANIMATOR_UPDATE_MODES);
