/*
 * Keeps the registered canvases and layout groups, lays them out and flattens the interface tree
 * into a list of draw items. UpdateCanvases sizes the canvases before RunLayout, because the
 * groups arrange their content inside those rectangles. CollectDrawList sorts the separately drawn
 * canvases and walks each one's tree, handing alpha, switches and clipping down by value, so one
 * branch cannot affect its siblings. Both lists hold references that can turn null, so they are
 * purged or tested before use.
 */
#include "engine/ui/CanvasSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

// State handed from parent to child during the walk. The clip rectangle means something only while
// clipped is true.
struct Inherited {
    CanvasGroup::State group;
    bool clipped = false;
    Rect clip;
};

// Sibling indices from the scene root down, after a rank for the scene: sorts objects in hierarchy order.
std::vector<int> HierarchyKey(const GameObject* object) {
    // Collected from the object upwards and then reversed, so the scene rank comes first. The
    // child at index 2 of root object 1 in the active scene gets {0, 1, 2}. Vectors compare
    // element by element and a prefix sorts first, which puts a parent before its descendants.
    std::vector<int> key;
    const GameObject* g = object;
    for (; g->parent(); g = g->parent()) key.push_back(g->GetSiblingIndex());
    key.push_back(g->GetSiblingIndex());
    // At equal sorting orders the active scene lies lowest, the persistent scene above it and
    // other scenes on top.
    int sceneRank = 2;
    if (World* world = World::Current()) {
        if (g->scene() == &world->scenes().activeScene()) sceneRank = 0;
        if (g->scene() == &world->scenes().persistentScene()) sceneRank = 1;
    }
    key.push_back(sceneRank);
    std::reverse(key.begin(), key.end());
    return key;
}

int Depth(const GameObject* object) {
    int depth = 0;
    for (const GameObject* g = object->parent(); g; g = g->parent()) ++depth;
    return depth;
}

// Whether this object clips what lies below it: a 2D mask, or the viewport of a scroll view (the scroll
// view's own object when it names no viewport, else a direct child of it).
bool ClipsChildren(const GameObject& g) {
    if (auto* mask = g.GetComponent<RectMask2D>(); mask && mask->enabled()) return true;
    auto isViewportOf = [&g](const GameObject* owner) {
        if (!owner) return false;
        auto* scroll = owner->GetComponent<ScrollRect>();
        if (!scroll || !scroll->enabled()) return false;
        // A scroll view that names a viewport does not clip at its own object, unless that object
        // is the viewport.
        RectTransform* viewport = scroll->viewport.get();
        return viewport ? viewport->gameObject() == &g : owner == &g;
    };
    return isViewportOf(&g) || isViewportOf(g.parent());
}

// Folds in the object's enabled groups in component order, each working on the result of the one
// before. The result applies to the object's own graphics as well as its children.
Inherited Enter(const GameObject& g, Inherited state) {
    std::vector<CanvasGroup*> groups;
    g.GetComponents(groups);
    for (const CanvasGroup* group : groups) {
        if (group->enabled()) state.group = group->Apply(state.group);
    }
    return state;
}

// Kept apart from Enter because a mask clips its children but not the graphics on its own object.
// Nested clips intersect: x from 0 to 100 inside x from 50 to 200 leaves 50 to 100.
Inherited ClipBelow(const GameObject& g, Inherited state) {
    if (!ClipsChildren(g)) return state;
    const auto* rt = dynamic_cast<const RectTransform*>(&g.transform());
    if (!rt) return state;
    const Rect r = rt->screenRect();
    state.clip = state.clipped ? state.clip.Intersect(r) : r;
    state.clipped = true;
    return state;
}

// What the objects above a canvas pass down to it.
Inherited InheritedAt(const GameObject* canvasObject) {
    std::vector<const GameObject*> above;
    for (const GameObject* g = canvasObject->parent(); g; g = g->parent()) above.push_back(g);
    Inherited state;
    // Runs from the topmost ancestor down, in the same order of steps as Collect, so a group with
    // ignoreParentGroups drops only what lies above it. A canvas with overrideSorting inside a
    // scroll view is therefore still clipped and faded by it.
    for (auto it = above.rbegin(); it != above.rend(); ++it) state = ClipBelow(**it, Enter(**it, state));
    return state;
}

