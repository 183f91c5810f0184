#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
class Transform;
struct ComponentType;
struct FieldInfo;

// Implemented by components whose animatable values are not plain fields, such as the named properties of a
// renderer's material ("material._ShadowFactor"). Each returns false for a property it does not have.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    virtual bool SetAnimatedFloat(std::string_view property, float value) = 0;
    virtual bool SetAnimatedColor(std::string_view /*property*/, const Color& /*value*/) { return false; }
};

// The Euler angles last written to one transform, shared by all properties of one animator that write its
// angles, so that animating one angle never folds the others through the quaternion (100° reads back as 80°).
struct EulerMemory {
    Quaternion written{1, 0, 0, 0};
    Vector3 euler{0, 0, 0};
    bool known = false;
};

// One value that an animation writes: a property of one object, resolved once. Property names:
//   "localPosition", "localEulerAngles", "localScale"     3 values, or one with ".x", ".y", ".z"
//   "active"                                               the object's own active flag (on from 0.5)
//   "<Component>.enabled"                                  a behaviour's enable switch (on from 0.5)
//   "<Component>.<field>"                                  a number, flag, vector or colour field of a
//                                                          registered component; one part with ".x"…".w"
//                                                          or ".r"…".a"
//   anything else ("material.<name>")                      offered by a component implementing IAnimatable
//                                                          (1 value, or 4 for a colour)
class AnimatedProperty {
public:
    using EulerMemoryFor = std::function<std::shared_ptr<EulerMemory>(Transform&)>;

    // `channels` is the number of values the animation gives. Empty, with `error` set, when nothing on
    // `target` takes the property with that many values.
    static std::optional<AnimatedProperty> Bind(GameObject& target, std::string_view property, int channels,
                                                std::string& error, const EulerMemoryFor& eulerMemoryFor = {});

    int channels() const { return channels_; }
    const std::string& property() const { return property_; }
    // False once the object or component went away, or a write was refused.
    bool alive() const;

    // `values` holds channels() numbers.
    void Write(const float* values);
    // The current value; false when it cannot be read (IAnimatable values).
    bool Read(float* values) const;

private:
    enum class Kind { LocalPosition, LocalEuler, LocalScale, Active, Enabled, Field, Animatable };
    enum class Shape { Number, Integer, Bool, Vector, HexColor };

    AnimatedProperty() = default;
    static bool BindField(AnimatedProperty& p, GameObject& target, std::string_view componentName,
                          std::string_view rest, std::string& error);
    Vector3 CurrentEuler(const Transform& t) const;
    void* FieldObject() const;
    void WriteField(const float* values);
    bool ReadFieldValues(float* out, int& count) const;

    Kind kind_ = Kind::Active;
    Shape shape_ = Shape::Number;
    std::string property_;
    int part_ = -1;  // one component of a vector value, or -1 for all of it
    int channels_ = 1;
    int size_ = 1;  // components of the whole value
    Ref<GameObject> object_;
    Ref<Component> component_;
    const ComponentType* type_ = nullptr;
    const FieldInfo* field_ = nullptr;
    std::vector<Ref<Component>> animatables_;
    std::shared_ptr<EulerMemory> euler_;
    bool broken_ = false;
};

}  // namespace engine
