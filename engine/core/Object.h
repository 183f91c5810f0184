#pragma once

#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
// Shared by an object and every weak handle to it; cleared when the object is freed.
struct Lifeline {
    bool alive = true;
};
}  // namespace detail

// Base of everything that lives in a scene: game objects and their components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return instanceId_; }
    // True once Destroy was called; the object itself goes at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    const std::shared_ptr<detail::Lifeline>& lifeline() const { return lifeline_; }

protected:
    friend class World;
    bool destroying_ = false;   // Destroy was called, or teardown runs
    bool tearingDown_ = false;  // its OnDisable/OnDestroy are running or done

private:
    uint64_t instanceId_;
    std::shared_ptr<detail::Lifeline> lifeline_;
};

// Weak handle to a scene object or component: reads as null once the target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), life_(target ? target->lifeline() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<detail::Lifeline> life_;
};

class GameObject;
class Component;

// Schedules destruction at the end of the current frame (or of the next one when called between frames);
// children and components go with a game object. Safe to call twice or on null.
void Destroy(Object* object);
// Destroys now. Only for tools and teardown: never from inside the frame's own callbacks on the object.
void DestroyImmediate(Object* object);

}  // namespace engine
