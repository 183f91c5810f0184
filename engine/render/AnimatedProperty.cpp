/*
 * Connects a property name from an animation to something on a GameObject, then writes and reads
 * it as one to four floats. Bind resolves the name once into a kind, an optional part and a
 * channel count, trying the transform, the active flag, a registered component's field, and
 * finally components that implement IAnimatable. Write and Read then switch on that kind without
 * parsing the name again. Component fields travel as Json through their own read and write
 * functions, so their shape is learnt from the current value at binding. A write that is refused
 * marks the binding broken, and later calls do nothing.
 */
#include "engine/render/AnimatedProperty.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// ".x" ... ".w" and ".r" ... ".a" name one part of a vector or colour.
int PartIndex(std::string_view suffix) {
    // Both namings share the indices, so "r" also works on a vector and "x" on a colour.
    if (suffix == "x" || suffix == "r") return 0;
    if (suffix == "y" || suffix == "g") return 1;
    if (suffix == "z" || suffix == "b") return 2;
    if (suffix == "w" || suffix == "a") return 3;
    return -1;
}

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

}  // namespace

std::optional<AnimatedProperty> AnimatedProperty::Bind(GameObject& target, std::string_view property, int channels,
                                                       std::string& error, const EulerMemoryFor& eulerMemoryFor) {
    AnimatedProperty p;
    p.property_ = std::string(property);
    p.object_ = &target;

    // Split at the first dot only: "localPosition.y" gives "localPosition" and "y", while
    // "SphereCollider.center.x" keeps "center.x" together for BindField. Without a dot the head is
    // the whole name.
    const size_t dot = property.find('.');
    const std::string_view head = property.substr(0, dot);
    const std::string_view tail = dot == std::string_view::npos ? std::string_view() : property.substr(dot + 1);

    auto transformKind = [](std::string_view name) -> std::optional<Kind> {
        if (name == "localPosition") return Kind::LocalPosition;
        if (name == "localEulerAngles") return Kind::LocalEuler;
        if (name == "localScale") return Kind::LocalScale;
        return std::nullopt;
    };
    if (auto kind = transformKind(head)) {
        p.kind_ = *kind;
        p.size_ = 3;
        if (dot != std::string_view::npos) {
            p.part_ = PartIndex(tail);
            // PartIndex also knows a fourth part (3), which a transform vector lacks.
            if (p.part_ < 0 || p.part_ > 2) {
                error = "unknown part " + Quoted(tail) + " of " + Quoted(head) + " (use x, y or z)";
                return std::nullopt;
            }
        }
        p.channels_ = p.part_ >= 0 ? 1 : 3;
        // The memory comes from the caller. If it returns the same one for each binding of a
        // transform, separate x, y and z curves see each other's last angles.
        if (p.kind_ == Kind::LocalEuler && eulerMemoryFor) p.euler_ = eulerMemoryFor(target.transform());
    } else if (property == "active") {
        p.kind_ = Kind::Active;
        p.channels_ = 1;
    } else if (dot != std::string_view::npos && ComponentRegistry::Instance().Find(head)) {
        if (!BindField(p, target, head, tail, error)) return std::nullopt;
    } else {
        // Names with a dot also land here when their head is not a registered component; they are
        // passed on whole. Whether a component accepts the name is not known until the first
        // Write.
        p.kind_ = Kind::Animatable;
        for (const auto& c : target.components()) {
            if (dynamic_cast<IAnimatable*>(c.get())) p.animatables_.emplace_back(c.get());
        }
        if (p.animatables_.empty()) {
            error = "no component of " + Quoted(target.GetPath()) + " animates " + Quoted(property);
            return std::nullopt;
        }
        // The count selects the interface call later: one value goes to SetAnimatedFloat, four go
        // to SetAnimatedColor.
        if (channels != 1 && channels != 4) {
            error = Quoted(property);
            error += " takes a number or a colour, not ";
            error += std::to_string(channels);
            error += " values";
            return std::nullopt;
        }
        p.channels_ = channels;
    }
    // Write reads channels_ floats from its argument, so a narrower animation would make it read
    // past the end.
    if (p.channels_ != channels) {
        error = Quoted(property);
        error += " takes ";
        error += std::to_string(p.channels_);
        error += " value(s), the animation gives ";
        error += std::to_string(channels);
        return std::nullopt;
    }
    return p;
}

