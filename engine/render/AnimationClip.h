#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {

// A named call at a moment of a clip, sent to the animator's object (see IAnimationEventReceiver).
struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string param;
};

// The keyframes of one property: one curve per component of its value.
struct ClipCurve {
    std::string path;      // child path from the animator's object; "" is the object itself
    std::string property;  // see AnimatedProperty
    std::vector<AnimationCurve> channels;
};

// Keyframed values of an object and its children, played by an Animator. Content lives in
// "Animations/<Name>.anim.json":
//   {"length": 1.0, "loop": false,
//    "curves": [{"path": "Lid", "property": "localEulerAngles.x", "keys": [[0, 0], [0.5, -110]]},
//               {"path": "", "property": "localScale", "keys": [[0, [1, 1, 1]], [0.2, [1.2, 1.2, 1.2]]],
//                "interpolation": "Smooth"},
//               {"path": "Glow", "property": "active", "keys": [[0, false], [0.4, true]]}],
//    "events": [{"time": 0.5, "function": "OnOpened", "param": ""}]}
// A key is [time, value]; the value is a number, true/false, a list of numbers or a colour "#rrggbb[aa]".
// Number keys may carry tangents: [time, value, inTangent, outTangent]. Between keys a curve follows its
// "interpolation": "Linear" (default), "Smooth" or "Constant"; true/false keys always step. "length" defaults to
// the time of the last key or event; "loop" to false.
class AnimationClip {
public:
    AnimationClip() = default;

    // "Animations/ChestOpen"; null when no such file exists; throws ContentError for a broken one.
    static std::shared_ptr<AnimationClip> LoadAsset(std::string_view path);
    // Reads clip content; errors name `where` (a file) and the offending curve or event.
    static std::shared_ptr<AnimationClip> FromJson(const Json& json, std::string_view where);

    const std::string& resourcePath() const { return resourcePath_; }
    void SetResourcePath(std::string path) { resourcePath_ = std::move(path); }

    float length() const;
    void SetLength(float seconds) { length_ = seconds; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    const std::vector<ClipCurve>& curves() const { return curves_; }
    // In time order.
    const std::vector<AnimationEvent>& events() const { return events_; }
    void AddCurve(ClipCurve curve) { curves_.push_back(std::move(curve)); }
    void AddEvent(AnimationEvent event);

private:
    std::string resourcePath_;
    std::optional<float> length_;
    bool loop_ = false;
    std::vector<ClipCurve> curves_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
