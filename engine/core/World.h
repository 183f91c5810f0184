#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/CoroutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class World;

// A service of the world that takes part in the frame loop (physics, input, tweens, rendering ...).
// Phases run systems in ascending Order(), then in creation order.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual int Order() const { return 0; }
    // Start of the frame: poll devices and window, dispatch pointer events.
    virtual void OnBeginFrame() {}
    // Inside each fixed step, after FixedUpdate: the physics step and its callbacks.
    virtual void OnFixedStep(float /*dt*/) {}
    // After Update and its routines: animators and tweens.
    virtual void OnAnimate() {}
    virtual void OnRender() {}
    // After the end-of-frame routines, before deferred destruction.
    virtual void OnEndFrame() {}
};

// Everything one running game holds: scenes, time, routines, services. One world exists at a time; the
// static facades (Time, Physics, Input ...) read the current one.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    TimeState& time() { return time_; }
    SceneManager& scenes() { return scenes_; }
    CoroutineScheduler& coroutines() { return coroutines_; }

    // The system of type T, created on first use as T(World&).
    template <class T>
    T& GetSystem() {
        auto it = systemIndex_.find(typeid(T));
        if (it != systemIndex_.end()) return *static_cast<T*>(it->second);
        auto owned = std::make_unique<T>(*this);
        T* raw = owned.get();
        AddSystem(typeid(T), std::move(owned));
        return *raw;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systemIndex_.find(typeid(T));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Runs one frame of the loop; `unscaledDelta` is the real time since the previous frame.
    void Frame(double unscaledDelta);
    bool inFrame() const { return inFrame_; }

    // Where the last frame's time went, in milliseconds of wall time (for benchmarks and profiling).
    struct FrameProfile {
        double simulation = 0;  // fixed steps: FixedUpdate, physics, contacts, fixed-step routines
        double scripts = 0;     // Update, routines, animators and tweens, LateUpdate
        double drawing = 0;     // the render phase
        double total = 0;       // the whole frame
    };
    const FrameProfile& lastFrameProfile() const { return profile_; }

    // Whether anything shows this world's frames: a renderer counts itself in while it exists. Tests force it on to
    // check that a headless run with presentation gives the same game. Presentation-only behaviours run only then.
    bool presenting() const { return drawers_ > 0 || presentationForced_; }
    static bool Presenting() { return Current() && Current()->presenting(); }
    void AddDrawer() { ++drawers_; }
    void RemoveDrawer() { --drawers_; }
    void ForcePresentation(bool on) { presentationForced_ = on; }

    // Application state changes, sent to every active behaviour.
    void SetPaused(bool paused);
    void SetFocused(bool focused);

    // --- used by the engine's own objects ---------------------------------------------------------------
    void ScheduleDestroy(Object& object);
    void DestroyNow(Object& object);
    // While a construction scope is open, new components wait; closing it wakes the whole tree.
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction(GameObject* root);
    bool constructing() const { return constructionDepth_ > 0; }
    void OnComponentAttached(Component& component);
    void OnActiveChanged(GameObject& object);
    void OnBehaviourEnabledChanged(Behaviour& behaviour);
    void DestroyScene(Scene& scene);

private:
    void AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system);
    void WakeTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void RefreshComponent(Component& component);
    void Register(Behaviour& behaviour);
    void RunStarts();
    const std::vector<WorldSystem*>& SystemsSnapshot();
    template <class F>
    void ForEachBehaviour(F&& f);
    template <class F>
    void ForEachWithHook(int hook, F&& f);
    void ProcessDestroyQueue();
    void TearDown(GameObject& object);
    void TearDown(Component& component);
    void MarkTearingDown(GameObject& object);

    TimeState time_;
    SceneManager scenes_;
    CoroutineScheduler coroutines_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> orderedSystems_;
    std::vector<WorldSystem*> phaseSystems_;  // what the running phase iterates
    std::unordered_map<std::type_index, WorldSystem*> systemIndex_;
    std::vector<Behaviour*> behaviours_;  // registered behaviours in creation order; null when gone
    bool behavioursRemoved_ = false;      // a slot of behaviours_ was emptied since the last compaction
    // Per frame hook (FixedUpdate, Update, LateUpdate), the behaviours whose class overrides it.
    std::vector<Behaviour*> hookLists_[3];
    std::vector<Behaviour*> pendingStarts_;
    std::vector<Ref<Object>> destroyQueue_;
    int constructionDepth_ = 0;
    bool inFrame_ = false;
    FrameProfile profile_;
    bool tearingDown_ = false;
    int drawers_ = 0;
    bool presentationForced_ = false;
};

}  // namespace engine
