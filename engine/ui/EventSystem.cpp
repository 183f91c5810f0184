/*
 * Each frame this turns raw pointer input into calls on interface handlers, with one state record
 * per pointer kept in a map. A raycast over the draw list finds the object under a pointer; hover
 * is brought up to date first, then press, drag or release runs from what the record remembers.
 * Records hold objects as Refs, because handlers may destroy them in the middle of a gesture, and
 * Sync copies those Refs into the event data handed out. Pointers without an event are raycast
 * again after the others, and the wheel comes last.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

EventSystem::EventSystem(World& world) {
    world.GetSystem<InputSystem>();
}

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
    World* world = World::Current();
    return world ? &world->GetSystem<EventSystem>() : nullptr;
}

// The draw list runs back to front, so walking it in reverse yields the topmost hit first.
// Clearing the output up front leaves it empty when there is no canvas system.
void EventSystem::RaycastAll(Vector2 p, std::vector<RaycastResult>& out) const {
    out.clear();
    const CanvasSystem* canvases = CanvasSystem::Find();
    if (!canvases) return;
    std::vector<UIDrawItem> items;
    canvases->CollectDrawList(items);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const UIDrawItem& item = *it;
        if (!item.graphic->raycastTarget || !item.blocksRaycasts) continue;
        if (item.clipped && !item.clipRect.Contains(p)) continue;
        if (!item.graphic->HitTest(p)) continue;
        out.push_back(RaycastResult{item.graphic->gameObject(), item.graphic, item.canvas});
    }
}

GameObject* EventSystem::Raycast(Vector2 p) const {
    std::vector<RaycastResult> hits;
    RaycastAll(p, hits);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.hit;
}

// The result points into the map: a finger's entry is erased when it lifts, so don't keep the
// pointer across frames.
const PointerEventData* EventSystem::pointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // A handler that changes the selection from within OnDeselect or OnSelect is ignored, which
    // prevents recursion.
    if (selecting_ || selected_.get() == object) return;
    selecting_ = true;
    GameObject* old = selected_.get();
    // Stored before the handlers run, so they already read the new selection.
    selected_ = object;
    Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

void EventSystem::OnBeginFrame() {
    const InputSystem* input = World::Current() ? World::Current()->FindSystem<InputSystem>() : nullptr;
    if (!input || !enabled) return;
    std::vector<int> seen;
    for (const PointerEvent& e : input->pointerEvents()) {
        seen.push_back(e.fingerId);
        Process(e);
    }
    // Pointers that stayed put still see the interface move under them.
    for (auto& [id, state] : pointers_) {
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        UpdateHover(state, Raycast(state.data.position));
    }
    if (input->scrollDelta() != Vector2(0, 0)) Scroll(input->scrollDelta(), input->mousePosition());
}

void EventSystem::Scroll(Vector2 delta, Vector2 position) {
    PointerState& mouse = pointers_[0];
    PointerEventData& d = mouse.data;
    d.position = position;
    d.scrollDelta = delta;
    GameObject* hit = Raycast(position);
    UpdateHover(mouse, hit);
    ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(d); });
    // The record outlives this call, so the delta is cleared to keep later events from carrying
    // it.
    d.scrollDelta = {0, 0};
}

// Refreshes the raw pointers handlers see; run it after changing a Ref and before sending events,
// or the data may name stale objects.
void EventSystem::Sync(PointerState& s) const {
    s.data.pointerPress = s.press.get();
    s.data.rawPointerPress = s.rawPress.get();
    s.data.pointerDrag = s.drag.get();
    s.data.pointerEnter = s.hit.get();
}

void EventSystem::Process(const PointerEvent& e) {
    PointerState& state = pointers_[e.fingerId];
    PointerEventData& d = state.data;
    d.pointerId = e.fingerId;
    // Must come before the position is overwritten: from (100, 50) to (104, 50) gives (4, 0).
    d.delta = e.position - d.position;
    d.position = e.position;
    GameObject* hit = Raycast(e.position);
    UpdateHover(state, hit);
    switch (e.kind) {
        case PointerEventKind::Down:
            if (!d.pressed) Press(state, hit);
            break;
        case PointerEventKind::Move:
            if (d.pressed) Drag(state);
            break;
        case PointerEventKind::Up:
            if (d.pressed) {
                // The release may lie away from the last move, so this final stretch can still
                // start or continue a drag.
                Drag(state);
                // Raycast anew, since hover and drag handlers may have moved or removed what was
                // hit above.
                Release(state, Raycast(e.position));
            }
            // A finger leaves the screen; the mouse stays and keeps hovering.
            if (e.fingerId != 0) {
                ExitAll(state);
                pointers_.erase(e.fingerId);
            }
            break;
    }
}

void EventSystem::UpdateHover(PointerState& state, GameObject* hit) {
    std::erase_if(state.hovered, [](const Ref<GameObject>& g) { return !g; });
    // When the hit object was destroyed and nothing replaces it, both sides are null but surviving
    // ancestors remain in the list; the second test lets them get their exit.
    if (state.hit.get() == hit && (hit ? !state.hovered.empty() : state.hovered.empty())) {
        Sync(state);
        return;
    }
    std::vector<GameObject*> chain;
    for (GameObject* g = hit; g; g = g->parent()) chain.push_back(g);
    auto inChain = [&chain](GameObject* g) { return std::find(chain.begin(), chain.end(), g) != chain.end(); };

    state.hit = hit;
    Sync(state);
    // Both lists run from the hit to its root, so the first shared object is the nearest common
    // ancestor, and it and those above it hear nothing. Going from C in B in A to D in A: C and B
    // exit, D enters.
    GameObject* common = nullptr;
    for (const Ref<GameObject>& old : state.hovered) {
        if (inChain(old.get())) {
            common = old.get();
            break;
        }
        Execute<IPointerExitHandler>(old.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(state.data); });
    }
    // Outermost first, so a container hears the enter before the element inside it.
    std::vector<GameObject*> entering;
    for (GameObject* g : chain) {
        if (g == common) break;
        entering.push_back(g);
    }
    for (auto it = entering.rbegin(); it != entering.rend(); ++it)
        Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(state.data); });
    state.hovered.assign(chain.begin(), chain.end());
}

void EventSystem::ExitAll(PointerState& state) {
    state.hit = nullptr;
    Sync(state);
    // Moved to a local list first, so the loop doesn't depend on the record while handlers run.
    const std::vector<Ref<GameObject>> hovered = std::move(state.hovered);
    state.hovered.clear();
    for (const Ref<GameObject>& g : hovered)
        Execute<IPointerExitHandler>(g.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(state.data); });
}

void EventSystem::Press(PointerState& state, GameObject* hit) {
    PointerEventData& d = state.data;
    d.pressed = true;
    d.pressPosition = d.position;
    d.delta = {0, 0};
    d.dragging = false;
    d.eligibleForClick = true;

    GameObject* selectable = GetEventHandler<ISelectHandler>(hit);
    // This only clears: pressing anything outside the selected object drops the selection, and
    // nothing is selected here.
    if (selectable != selected_.get()) SetSelectedGameObject(nullptr);

    state.rawPress = hit;
    state.drag = GetEventHandler<IDragHandler>(hit);
    state.press = nullptr;
    Sync(state);
    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that handles clicks but not downs still becomes the press, otherwise Release could
    // never click it.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);
    state.press = pressed;
    Sync(state);
    if (GameObject* drag = state.drag.get()) {
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }
}

void EventSystem::Drag(PointerState& state) {
    PointerEventData& d = state.data;
    GameObject* drag = state.drag.get();
    if (!drag) return;
    if (!d.dragging) {
        // Straight-line distance from the press point: with a threshold of 10, an offset of (6, 7)
        // waits and (6, 8) starts the drag.
        if (glm::length(d.position - d.pressPosition) < pixelDragThreshold) return;
        d.dragging = true;
        Sync(state);
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // The drag belongs to another object than the press: the press ends here, without a click.
        if (GameObject* press = state.press.get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            // With no press left, Release sends neither a second up nor a click.
            state.press = nullptr;
            state.rawPress = nullptr;
        }
    }
    if (d.delta == Vector2(0, 0)) return;
    // Read again because the begin or up handlers may have destroyed the dragged object.
    if (!(drag = state.drag.get())) return;
    Sync(state);
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerState& state, GameObject* hit) {
    PointerEventData& d = state.data;
    Sync(state);
    GameObject* press = state.press.get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(hit);
    // A drag by the pressed object itself leaves the click eligible; only a drag by another object
    // cancels it.
    if (press && press == clickTarget && d.eligibleForClick) {
        const float now = Time::unscaledTime();
        // With 0.3 seconds, clicks on one object at 1.0, 1.2 and 1.6 count 1, 2 and 1.
        if (state.lastClick.get() == press && now - d.clickTime < multiClickTime) {
            ++d.clickCount;
        } else {
            d.clickCount = 1;
        }
        d.clickTime = now;
        state.lastClick = press;
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging) {
        // The drop goes to what lies under the release, before the dragged object hears the end.
        ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(d); });
        if (GameObject* drag = state.drag.get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    // Reset only after the handlers, which still see the gesture's state; lastClick stays for the
    // next click's count.
    d.pressed = false;
    d.dragging = false;
    d.eligibleForClick = false;
    state.press = nullptr;
    state.rawPress = nullptr;
    state.drag = nullptr;
    Sync(state);
}

}  // namespace engine
