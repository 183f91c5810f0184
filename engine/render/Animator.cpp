/*
 * Plays a controller's states on an object: it picks transitions, moves clip time forward, blends
 * two clips during a fade and writes the result to bound properties. AnimatorSystem calls Advance
 * once a frame on each enabled animator, and Advance runs the steps in a fixed order: transitions,
 * time, sampling, writing, events. The controller is compiled lazily into index-based transitions
 * and parameters on first use. Clips share slots, one per object path and property, which is what
 * lets two clips that animate the same value blend. Content mistakes are logged and skipped, not
 * thrown.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

namespace {

// A loop stepped by a huge frame over a tiny clip fires the events of this many passes at most.
constexpr double kMaxPassesPerStep = 1000;

std::string ClipName(const AnimationClip& clip) {
    return clip.resourcePath().empty() ? "a clip" : "clip '" + clip.resourcePath() + "'";
}

// Build uses this to drop conditions that make no sense for a parameter's type, so ConditionsHold
// can read the matching field without checking. A Float cannot be tested for equality, while an
// Int takes all four numeric modes.
bool ModeFits(AnimatorParameterType type, AnimatorConditionMode mode) {
    using M = AnimatorConditionMode;
    switch (type) {
        case AnimatorParameterType::Trigger:
            return mode == M::If;
        case AnimatorParameterType::Bool:
            return mode == M::If || mode == M::IfNot;
        case AnimatorParameterType::Float:
            return mode == M::Greater || mode == M::Less;
        case AnimatorParameterType::Int:
            return mode != M::If && mode != M::IfNot;
    }
    return false;
}

}  // namespace

// ---- content ------------------------------------------------------------------------------------------

void AnimatorCondition::Reflect(Fields<AnimatorCondition>& f) {
    f("parameter", &AnimatorCondition::parameter)("mode", &AnimatorCondition::mode)("threshold",
                                                                                    &AnimatorCondition::threshold);
}

void AnimatorState::Reflect(Fields<AnimatorState>& f) {
    f("name", &AnimatorState::name)("clip", &AnimatorState::clip)("speed", &AnimatorState::speed)("loop",
                                                                                                  &AnimatorState::loop);
}

void AnimatorTransition::Reflect(Fields<AnimatorTransition>& f) {
    f("from", &AnimatorTransition::from)("to", &AnimatorTransition::to)("trigger", &AnimatorTransition::trigger)(
        "conditions", &AnimatorTransition::conditions)("exitTime", &AnimatorTransition::exitTime)(
        "duration", &AnimatorTransition::duration)("offset", &AnimatorTransition::offset)(
        "canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

void AnimatorController::Reflect(Fields<AnimatorController>& f) {
    f("parameters", &AnimatorController::parameters)("states", &AnimatorController::states)(
        "transitions", &AnimatorController::transitions)("defaultState", &AnimatorController::defaultState);
}

// These go through the setters, not straight to the fields, so that assigning a controller also
// marks the compiled data as out of date.
void Animator::Reflect(Fields<Animator>& f) {
    f.Property("controller", &Animator::controller, &Animator::SetController)
        .Property("speed", &Animator::speed, &Animator::SetSpeed)
        .Property("updateMode", &Animator::updateMode, &Animator::SetUpdateMode);
}

// ---- set-up -------------------------------------------------------------------------------------------

void Animator::SetController(AnimatorController controller) {
    controller_ = std::move(controller);
    // Nothing is compiled here; the next Advance, Play, CrossFade or parameter setter does it
    // through EnsureBuilt. That rebuild resets parameters and playback.
    built_ = false;
}

void Animator::EnsureBuilt() {
    if (!built_) Build();
}

std::string Animator::Where() const {
    return "Animator on '" + (gameObject() ? gameObject()->GetPath() : std::string("?")) + "'";
}

void Animator::Report(std::string_view message) const {
    // Each distinct message is logged once per animator. Lookups that fail on each frame would
    // otherwise flood the log. Build does not clear the set, so a message stays silent after a
    // rebuild too.
    if (!reported_.insert(std::string(message)).second) return;
    Log::Error(Where() + ": " + std::string(message));
}

// The first match wins, so of two states with the same name only the earlier one can be reached by
// name.
int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < controller_.states.size(); ++i) {
        if (controller_.states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Compiles the controller: names in transitions become indices into the states and params_, and
// transitions with an unknown name or unsuitable condition are reported and left out. Running
// playback and parameter values are lost.
void Animator::Build() {
    // Set before the work starts, so a controller with mistakes is compiled once and not again on
    // each call.
    built_ = true;
    transitions_.clear();
    paramNames_.clear();
    params_.clear();
    current_ = {};
    next_.reset();
    Rebind();

    for (const auto& [name, type] : controller_.parameters) {
        paramNames_.push_back(name);
        params_.push_back(Param{type});
    }
    auto paramIndex = [this](std::string_view name) {
        for (size_t i = 0; i < paramNames_.size(); ++i) {
            if (paramNames_[i] == name) return static_cast<int>(i);
        }
        return -1;
    };

    for (size_t i = 0; i < controller_.states.size(); ++i) {
        // A state whose name leads to an earlier index is a duplicate; it stays in the list so
        // that the indices still match controller_.states.
        if (FindState(controller_.states[i].name) != static_cast<int>(i))
            Report("two states are named '" + controller_.states[i].name + "'");
    }
    // The first state is the fallback, both when no default is named and when the named one does
    // not exist. Only an empty state list leaves -1, which makes Advance do nothing.
    defaultState_ = controller_.states.empty() ? -1 : 0;
    if (!controller_.defaultState.empty()) {
        const int found = FindState(controller_.defaultState);
        if (found < 0) {
            Report("no default state '" + controller_.defaultState + "'");
        } else {
            defaultState_ = found;
        }
    }

    for (const AnimatorTransition& t : controller_.transitions) {
        Transition compiled;
        const std::string label = "transition '" + t.from + "' -> '" + t.to + "'";
        // -1 stands for "Any" in a compiled transition but for "not found" from FindState, so the
        // check below has to look at the name as well.
        compiled.from = t.from == "Any" ? -1 : FindState(t.from);
        compiled.to = FindState(t.to);
        if (t.from != "Any" && compiled.from < 0) {
            Report(label + ": no state '" + t.from + "'");
            continue;
        }
        if (compiled.to < 0) {
            Report(label + ": no state '" + t.to + "'");
            continue;
        }
        std::vector<AnimatorCondition> conditions = t.conditions;
        // The "trigger" field is shorthand for one more If condition. Since If also suits a Bool,
        // a Bool may be named there, but it is not reset when the transition is taken.
        if (!t.trigger.empty()) conditions.push_back({t.trigger, AnimatorConditionMode::If, 0});
        bool valid = true;
        // The loop goes on after a bad condition so that all mistakes of a transition are reported
        // together. The -1 index it may store is never used, because the transition is dropped
        // afterwards.
        for (const AnimatorCondition& c : conditions) {
            const int param = paramIndex(c.parameter);
            if (param < 0) {
                Report(label + ": no parameter '" + c.parameter + "'");
                valid = false;
            } else if (!ModeFits(params_[static_cast<size_t>(param)].type, c.mode)) {
                Report(label + ": " + std::string(EnumToName(c.mode)) + " does not apply to the " +
                       std::string(EnumToName(params_[static_cast<size_t>(param)].type)) + " '" + c.parameter + "'");
                valid = false;
            }
            compiled.conditions.push_back({param, c.mode, c.threshold});
        }
        if (!valid) continue;
        // A transition with neither an exit time nor conditions would fire at once, so it waits
        // for the state to play through: 1.0 is one full length. With conditions, a negative exit
        // time stays and means no waiting.
        compiled.exitTime = t.exitTime < 0 && conditions.empty() ? 1.0f : t.exitTime;
        compiled.duration = t.duration;
        compiled.offset = t.offset;
        compiled.toSelf = t.canTransitionToSelf;
        transitions_.push_back(std::move(compiled));
    }
}

// Forgets all resolved targets and the tables that index them; they must be cleared together,
// since slotIndex_ and clipSlots_ hold positions in slots_. SlotsFor fills them again when a clip
// is next used, so this also picks up child objects that were added or replaced.
void Animator::Rebind() {
    slots_.clear();
    slotIndex_.clear();
    clipSlots_.clear();
    eulerMemory_.clear();
}

void Animator::OnEnable() {
    if (World* world = World::Current()) world->GetSystem<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
    World* world = World::Current();
    // On the way out the world or its system may not be there, so both are looked up and checked.
    if (AnimatorSystem* system = world ? world->FindSystem<AnimatorSystem>() : nullptr) system->Remove(*this);
}

// ---- parameters ---------------------------------------------------------------------------------------

const Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type) const {
    for (size_t i = 0; i < paramNames_.size(); ++i) {
        if (paramNames_[i] != name) continue;
        if (params_[i].type == type) return &params_[i];
        Report("parameter '" + std::string(name) + "' is a " + std::string(EnumToName(params_[i].type)) + ", not a " +
               std::string(EnumToName(type)));
        return nullptr;
    }
    Report("no parameter '" + std::string(name) + "'");
    return nullptr;
}

Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type) {
    // Setters compile first, so a value set before the first frame is stored in real parameters
    // and not wiped by a later first Build.
    EnsureBuilt();
    // as_const selects the const overload, which does the search; without it this function would
    // call itself. Casting const away is fine because this animator is not const here.
    return const_cast<Param*>(std::as_const(*this).FindParam(name, type));
}

void Animator::SetTrigger(std::string_view name) {
    // The flag stays up until a transition that uses it is taken or ResetTrigger clears it, so a
    // trigger raised during a fade still counts after the fade.
    if (Param* p = FindParam(name, AnimatorParameterType::Trigger)) p->flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, AnimatorParameterType::Trigger)) p->flag = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Bool)) p->flag = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Float)) p->number = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Int)) p->integer = value;
}

bool Animator::GetBool(std::string_view name) const {
    // A const getter cannot compile the controller, so before the first Build it returns false,
    // without reporting anything. GetFloat and GetInteger follow the same rule with zero.
    const Param* p = built_ ? FindParam(name, AnimatorParameterType::Bool) : nullptr;
    return p && p->flag;
}

float Animator::GetFloat(std::string_view name) const {
    const Param* p = built_ ? FindParam(name, AnimatorParameterType::Float) : nullptr;
    return p ? p->number : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const Param* p = built_ ? FindParam(name, AnimatorParameterType::Int) : nullptr;
    return p ? p->integer : 0;
}

// ---- states -------------------------------------------------------------------------------------------

double Animator::StateLength(int state) const {
    const AnimatorState& s = controller_.states[static_cast<size_t>(state)];
    const float length = s.clip ? s.clip->length() : 0.0f;
    return length > 0 ? length : 1.0;
}

// The state's own setting overrides the clip; only the Clip setting asks the clip, and a state
// without one does not loop.
bool Animator::StateLoops(int state) const {
    const AnimatorState& s = controller_.states[static_cast<size_t>(state)];
    switch (s.loop) {
        case AnimatorStateLoop::Loop:
            return true;
        case AnimatorStateLoop::Once:
            return false;
        case AnimatorStateLoop::Clip:
            break;
    }
    return s.clip && s.clip->loop();
}

const std::string& Animator::GetCurrentStateName() const {
    static const std::string none;
    return current_.state >= 0 ? controller_.states[static_cast<size_t>(current_.state)].name : none;
}

const std::string& Animator::GetNextStateName() const {
    static const std::string none;
    return next_ ? controller_.states[static_cast<size_t>(next_->state)].name : none;
}

// Not wrapped for loops: 2.5 seconds into a looping one-second clip gives 2.5. An exit time is
// therefore passed once and stays passed until the state is entered again.
float Animator::normalizedTime() const {
    if (current_.state < 0) return 0;
    return static_cast<float>(current_.time / StateLength(current_.state));
}

void Animator::Play(std::string_view state, float normalizedTime) {
    EnsureBuilt();
    const int index = FindState(state);
    if (index < 0) {
        Report("no state '" + std::string(state) + "' to play");
        return;
    }
    // Jumps without a blend and drops a fade in progress. Nothing is written to the object until
    // the next Advance. The last field marks the playback as fresh, so an event exactly at the
    // start time still fires.
    current_ = Playback{index, normalizedTime * StateLength(index), true};
    next_.reset();
}

void Animator::CrossFade(std::string_view state, float duration, float normalizedTime) {
    EnsureBuilt();
    const int index = FindState(state);
    if (index < 0) {
        Report("no state '" + std::string(state) + "' to cross-fade to");
        return;
    }
    // A fade in progress gives way: what it was fading in becomes what fades out.
    if (next_) {
        // Only two playbacks exist at a time, so the clip that was fading out before is dropped
        // here.
        current_ = *next_;
        next_.reset();
    }
    StartTransition(index, duration, normalizedTime);
}

// Shared by CrossFade and the transitions. `offset` is a fraction of the target state's length:
// 0.5 on a two-second clip starts at 1 second.
void Animator::StartTransition(int to, float duration, float offset) {
    const Playback target{to, offset * StateLength(to), true};
    // An animator that has not played a frame yet already stands in its default state: fade from there.
    if (current_.state < 0 && defaultState_ >= 0) current_ = Playback{defaultState_, 0, true};
    // With no duration, or nothing to fade from, the switch is immediate. This also keeps a zero
    // fadeDuration_ out of running fades.
    if (duration <= 0 || current_.state < 0) {
        current_ = target;
        next_.reset();
        return;
    }
    next_ = target;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    // Start values of an earlier fade must not leak into this one, so all slots are cleared before
    // the incoming clip's slots are read.
    for (Slot& slot : slots_) slot.hasFadeStart = false;
    // Values only the incoming clip animates blend in from where they are now.
    if (const auto& clip = controller_.states[static_cast<size_t>(to)].clip) {
        for (int index : SlotsFor(*clip)) {
            if (index < 0) continue;
            Slot& slot = slots_[static_cast<size_t>(index)];
            // Read fails for values that can only be written; such a slot has no start value and
            // takes the incoming clip's value at full strength.
            slot.hasFadeStart = slot.target && slot.target->Read(slot.fadeStart);
        }
    }
}

// All conditions must hold, and an empty list holds. Build has already removed transitions with
// unknown parameters, so c.param is a valid index.
bool Animator::ConditionsHold(const Transition& t) const {
    for (const Condition& c : t.conditions) {
        const Param& p = params_[static_cast<size_t>(c.param)];
        const float value = p.type == AnimatorParameterType::Int ? static_cast<float>(p.integer) : p.number;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = p.flag;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !p.flag;
                break;
            case AnimatorConditionMode::Greater:
                holds = value > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = value < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is stored as a float, so it is rounded to the nearest whole number
                // before the integers are compared: 2.6 matches 3.
                holds = p.integer == static_cast<int>(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                holds = p.integer != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::EvaluateTransitions() {
    // No transition is considered during a fade, so conditions have to hold still, or again, once
    // it ends. CrossFade is not bound by this.
    if (next_ || current_.state < 0) return;
    // The first pass takes transitions from "Any", the second those of the current state, so "Any"
    // wins whatever the order in the list. Within a pass the first match is taken.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Transition& t : transitions_) {
            if (pass == 0 ? t.from != -1 : t.from != current_.state) continue;
            // Without this, an "Any" transition whose condition stays true would restart its own
            // target over and over.
            if (t.from == -1 && t.to == current_.state && !t.toSelf) continue;
            if (t.exitTime >= 0 && normalizedTime() < t.exitTime) continue;
            if (!ConditionsHold(t)) continue;
            // Only the triggers of the transition actually taken are used up; those of transitions
            // that were rejected stay raised.
            for (const Condition& c : t.conditions) {
                Param& p = params_[static_cast<size_t>(c.param)];
                if (p.type == AnimatorParameterType::Trigger) p.flag = false;
            }
            StartTransition(t.to, t.duration, t.offset);
            return;
        }
    }
}

// ---- playback -----------------------------------------------------------------------------------------

void Animator::Advance(float dt) {
    EnsureBuilt();
    if (controller_.states.empty() || defaultState_ < 0) return;
    if (current_.state < 0) current_ = Playback{defaultState_, 0, true};

    EvaluateTransitions();
    // The animator's speed scales clip time and fade progress alike, so a speed of 0 freezes both.
    const double step = static_cast<double>(dt) * speed_;
    std::vector<PendingEvent> events;
    // Both clips keep running during a fade, and both contribute events.
    AdvancePlayback(current_, step, events);
    if (next_) {
        AdvancePlayback(*next_, step, events);
        fadeElapsed_ += step;
    }
    // Slots keep their values between frames, so the marks are cleared before sampling; otherwise
    // a slot of a clip no longer playing would still be written.
    for (Slot& slot : slots_) slot.hasFrom = slot.hasTo = false;
    Sample(current_, false);
    if (next_) Sample(*next_, true);
    WritePose();
    // The swap comes after WritePose, so the last frame of a fade is written at full weight before
    // the incoming state becomes the current one.
    if (next_ && fadeElapsed_ >= fadeDuration_) {
        current_ = *next_;
        next_.reset();
    }
    // Last: a receiver may change this animator or destroy its object.
    Dispatch(events);
}

void Animator::AdvancePlayback(Playback& p, double step, std::vector<PendingEvent>& events) {
    const AnimatorState& state = controller_.states[static_cast<size_t>(p.state)];
    const double from = p.time;
    // A negative state speed counts as 0, so a state can stand still but not run backwards.
    const double to = from + step * std::max(0.0f, state.speed);
    if (state.clip) CollectEvents(p, from, to, events);
    // Time is kept unwrapped and runs on past the end of the clip. Sample folds or limits it, and
    // CollectEvents needs the full value to see how many passes were crossed.
    p.time = to;
    p.fresh = false;
}

// Picks the events in the interval after `from` up to and including `to`. Because the start is
// left out, an event that falls exactly on a frame boundary fires once and not in both steps.
void Animator::CollectEvents(const Playback& p, double from, double to, std::vector<PendingEvent>& events) const {
    const AnimationClip& clip = *controller_.states[static_cast<size_t>(p.state)].clip;
    if (clip.events().empty()) return;
    const double length = clip.length();
    auto consider = [&](double at, const AnimationEvent& e) {
        // A fresh playback also includes its start, otherwise an event at time 0 would never fire
        // on entry. Strings are copied, as the clip may be gone by the time events are sent.
        if ((at > from || (p.fresh && at == from)) && at <= to) events.push_back({e.function, e.param});
    };
    if (!StateLoops(p.state) || length <= 0) {
        for (const AnimationEvent& e : clip.events()) {
            if (e.time <= length) consider(e.time, e);
        }
        return;
    }
    // Counts passes over the clip: going from 0.9 to 2.1 on a one-second loop covers passes 0, 1
    // and 2, so an event at 0.5 is tried at 0.5, 1.5 and 2.5 and fires for 1.5 only. In a huge
    // step the oldest passes are dropped.
    const double last = std::floor(to / length);
    const double first = std::max(std::floor(from / length), last - kMaxPassesPerStep);
    for (double pass = first; pass <= last; ++pass) {
        for (const AnimationEvent& e : clip.events()) {
            if (e.time <= length) consider(pass * length + e.time, e);
        }
    }
}

// Gives one slot index per curve, in the clip's curve order, with -1 for a curve to leave out. The
// result is cached under the clip's address, so binding happens once and curves added to the clip
// later are not noticed until Rebind. It can grow slots_, so take no Slot reference before calling
// it.
const std::vector<int>& Animator::SlotsFor(const AnimationClip& clip) {
    auto cached = clipSlots_.find(&clip);
    if (cached != clipSlots_.end()) return cached->second;
    std::vector<int> map;
    auto eulerFor = [this](Transform& t) {
        // Keyed by transform, so separate curves for x, y and z of one object's angles share a
        // memory.
        std::shared_ptr<EulerMemory>& memory = eulerMemory_[t.GetInstanceID()];
        if (!memory) memory = std::make_shared<EulerMemory>();
        return memory;
    };
    for (const ClipCurve& curve : clip.curves()) {
        const int channels = static_cast<int>(curve.channels.size());
        // The line break keeps path and property apart, so that "a" with "bc" and "ab" with "c" do
        // not become the same key.
        const std::string key = curve.path + '\n' + curve.property;
        auto found = slotIndex_.find(key);
        if (found != slotIndex_.end()) {
            const Slot& slot = slots_[static_cast<size_t>(found->second)];
            // The clip seen first decides how many values a slot has. Another clip with a
            // different number cannot be blended with it and loses only this curve.
            if (slot.channels != channels) {
                Report(ClipName(clip) + " animates '" + curve.property + "' with " + std::to_string(channels) +
                       " values, another clip with " + std::to_string(slot.channels));
                map.push_back(-1);
            } else {
                map.push_back(found->second);
            }
            continue;
        }
        Slot slot;
        slot.path = curve.path;
        slot.property = curve.property;
        slot.channels = channels;
        GameObject* object = gameObject() ? gameObject()->FindChildPath(curve.path) : nullptr;
        if (!object) {
            Report(ClipName(clip) + ": no object at path '" + curve.path + "'");
        } else if (channels < 1 || channels > 4) {
            Report(ClipName(clip) + ": '" + curve.property + "' has no values");
        } else {
            std::string error;
            slot.target = AnimatedProperty::Bind(*object, curve.property, channels, error, eulerFor);
            // A slot that failed to bind is kept without a target. WritePose passes over it, and
            // the lookup above finds it again, so the bind is not retried each frame.
            if (!slot.target) Report(ClipName(clip) + ": " + error);
        }
        slotIndex_[key] = static_cast<int>(slots_.size());
        map.push_back(static_cast<int>(slots_.size()));
        slots_.push_back(std::move(slot));
    }
    return clipSlots_[&clip] = std::move(map);
}

// Evaluates the clip at its current time into the `to` side for the incoming playback, or the
// `from` side for the current one. Nothing reaches the object yet.
void Animator::Sample(const Playback& p, bool into) {
    const auto& clipPtr = controller_.states[static_cast<size_t>(p.state)].clip;
    if (!clipPtr) return;
    const AnimationClip& clip = *clipPtr;
    const double length = clip.length();
    double t = p.time;
    if (StateLoops(p.state) && length > 0) {
        // A loop folds the time back, 2.5 seconds on a one-second clip becoming 0.5. Otherwise the
        // time stops at the length, which holds the end pose for as long as the state lasts.
        t = std::fmod(t, length);
    } else {
        t = std::min(t, length);
    }
    const std::vector<int>& map = SlotsFor(clip);
    const auto& curves = clip.curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        if (map[i] < 0) continue;
        Slot& slot = slots_[static_cast<size_t>(map[i])];
        float* out = into ? slot.to : slot.from;
        for (int c = 0; c < slot.channels; ++c)
            out[c] = curves[i].channels[static_cast<size_t>(c)].Evaluate(static_cast<float>(t));
        (into ? slot.hasTo : slot.hasFrom) = true;
    }
}

void Animator::WritePose() {
    const bool fading = next_.has_value();
    // The weight of the incoming clip: 0.05 seconds into a 0.2 second fade it is 0.25, so a value
    // going from 10 to 20 is written as 12.5. It stops at 1 when a step overshoots the fade.
    const float w =
        fading && fadeDuration_ > 0 ? static_cast<float>(std::min(1.0, fadeElapsed_ / fadeDuration_)) : 1.0f;
    for (Slot& slot : slots_) {
        // Targets can disappear during play; one lost object must not stop the others from being
        // written.
        if (!slot.target || !slot.target->alive()) continue;
        float blended[4];
        const float* value = nullptr;
        auto mix = [&](const float* a, const float* b) {
            for (int c = 0; c < slot.channels; ++c) blended[c] = a[c] * (1 - w) + b[c] * w;
            return blended;
        };
        if (!fading) {
            if (slot.hasFrom) value = slot.from;
        } else if (slot.hasFrom && slot.hasTo) {
            value = mix(slot.from, slot.to);
        } else if (slot.hasTo) {
            // Only the incoming clip has this value, so it blends from what the object held when
            // the fade began, if that could be read.
            value = slot.hasFadeStart ? mix(slot.fadeStart, slot.to) : slot.to;
        } else if (slot.hasFrom) {
            // Only the outgoing clip has this value. It is written unblended until the fade ends,
            // and then stays as it was last written.
            value = slot.from;
        }
        if (value) slot.target->Write(value);
    }
}

void Animator::Dispatch(const std::vector<PendingEvent>& events) {
    if (events.empty() || !gameObject()) return;
    std::vector<Ref<Behaviour>> receivers;
    // Receivers are gathered before the first call, because a callback may add or remove
    // components and so disturb the list being walked.
    for (const auto& c : gameObject()->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && dynamic_cast<IAnimationEventReceiver*>(b)) receivers.emplace_back(b);
    }
    // Only locals from here on: a receiver may destroy this animator.
    for (const PendingEvent& e : events) {
        for (const Ref<Behaviour>& ref : receivers) {
            Behaviour* b = ref.get();
            // Tested again before each call: an earlier receiver may have destroyed or disabled
            // this one.
            if (!b || !b->isActiveAndEnabled()) continue;
            dynamic_cast<IAnimationEventReceiver*>(b)->OnAnimationEvent(e.function, e.param);
        }
    }
}

// ---- system -------------------------------------------------------------------------------------------

void AnimatorSystem::OnAnimate() {
    const TimeState& time = world_.time();
    // Animators enabled by the callbacks below start next frame.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i].get();
        if (!a || !a->isActiveAndEnabled()) continue;
        const double dt = a->updateMode() == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime;
        a->Advance(static_cast<float>(dt));
    }
    // Empty entries are removed only now, after the loop, so the positions above never shift while
    // animators are running.
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

void AnimatorSystem::Add(Animator& animator) {
    for (const Ref<Animator>& r : animators_) {
        // Adding an animator twice would advance it twice in a frame, at double speed.
        if (r.get() == &animator) return;
    }
    animators_.emplace_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    for (Ref<Animator>& r : animators_) {
        // The entry is emptied, not erased, since this may run from a callback inside OnAnimate,
        // where erasing would shift entries and make the loop skip one.
        if (r.get() == &animator) r.reset();
    }
}

}  // namespace engine