bool AnimatedProperty::BindField(AnimatedProperty& p, GameObject& target, std::string_view componentName,
                                 std::string_view rest, std::string& error) {
    const ComponentType* type = ComponentRegistry::Instance().Find(componentName);
    Component* component = nullptr;
    for (const auto& c : target.components()) {
        // The type must match exactly: a component of a derived class is not found under its
        // base's name. With several of the same type the first one is bound.
        if (std::type_index(typeid(*c)) == type->type) {
            component = c.get();
            break;
        }
    }
    if (!component) {
        error = Quoted(target.GetPath()) + " has no " + std::string(componentName);
        return false;
    }
    // Both must be set before the field is read below, because FieldObject works from them.
    p.component_ = component;
    p.type_ = type;
    // On a Behaviour this name goes to SetEnabled instead of a field. Other components fall
    // through to an ordinary lookup.
    if (rest == "enabled" && dynamic_cast<Behaviour*>(component)) {
        p.kind_ = Kind::Enabled;
        p.channels_ = 1;
        return true;
    }
    p.kind_ = Kind::Field;
    std::string_view fieldName = rest;
    // The full name is tried first, so a field whose own name contains a dot wins over the reading
    // as field and part.
    p.field_ = type->fields ? type->fields->Find(fieldName) : nullptr;
    if (!p.field_) {
        // "color.a": one part of a vector or colour field.
        const size_t dot = rest.rfind('.');
        if (dot != std::string_view::npos && type->fields) {
            fieldName = rest.substr(0, dot);
            p.field_ = type->fields->Find(fieldName);
            p.part_ = PartIndex(rest.substr(dot + 1));
        }
        if (!p.field_ || p.part_ < 0) {
            error = std::string(componentName) + " has no field " + Quoted(rest);
            return false;
        }
    }
    // The field's current value tells its shape.
    WriteContext wctx;
    const Json current = p.field_->write(p.FieldObject(), wctx);
    Color color;
    if (current.is_boolean()) {
        p.shape_ = Shape::Bool;
        p.size_ = 1;
    } else if (current.is_number_integer()) {
        // Tested before the general case because is_number() is true for integers too. WriteField
        // rounds for this shape.
        p.shape_ = Shape::Integer;
        p.size_ = 1;
    } else if (current.is_number()) {
        p.shape_ = Shape::Number;
        p.size_ = 1;
    } else if (current.is_array() && !current.empty() && current.size() <= 4 &&
               std::all_of(current.begin(), current.end(), [](const Json& v) { return v.is_number(); })) {
        p.shape_ = Shape::Vector;
        p.size_ = static_cast<int>(current.size());
    } else if (current.is_string() && ParseHexColor(current.get_ref<const std::string&>().data(),
                                                    current.get_ref<const std::string&>().size(), color)) {
        p.shape_ = Shape::HexColor;
        p.size_ = 4;
    } else {
        error = std::string(componentName) + "." + std::string(fieldName) + " is not a number, flag, vector or colour";
        return false;
    }
    // Rejects a fourth part on a three-number vector as well as any part on a single value, so
    // part_ can later index the values without a check.
    if (p.part_ >= p.size_ || (p.part_ >= 0 && p.size_ == 1)) {
        error = std::string(componentName) + "." + std::string(fieldName) + " has no part " +
                Quoted(rest.substr(rest.rfind('.') + 1));
        return false;
    }
    p.channels_ = p.part_ >= 0 ? 1 : p.size_;
    return true;
}

// Transform properties and the active flag need only the object; enabled flags and fields need
// their component as well. The animatable kind is checked in Write, where each reference is tried
// in turn.
bool AnimatedProperty::alive() const {
    if (broken_ || !object_) return false;
    switch (kind_) {
        case Kind::Enabled:
        case Kind::Field:
            return static_cast<bool>(component_);
        default:
            return true;
    }
}

void* AnimatedProperty::FieldObject() const {
    // Looked up on each use instead of being stored; null when the component or its type is
    // missing.
    Component* c = component_.get();
    return c && type_ ? type_->fieldTarget(c) : nullptr;
}

Vector3 AnimatedProperty::CurrentEuler(const Transform& t) const {
    // Several sets of angles describe the same rotation, so converting back could return others
    // than were written, and changing one part of those would turn the object wrongly. The
    // remembered angles count only while the rotation is still exactly the one stored; if
    // something else turned the object, its real angles are used.
    if (euler_ && euler_->known && t.localRotation() == euler_->written) return euler_->euler;
    return t.localEulerAngles();
}

// `v` must hold as many values as the channel count given to Bind.
void AnimatedProperty::Write(const float* v) {
    if (!alive()) return;
    GameObject& go = *object_;
    Transform& t = go.transform();
    // Keeps the parts that are not animated: with part_ 1, base (1, 2, 3) and v[0] = 9 the result
    // is (1, 9, 3).
    auto merged = [&](Vector3 base) {
        if (part_ >= 0) {
            base[part_] = v[0];
        } else {
            base = Vector3(v[0], v[1], v[2]);
        }
        return base;
    };
    switch (kind_) {
        case Kind::LocalPosition:
            t.SetLocalPosition(merged(t.localPosition()));
            break;
        case Kind::LocalScale:
            t.SetLocalScale(merged(t.localScale()));
            break;
        case Kind::LocalEuler: {
            const Vector3 euler = merged(CurrentEuler(t));
            t.SetLocalEulerAngles(euler);
            // The rotation is read back from the transform, so the comparison in CurrentEuler is
            // against the value it really holds.
            if (euler_) *euler_ = EulerMemory{t.localRotation(), euler, true};
            break;
        }
        case Kind::Active: {
            const bool on = v[0] >= 0.5f;
            // The setter is called only on a change, so a curve that stays above 0.5 does not
            // switch the object on again every frame.
            if (go.activeSelf() != on) go.SetActive(on);
            break;
        }
        case Kind::Enabled: {
            // BindField chose this kind only after a dynamic_cast to Behaviour succeeded, which
            // makes the static_cast valid.
            auto* b = static_cast<Behaviour*>(component_.get());
            const bool on = v[0] >= 0.5f;
            if (b->enabled() != on) b->SetEnabled(on);
            break;
        }
        case Kind::Field:
            WriteField(v);
            break;
        case Kind::Animatable: {
            bool taken = false;
            for (const Ref<Component>& ref : animatables_) {
                auto* a = dynamic_cast<IAnimatable*>(ref.get());
                if (!a) continue;
                // Components are asked in their order on the object, and the first to accept the
                // value ends the search.
                taken = channels_ == 4 ? a->SetAnimatedColor(property_, Color(v[0], v[1], v[2], v[3]))
                                       : a->SetAnimatedFloat(property_, v[0]);
                if (taken) break;
            }
            if (!taken) {
                Log::Warning("nothing on '" + go.GetPath() + "' takes the animated property '" + property_ + "'");
                // Limits the warning to one, since alive() is false from now on.
                broken_ = true;
            }
            break;
        }
    }
}

