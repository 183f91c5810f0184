#pragma once

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class Graphic;
struct PointerEvent;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

// Turns this frame's pointer events into interface events.
//
// For each pointer (the mouse is pointer 0, fingers go by id, several at once) it finds the topmost
// graphic under the point: canvases in drawing order (highest sortingOrder, then later in the hierarchy),
// within a canvas the graphic drawn last; only graphics with raycastTarget count, inside the clipping of
// their masks and scroll views, and not under a CanvasGroup that stops blocking raycasts. It then sends
// enter / exit as the pointer moves over objects, down on press, up to the object that took the press,
// click when the release is over that same object, and begin drag / drag / end drag once a pressed pointer
// has moved `pixelDragThreshold` pixels. A drag taken by another object (a scroll view under a button)
// ends the press of the first without a click. Each event goes to the nearest object at or above the hit
// that handles it. A press also moves the selection (the focused input field). The mouse wheel goes to the
// object under the mouse as a scroll event.
class EventSystem : public WorldSystem {
public:
    static constexpr int kOrder = -900;

    explicit EventSystem(World& world);
    ~EventSystem() override;

    // The event system of the current world; null when there is no world.
    static EventSystem* current();

    int Order() const override { return kOrder; }
    void OnBeginFrame() override;

    float pixelDragThreshold = 10;
    // Double clicks: a click within this many seconds of the last one on the same object counts on.
    float multiClickTime = 0.3f;
    // Switched off, pointer events are dropped (scripted transitions block input this way).
    bool enabled = true;

    // Hits under a screen point, topmost first.
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) const;
    // The topmost hit, or null.
    GameObject* Raycast(Vector2 screenPoint) const;

    // Whether the pointer (0 = the mouse) is over an interface object now.
    bool IsPointerOverGameObject(int pointerId = 0) const;
    // State of a pointer the system knows, or null.
    const PointerEventData* pointerData(int pointerId) const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object);

    // The nearest object at or above `object` with an enabled component implementing I.
    template <class I>
    static GameObject* GetEventHandler(GameObject* object);
    // Calls `f(I&)` on each enabled component of `object` implementing I; false when there was none.
    template <class I, class F>
    static bool Execute(GameObject* object, F&& f);
    // Execute on the nearest handler at or above `object`; returns the object that handled it.
    template <class I, class F>
    static GameObject* ExecuteHierarchy(GameObject* object, F&& f);

private:
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> press, rawPress, drag, hit, lastClick;
        std::vector<Ref<GameObject>> hovered;  // from the hit up to its root
    };

    void Process(const PointerEvent& event);
    void Sync(PointerState& state) const;
    void UpdateHover(PointerState& state, GameObject* hit);
    void Press(PointerState& state, GameObject* hit);
    void Drag(PointerState& state);
    void Release(PointerState& state, GameObject* hit);
    void ExitAll(PointerState& state);
    void Scroll(Vector2 delta, Vector2 position);

    std::map<int, PointerState> pointers_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
};

// ---- implementation -------------------------------------------------------------------------------------

template <class I>
GameObject* EventSystem::GetEventHandler(GameObject* object) {
    for (GameObject* g = object; g; g = g->parent()) {
        for (const auto& c : g->components()) {
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return g;
        }
    }
    return nullptr;
}

template <class I, class F>
bool EventSystem::Execute(GameObject* object, F&& f) {
    if (!object) return false;
    // Collected first: a handler may add components or destroy the object.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components()) {
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    }
    for (const Ref<Component>& target : targets) {
        Component* c = target.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        f(*dynamic_cast<I*>(c));
    }
    return !targets.empty();
}

template <class I, class F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* object, F&& f) {
    GameObject* handler = GetEventHandler<I>(object);
    if (handler) Execute<I>(handler, f);
    return handler;
}

}  // namespace engine