// Appends an object's graphics before those of its children, and children in sibling order, so
// later items belong on top. An inactive object ends the whole branch, while a disabled graphic
// skips only itself.
void Collect(const GameObject& g, Canvas* batch, Inherited state, std::vector<UIDrawItem>& out) {
    if (!g.activeInHierarchy()) return;
    state = Enter(g, state);
    for (const auto& c : g.components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || !graphic->enabled() || !graphic->rectTransform()) continue;
        out.push_back(UIDrawItem{graphic, batch, state.group.alpha, state.group.interactable,
                                 state.group.blocksRaycasts, state.clipped, state.clip});
    }
    const Inherited below = ClipBelow(g, state);
    for (int i = 0; i < g.childCount(); ++i) {
        const GameObject* child = g.GetChild(i);
        // A nested canvas that is disabled stays in this batch even with overrideSorting, because
        // DrawingCanvases leaves it out and its content would otherwise not be drawn.
        if (auto* nested = child->GetComponent<Canvas>(); nested && nested->enabled() && nested->overrideSorting)
            continue;  // drawn in its own batch
        Collect(*child, batch, below, out);
    }
}

}  // namespace

CanvasSystem::CanvasSystem(World& world) : world_(world) {}

void CanvasSystem::EnsureCreated() {
    World* world = World::Current();
    if (!world) return;
    world->GetSystem<InputSystem>();
    world->GetSystem<CanvasSystem>();
    world->GetSystem<EventSystem>();
    world->GetSystem<FocusNavigator>();
}

// Gives null without a world or before the system exists, so callers must test the result.
CanvasSystem* CanvasSystem::Find() {
    World* world = World::Current();
    return world ? world->FindSystem<CanvasSystem>() : nullptr;
}

// A canvas already in the list is ignored; a second entry would make its content be collected
// twice.
void CanvasSystem::AddCanvas(Canvas& canvas) {
    if (std::none_of(canvases_.begin(), canvases_.end(), [&](const Ref<Canvas>& c) { return c.get() == &canvas; }))
        canvases_.emplace_back(&canvas);
}

void CanvasSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&canvas](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

void CanvasSystem::AddLayoutGroup(LayoutGroup& group) {
    if (std::none_of(layoutGroups_.begin(), layoutGroups_.end(),
                     [&](const Ref<LayoutGroup>& g) { return g.get() == &group; }))
        layoutGroups_.emplace_back(&group);
}

void CanvasSystem::RemoveLayoutGroup(LayoutGroup& group) {
    std::erase_if(layoutGroups_, [&group](const Ref<LayoutGroup>& g) { return !g || g.get() == &group; });
}

void CanvasSystem::UpdateCanvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    const int w = Input::screenWidth();
    const int h = Input::screenHeight();
    // Walks a copy, so the loop stays valid if canvases_ changes while a canvas is being resized.
    for (const Ref<Canvas>& c : std::vector<Ref<Canvas>>(canvases_)) {
        if (c && c->isActiveAndEnabled()) c->ApplyScreenSize(w, h);
    }
    RunLayout();
}

void CanvasSystem::RunLayout() {
    std::erase_if(layoutGroups_, [](const Ref<LayoutGroup>& g) { return !g; });
    std::vector<std::pair<int, LayoutGroup*>> groups;
    for (const Ref<LayoutGroup>& g : layoutGroups_) {
        if (g->isActiveAndEnabled()) groups.emplace_back(Depth(g->gameObject()), g.get());
    }
    // Inner groups first, so an outer group sees the sizes its inner groups fitted themselves to; then
    // outer groups first, so an inner group lays out in the size its outer group gave it.
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // With groups at depths 3 and 5, this pass handles 5 then 3, and the reverse pass below
    // handles 3 then 5. Sizes are fitted only here; the second pass just places content again.
    for (auto& [depth, group] : groups) {
        group->FitToContent();
        group->SetLayout();
    }
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) it->second->SetLayout();
}

// Sorts by sortingOrder first and by hierarchy only between equals, since canvases_ is in order of
// registration. The key is built once per canvas, not at each comparison.
std::vector<Canvas*> CanvasSystem::DrawingCanvases() const {
    std::vector<std::pair<std::pair<int, std::vector<int>>, Canvas*>> keyed;
    for (const Ref<Canvas>& c : canvases_) {
        if (!c || !c->isActiveAndEnabled() || !c->drawsSeparately()) continue;
        keyed.push_back({{c->sortingOrder, HierarchyKey(c->gameObject())}, c.get()});
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Canvas*> out;
    out.reserve(keyed.size());
    for (auto& k : keyed) out.push_back(k.second);
    return out;
}

void CanvasSystem::CollectDrawList(std::vector<UIDrawItem>& out) const {
    CollectDrawList(out, [](int) { return true; });
}

// Appends to `out` without clearing it. The filter judges each separately drawn canvas by its own
// sortingOrder, so leaving out an outer canvas does not leave out a nested one with
// overrideSorting.
void CanvasSystem::CollectDrawList(std::vector<UIDrawItem>& out,
                                   const std::function<bool(int sortingOrder)>& includes) const {
    for (Canvas* canvas : DrawingCanvases()) {
        if (!includes(canvas->sortingOrder)) continue;
        const GameObject& root = *canvas->gameObject();
        Collect(root, canvas, InheritedAt(&root), out);
    }
}

}  // namespace engine
