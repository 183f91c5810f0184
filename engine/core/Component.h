#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Something attached to a game object. Every component gets the lifetime hooks; only behaviours get the
// per-frame and physics hooks.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    // The registered type name ("Rigidbody", "Image"), or the C++ name when the type was never registered.
    std::string TypeName() const;

    template <class T>
    T* GetComponent() const;

    // Called once, when the object is first active in the hierarchy (at once for an active object).
    virtual void Awake() {}
    // Called each time the component becomes active and enabled.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Called before the component is freed, when it had been awake.
    virtual void OnDestroy() {}

    // Whether the component takes part (behaviours and colliders can be switched off).
    virtual bool IsEnabledSelf() const { return true; }
    bool isActiveAndEnabled() const;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool enabledState_ = false;  // OnEnable has run and OnDisable has not
};

// A component with an enable switch, the frame and physics hooks, and timed routines.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool IsEnabledSelf() const override { return enabled_; }

    // Once, before the first Update or FixedUpdate the behaviour gets.
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Runs the routine now up to its first wait. The routine belongs to this behaviour: it stops when the
    // object is deactivated or destroyed. Returns an empty handle (and runs nothing) on an inactive object.
    CoroutineHandle StartCoroutine(Coroutine routine);
    // Same, for a lambda routine: the callable is kept alive with the routine, so its captures stay valid.
    CoroutineHandle StartCoroutine(std::function<Coroutine()> factory);
    bool IsRunning(CoroutineHandle handle) const;
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    bool started() const { return started_; }

    // The behaviour's frame hooks write only what is drawn or heard: particles, marks, visible spins, cameras.
    // While nothing draws the world, the frame loop skips them; nothing the game's rules read may depend on them.
    // A class declares it with `static constexpr bool kPresentationOnly = true;`, an instance decides with
    // SetPresentationOnly (a spin that turns no collider).
    bool presentationOnly() const { return presentationOnly_; }

    // The per-frame hooks a behaviour's class overrides; the frame loop calls only those.
    enum Hook : int { kFixedUpdateHook = 0, kUpdateHook = 1, kLateUpdateHook = 2, kHookCount = 3 };

protected:
    void SetPresentationOnly(bool value) { presentationOnly_ = value; }

private:
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    bool presentationOnly_ = false;
    bool started_ = false;
    unsigned hooks_ = (1u << kHookCount) - 1;  // bit per Hook; all until the adding code knows the class
    size_t registryIndex_ = static_cast<size_t>(-1);  // slot in the world's behaviour list
    size_t hookSlots_[kHookCount] = {static_cast<size_t>(-1), static_cast<size_t>(-1), static_cast<size_t>(-1)};
};

// The hooks of Behaviour that T overrides (itself or through a base between them).
template <class T>
constexpr unsigned BehaviourHooksOf() {
    using Plain = void (Behaviour::*)();
    unsigned hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) hooks |= 1u << Behaviour::kFixedUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) hooks |= 1u << Behaviour::kUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) hooks |= 1u << Behaviour::kLateUpdateHook;
    return hooks;
}

template <class T>
constexpr bool PresentationOnlyClass() {
    if constexpr (requires { T::kPresentationOnly; }) {
        return T::kPresentationOnly;
    } else {
        return false;
    }
}

}  // namespace engine