void AnimatedProperty::WriteField(const float* v) {
    Json value;
    if (shape_ == Shape::Bool) {
        value = v[0] >= 0.5f;
    } else if (shape_ == Shape::Integer) {
        // Rounds to the nearest whole number with halves away from zero, so 2.5 becomes 3 and -2.5
        // becomes -3.
        value = static_cast<long long>(std::lround(v[0]));
    } else if (shape_ == Shape::Number) {
        value = v[0];
    } else {
        float all[4] = {0, 0, 0, 1};
        int count = 0;
        if (part_ >= 0) {
            // A field is set as a whole, so the other parts are fetched first; for "color.a" red,
            // green and blue go back unchanged. If they cannot be read, this write is skipped but
            // the binding stays usable.
            if (!ReadFieldValues(all, count)) return;
            all[part_] = v[0];
        } else {
            for (int i = 0; i < size_; ++i) all[i] = v[i];
        }
        // Colours are handed over as four numbers too, although the field writes itself as a hex
        // string.
        value = Json::array();
        for (int i = 0; i < size_; ++i) value.push_back(all[i]);
    }
    ReadContext ctx;
    ctx.where = "animated property '" + property_ + "' of '" + object_->GetPath() + "'";
    try {
        field_->read(FieldObject(), value, ctx);
    } catch (const ContentError& e) {
        Log::Error(e.what());
        // A value the field refuses is logged once, then the binding stops.
        broken_ = true;
    }
}

// Fills `out`, which needs room for four floats, with the field's present value. It succeeds only
// if the count still equals the size found at binding, so a field that now has another length is
// not misread.
bool AnimatedProperty::ReadFieldValues(float* out, int& count) const {
    WriteContext wctx;
    const Json current = field_->write(FieldObject(), wctx);
    count = 0;
    if (current.is_boolean()) {
        out[count++] = current.get<bool>() ? 1.0f : 0.0f;
    } else if (current.is_number()) {
        out[count++] = current.get<float>();
    } else if (current.is_array()) {
        for (const Json& e : current) {
            // Stops before a fifth element could overrun `out`.
            if (count == 4 || !e.is_number()) return false;
            out[count++] = e.get<float>();
        }
    } else if (current.is_string()) {
        Color c;
        const std::string& s = current.get_ref<const std::string&>();
        if (!ParseHexColor(s.data(), s.size(), c)) return false;
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
        count = 4;
    }
    return count == size_;
}

// Gives the values in the layout that Write takes, so a result can be written back later. On
// false, `out` should not be used.
bool AnimatedProperty::Read(float* out) const {
    if (!alive()) return false;
    const GameObject& go = *object_;
    const Transform& t = go.transform();
    auto split = [&](const Vector3& value) {
        if (part_ >= 0) {
            out[0] = value[part_];
        } else {
            for (int i = 0; i < 3; ++i) out[i] = value[i];
        }
        return true;
    };
    switch (kind_) {
        case Kind::LocalPosition:
            return split(t.localPosition());
        case Kind::LocalScale:
            return split(t.localScale());
        case Kind::LocalEuler:
            return split(CurrentEuler(t));
        case Kind::Active:
            out[0] = go.activeSelf() ? 1.0f : 0.0f;
            return true;
        case Kind::Enabled:
            out[0] = static_cast<Behaviour*>(component_.get())->enabled() ? 1.0f : 0.0f;
            return true;
        case Kind::Field: {
            float all[4];
            int count = 0;
            // Goes through a local array because `out` may have room for just one float when a
            // single part is bound.
            if (!ReadFieldValues(all, count)) return false;
            if (part_ >= 0) {
                out[0] = all[part_];
            } else {
                for (int i = 0; i < count; ++i) out[i] = all[i];
            }
            return true;
        }
        case Kind::Animatable:
            // Nothing is asked of IAnimatable for reading, so such a property has no current value
            // to offer.
            return false;
    }
    return false;
}

}  // namespace engine
