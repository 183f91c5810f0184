/*
 * Runs the game's frame loop and carries components through their life: waking, enabling,
 * starting, ticking and destruction. Activity and enabled changes funnel into RefreshComponent,
 * which compares the wanted state with the recorded one and calls Awake, OnEnable or OnDisable. A
 * behaviour registers at its first waking, waits in pendingStarts_ and gets frame hooks once
 * started. Destruction is queued by ScheduleDestroy and carried out at the end of Frame, or at
 * once by DestroyNow. Removed behaviours leave null slots in the lists, so loops in progress keep
 * valid indices until ProcessDestroyQueue closes the gaps.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
World* g_current = nullptr;
// Means "in no list". A behaviour's registryIndex_ and hookSlots_ have to start at this value, or
// Register would take a new behaviour for one already listed.
constexpr size_t kNoSlot = static_cast<size_t>(-1);
static_assert(Behaviour::kHookCount == 3, "World::hookLists_ holds one list per frame hook");
}  // namespace

World::World() : scenes_(*this), coroutines_(time_) {
    if (g_current) throw std::logic_error("only one engine::World may exist at a time");
    g_current = this;
}

// Scenes go before systems, so OnDisable and OnDestroy of the last objects can still reach the
// services they used. g_current is cleared last for the same reason: Current() works throughout
// the teardown.
World::~World() {
    tearingDown_ = true;
    DestroyScene(scenes_.activeScene());
    DestroyScene(scenes_.persistentScene());
    systems_.clear();
    orderedSystems_.clear();
    phaseSystems_.clear();
    systemIndex_.clear();
    g_current = nullptr;
}

World* World::Current() { return g_current; }

void World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system) {
    WorldSystem* raw = system.get();
    systems_.push_back(std::move(system));
    systemIndex_[type] = raw;
    orderedSystems_.push_back(raw);
    // Stable, so systems of equal Order() keep their creation order: with orders 0 and 10 present,
    // a new 0 lands between them. phaseSystems_ is left alone, since a phase may be running over
    // it.
    std::stable_sort(orderedSystems_.begin(), orderedSystems_.end(),
                     [](const WorldSystem* a, const WorldSystem* b) { return a->Order() < b->Order(); });
}

// ---- lifetime ------------------------------------------------------------------------------------------

void World::RefreshComponent(Component& c) {
    // Can be called repeatedly: awoken_ and enabledState_ record what the component was told, and
    // each is set before its callback, so a callback that leads back here does not get a second
    // call.
    GameObject* go = c.gameObject_;
    if (!go || c.destroying_) return;
    const bool active = go->activeInHierarchy();
    if (active && !c.awoken_) {
        c.awoken_ = true;
        if (auto* b = dynamic_cast<Behaviour*>(&c)) Register(*b);
        c.Awake();
        // Awake may have deactivated or destroyed its own object, and then OnEnable must not
        // follow.
        if (!go->activeInHierarchy() || c.destroying_) return;
    }
    const bool shouldBeEnabled = c.awoken_ && go->activeInHierarchy() && c.IsEnabledSelf() && !c.destroying_;
    if (shouldBeEnabled && !c.enabledState_) {
        c.enabledState_ = true;
        c.OnEnable();
    } else if (!shouldBeEnabled && c.enabledState_) {
        c.enabledState_ = false;
        c.OnDisable();
    }
    // Routines end when the game object goes inactive; disabling just the behaviour leaves them
    // running.
    if (!go->activeInHierarchy()) {
        if (auto* b = dynamic_cast<Behaviour*>(&c)) coroutines_.StopAll(*b);
    }
}

void World::Register(Behaviour& b) {
    if (b.registryIndex_ != kNoSlot) return;
    b.registryIndex_ = behaviours_.size();
    behaviours_.push_back(&b);
    for (int hook = 0; hook < Behaviour::kHookCount; ++hook) {
        // hooks_ has one bit per hook: hook 2 is tested with 1 << 2 = 4. A behaviour enters just
        // the lists whose bit it carries, and its other hookSlots_ stay at kNoSlot.
        if (!(b.hooks_ & (1u << hook))) continue;
        b.hookSlots_[hook] = hookLists_[hook].size();
        hookLists_[hook].push_back(&b);
    }
    pendingStarts_.push_back(&b);
}

namespace {
// Depth first, an object's components ahead of its children's, so ancestors wake before
// descendants. The entries are Refs because callbacks run over the list can destroy components
// further on; those then read as null.
void CollectComponents(GameObject& go, std::vector<Ref<Component>>& out) {
    for (const auto& c : go.components()) out.emplace_back(c.get());
    for (int i = 0; i < go.childCount(); ++i) CollectComponents(*go.GetChild(i), out);
}
}  // namespace

void World::WakeTree(GameObject& object) {
    std::vector<Ref<Component>> list;
    CollectComponents(object, list);
    for (auto& ref : list) {
        if (Component* c = ref.get()) RefreshComponent(*c);
    }
}

void World::OnComponentAttached(Component& component) {
    if (constructing()) return;
    RefreshComponent(component);
}

void World::EndConstruction(GameObject* root) {
    if (constructionDepth_ > 0) --constructionDepth_;
    if (root) WakeTree(*root);
}

void World::OnActiveChanged(GameObject& object) {
    const bool parentActive = object.parent() ? object.parent()->activeInHierarchy() : true;
    object.UpdateActiveInHierarchy(parentActive);
    if (constructing()) return;
    WakeTree(object);
}

void World::OnBehaviourEnabledChanged(Behaviour& behaviour) {
    if (constructing()) return;
    RefreshComponent(behaviour);
}

void World::ScheduleDestroy(Object& object) {
    // The flag doubles as the queue's duplicate guard. The hook loops test it as well, so a
    // scheduled behaviour gets no further hooks this frame; for a game object the flags of its
    // components are set later, in MarkTearingDown.
    if (object.destroying_) return;
    object.destroying_ = true;
    destroyQueue_.emplace_back(&object);
}

void World::TearDown(Component& c) {
    if (c.enabledState_) {
        c.enabledState_ = false;
        c.OnDisable();
    }
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        coroutines_.StopAll(*b);
        if (b->registryIndex_ != kNoSlot) {
            // Emptied, not erased: erasing would shift the later entries, whose behaviours store
            // their positions, and upset a hook loop running over the list.
            behaviours_[b->registryIndex_] = nullptr;
            b->registryIndex_ = kNoSlot;
            for (int hook = 0; hook < Behaviour::kHookCount; ++hook) {
                if (b->hookSlots_[hook] == kNoSlot) continue;
                hookLists_[hook][b->hookSlots_[hook]] = nullptr;
                b->hookSlots_[hook] = kNoSlot;
            }
            behavioursRemoved_ = true;
        }
        // pendingStarts_ holds plain pointers, so RunStarts would otherwise call into a freed
        // behaviour.
        std::replace(pendingStarts_.begin(), pendingStarts_.end(), b, static_cast<Behaviour*>(nullptr));
    }
}

void World::TearDown(GameObject& object) {
    std::vector<Ref<Component>> list;
    CollectComponents(object, list);
    // Mark the whole subtree first, so callbacks below see it as going.
    MarkTearingDown(object);
    for (auto& ref : list) {
        if (Component* c = ref.get()) TearDown(*c);
    }
    // A separate pass, so no OnDestroy is called from here until the whole subtree has been
    // disabled. A component that never awoke gets no OnDestroy.
    for (auto& ref : list) {
        Component* c = ref.get();
        if (c && c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
    }
}

void World::MarkTearingDown(GameObject& object) {
    object.destroying_ = object.tearingDown_ = true;
    for (const auto& c : object.components()) c->destroying_ = c->tearingDown_ = true;
    for (int i = 0; i < object.childCount(); ++i) MarkTearingDown(*object.GetChild(i));
}

void World::DestroyNow(Object& object) {
    if (object.tearingDown_) return;  // an outer teardown frees it
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        TearDown(*go);
        auto& list = go->parent_ ? go->parent_->children_ : go->scene()->roots_;
        // Looked up after TearDown, whose callbacks may have changed the list. The owner is moved
        // out and the entry erased before the object is freed, so destructors meet a list that no
        // longer holds it.
        auto it = std::find_if(list.begin(), list.end(), [go](const auto& p) { return p.get() == go; });
        if (it != list.end()) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            list.erase(it);
            owned.reset();
        }
        return;
    }
    if (auto* c = dynamic_cast<Component*>(&object)) {
        GameObject* go = c->gameObject_;
        if (!go) return;
        if (c == go->transform_) {
            Log::Error("a transform cannot be destroyed on its own; destroy its game object");
            // ScheduleDestroy may have set the flag; left on, it would make RefreshComponent
            // ignore the transform from now on.
            c->destroying_ = false;
            return;
        }
        c->destroying_ = c->tearingDown_ = true;
        TearDown(*c);
        if (c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
        auto it = std::find_if(go->components_.begin(), go->components_.end(),
                               [c](const auto& p) { return p.get() == c; });
        if (it != go->components_.end()) {
            std::unique_ptr<Component> owned = std::move(*it);
            go->components_.erase(it);
        }
    }
}

void World::DestroyScene(Scene& scene) {
    while (!scene.roots_.empty()) {
        GameObject* root = scene.roots_.back().get();
        DestroyNow(*root);
        // A root that refused to go (should not happen) must not loop forever.
        if (!scene.roots_.empty() && scene.roots_.back().get() == root) scene.roots_.pop_back();
    }
}

void World::ProcessDestroyQueue() {
    // Callbacks may schedule more objects, so batches are taken until none is left. An object
    // freed along with an earlier one reads as null through its Ref.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& ref : batch) {
            if (Object* o = ref.get()) DestroyNow(*o);
        }
    }
    if (!behavioursRemoved_) return;
    behavioursRemoved_ = false;
    // Compact the behaviour list.
    size_t w = 0;
    // w never passes r, so an entry is not overwritten before it is read: [A, null, C] becomes [A,
    // C], and C's registryIndex_ goes from 2 to 1. The hook lists are closed up the same way.
    for (size_t r = 0; r < behaviours_.size(); ++r) {
        if (Behaviour* b = behaviours_[r]) {
            b->registryIndex_ = w;
            behaviours_[w++] = b;
        }
    }
    behaviours_.resize(w);
    for (int hook = 0; hook < Behaviour::kHookCount; ++hook) {
        std::vector<Behaviour*>& list = hookLists_[hook];
        size_t kept = 0;
        for (Behaviour* b : list) {
            if (!b) continue;
            b->hookSlots_[hook] = kept;
            list[kept++] = b;
        }
        list.resize(kept);
    }
}

// ---- frame loop ---------------------------------------------------------------------------------------

void World::RunStarts() {
    std::vector<Behaviour*> waiting;
    // Indexed, because a Start can register behaviours and make the vector reallocate.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Behaviour* b = pendingStarts_[i];
        if (!b) continue;
        pendingStarts_[i] = nullptr;
        if (!b->isActiveAndEnabled()) {
            waiting.push_back(b);
            continue;
        }
        b->started_ = true;
        b->Start();
    }
    // Behaviours created during the Starts above wait for the next frame, like the inactive ones.
    for (Behaviour* b : pendingStarts_)
        if (b) waiting.push_back(b);
    pendingStarts_.swap(waiting);
}

// Systems may be created from inside a phase (a tween callback wakes the first animator); the phase goes on
// over the list it started with, and the next phase takes the new one. Copied only when a system was added.
const std::vector<WorldSystem*>& World::SystemsSnapshot() {
    // Comparing sizes is enough, because systems are added but not removed before the world ends.
    if (phaseSystems_.size() != orderedSystems_.size()) phaseSystems_ = orderedSystems_;
    return phaseSystems_;
}

template <class F>
void World::ForEachWithHook(int hook, F&& f) {
    // Indexed: a hook may add behaviours to the list it runs over. enabledState_ is active-and-enabled of an
    // awake behaviour, kept in the behaviour itself, so the test reads no other object.
    const bool presenting = this->presenting();
    for (size_t i = 0; i < hookLists_[hook].size(); ++i) {
        Behaviour* b = hookLists_[hook][i];
        if (!b || !b->started_ || !b->enabledState_ || b->destroying_) continue;
        if (b->presentationOnly_ && !presenting) continue;
        f(*b);
    }
}

template <class F>
void World::ForEachBehaviour(F&& f) {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->started_ || !b->enabledState_ || b->destroying_) continue;
        f(*b);
    }
}

void World::Frame(double unscaledDelta) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    const Clock::time_point frameStart = Clock::now();
    inFrame_ = true;
    TimeState& t = time_;
    // The clamp caps how many fixed steps one slow frame can cause; realtime below takes the delta
    // unclamped.
    const double dt = std::clamp(unscaledDelta, 0.0, t.maximumDeltaTime);
    t.frameCount += 1;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    t.realtime += unscaledDelta;
    t.deltaTime = dt * t.timeScale;
    t.time += t.deltaTime;
    t.levelTime += t.deltaTime;

    for (WorldSystem* s : SystemsSnapshot()) s->OnBeginFrame();
    scenes_.FinishBackgroundLoad();
    RunStarts();

    const Clock::time_point simulationStart = Clock::now();
    if (t.timeScale > 0) {
        t.fixedAccumulator += t.deltaTime;
        const double frameTime = t.time;
        const double frameDelta = t.deltaTime;
        // Frame and step lengths rarely add up exactly in binary (1/60 against 1/60 rounded to float): a
        // remainder within a ten-thousandth of a step counts as a whole step, so rounding cannot skip one.
        const double tolerance = t.fixedDeltaTime * 1e-4;
        // With steps of 0.02 and an accumulator of 0.05, two steps run and 0.01 stays for the next
        // frame.
        while (t.fixedAccumulator >= t.fixedDeltaTime - tolerance) {
            t.fixedAccumulator -= t.fixedDeltaTime;
            if (std::abs(t.fixedAccumulator) < tolerance) t.fixedAccumulator = 0;
            t.fixedTime += t.fixedDeltaTime;
            t.levelFixedTime += t.fixedDeltaTime;
            t.fixedStepCount += 1;
            t.inFixedStep = true;
            // Inside a step, time and deltaTime show the fixed values, so the same reads work in
            // FixedUpdate and Update; the frame's values are put back after the step.
            t.time = t.fixedTime;
            t.deltaTime = t.fixedDeltaTime;
            ForEachWithHook(Behaviour::kFixedUpdateHook, [](Behaviour& b) { b.FixedUpdate(); });
            for (WorldSystem* s : SystemsSnapshot()) s->OnFixedStep(static_cast<float>(t.fixedDeltaTime));
            coroutines_.RunFixedStep();
            t.inFixedStep = false;
            t.time = frameTime;
            t.deltaTime = frameDelta;
        }
    }

    const Clock::time_point scriptsStart = Clock::now();
    ForEachWithHook(Behaviour::kUpdateHook, [](Behaviour& b) { b.Update(); });
    coroutines_.RunFrame();
    for (WorldSystem* s : SystemsSnapshot()) s->OnAnimate();
    ForEachWithHook(Behaviour::kLateUpdateHook, [](Behaviour& b) { b.LateUpdate(); });
    const Clock::time_point drawingStart = Clock::now();
    for (WorldSystem* s : SystemsSnapshot()) s->OnRender();
    const Clock::time_point drawingEnd = Clock::now();
    coroutines_.RunEndOfFrame();
    for (WorldSystem* s : SystemsSnapshot()) s->OnEndFrame();
    ProcessDestroyQueue();
    inFrame_ = false;
    scenes_.FinishDeferredLoad();
    // Begin-frame work, Starts and everything after rendering appear just in total, so the three
    // parts do not add up to it.
    profile_.simulation = ms(simulationStart, scriptsStart);
    profile_.scripts = ms(scriptsStart, drawingStart);
    profile_.drawing = ms(drawingStart, drawingEnd);
    profile_.total = ms(frameStart, Clock::now());
}

void World::SetPaused(bool paused) {
    ForEachBehaviour([paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void World::SetFocused(bool focused) {
    ForEachBehaviour([focused](Behaviour& b) { b.OnApplicationFocus(focused); });
}

}  // namespace engine
