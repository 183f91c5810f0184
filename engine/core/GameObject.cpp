/*
 * Builds, rearranges and searches the tree of objects. An object is owned through one unique_ptr,
 * held in its parent's child list or, for a root, in its scene's root list, so moving it means
 * taking that pointer out of one list and putting it in another. The parent and scene links are
 * plain pointers that must be updated together with that move. New components and activation
 * changes are handed to the current World, and structural and layer changes also bump global
 * counters that callers compare to detect stale look-ups.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/ComponentNaming.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

namespace {

World& CurrentWorld() {
    World* w = World::Current();
    if (!w) throw std::logic_error("no world exists: create an engine::World before creating objects");
    return *w;
}

}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return CreateWith(std::move(name), parent, std::make_unique<Transform>());
}

// The transform is linked by hand instead of through AttachComponent, so it is the first component
// and structureChanges() does not move. The object is placed in its owning list before the world
// hears of the transform, so code reached from there finds it in the tree.
GameObject* GameObject::CreateWith(std::string name, GameObject* parent, std::unique_ptr<Transform> transform) {
    World& world = CurrentWorld();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->transform_ = transform.get();
    transform->gameObject_ = go;
    go->components_.push_back(std::move(transform));
    if (parent) {
        go->parent_ = parent;
        // A new object has activeSelf_ true, so its effective state is simply the parent's: under
        // an inactive parent it starts inactive.
        go->activeInHierarchy_ = parent->activeInHierarchy_;
        // The parent's layer is not inherited.
        go->layer_ = 0;
        parent->children_.push_back(std::move(owned));
    } else {
        Scene& scene = world.scenes().activeScene();
        go->scene_ = &scene;
        scene.roots_.push_back(std::move(owned));
    }
    go->transform_->MarkChanged();
    world.OnComponentAttached(*go->transform_);
    return go;
}

namespace {
// Objects change on the main thread only.
uint64_t g_structureChanges = 0;
}  // namespace

uint64_t GameObject::structureChanges() {
    return g_structureChanges;
}

// The counter and the back pointer are set before the world is told, because that call may run
// Awake: a FoundComponent asked there is already out of date, and gameObject() already works.
void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    ++g_structureChanges;
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    CurrentWorld().OnComponentAttached(*raw);
}

// Also null while no naming lookups are installed.
Component* GameObject::AddComponent(std::string_view typeName) {
    const ComponentNaming& naming = CurrentComponentNaming();
    return naming.add ? naming.add(*this, typeName) : nullptr;
}

namespace {
// Objects change on the main thread only.
uint64_t g_layerChanges = 0;
}  // namespace

uint64_t GameObject::layerChanges() {
    return g_layerChanges;
}

void GameObject::SetLayer(int layer) {
    // Out-of-range values are pulled in, not rejected: 40 becomes 31, and the -1 that
    // Layers::NameToLayer gives for an unknown name becomes 0.
    layer = std::clamp(layer, 0, 31);
    if (layer == layer_) return;
    layer_ = layer;
    ++g_layerChanges;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (auto& c : children_) c->SetLayerRecursively(layer);
}

// Changes the object's own flag and leaves the effective state to the world. The world is told
// even when an inactive ancestor means the effective state stays the same.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    CurrentWorld().OnActiveChanged(*this);
}

// Recomputes flags down the subtree and calls no hooks. The object's own value is settled before
// its children read it. Their activeSelf_ is untouched, so a child switched off by itself stays
// off when the parent comes back.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& c : children_) c->UpdateActiveInHierarchy(activeInHierarchy_);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index].get();
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene()->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index is the final position. In [A, B, C, D], moving A to 2 first leaves [B, C, D], then
// inserts to give [B, C, A, D]. An index of 9 is clamped to 3, which after the erase is the end of
// the list and still a valid place to insert.
void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene()->roots_;
    const int current = GetSiblingIndex();
    if (current < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current) return;
    std::unique_ptr<GameObject> self = std::move(list[current]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(self));
    transform_->MarkChanged();
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Empty steps are skipped like ".", so "/A//B/" finds the same object as "A/B". There is no step
// for going up: ".." is looked up as a child's name. The first child with a matching name is
// followed, without trying later ones of the same name.
GameObject* GameObject::FindChildPath(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        if (!step.empty() && step != ".") current = current->FindChild(step);
        // Must come before the remove_prefix: npos + 1 wraps to 0, which would leave the path
        // unchanged and repeat the last step.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::GetPath() const {
    std::string path = name_;
    for (const GameObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
    return path;
}

GameObject* GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

// An object counts as a child of itself, which is how SetParent also refuses to put an object
// under itself. A null ancestor gives false.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = this; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("cannot move '" + name_ + "' under its own descendant '" + newParent->name_ + "'");
        return;
    }
    // The world placement is read while the old parent is still linked; after the relinking it
    // would be worked out from the new one.
    const Vector3 worldPos = transform_->position();
    const Quaternion worldRot = transform_->rotation();
    const Vector3 worldScale = transform_->lossyScale();

    // Taken before parent_ changes, since scene() climbs the parents to the root. An object that
    // becomes a root stays in this scene.
    Scene* oldScene = scene();
    auto& from = parent_ ? parent_->children_ : oldScene->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    // Holding the pointer here keeps the object alive while its emptied slot is erased.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    ++g_structureChanges;

    parent_ = newParent;
    if (newParent) {
        scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        scene_ = oldScene;
        oldScene->roots_.push_back(std::move(self));
    }

    if (worldPositionStays) {
        Transform* p = newParent ? &newParent->transform() : nullptr;
        if (p) {
            // The point gets w = 1 so that the parent's translation applies as well as its
            // rotation and scale.
            transform_->localPosition_ = Vector3(p->worldToLocalMatrix() * Vector4(worldPos, 1.0f));
            transform_->localRotation_ = glm::normalize(glm::inverse(p->rotation()) * worldRot);
            const Vector3 ps = p->lossyScale();
            // A world scale of 6 under a parent scale of 2 gives a local 3. An axis the parent
            // flattens to 0 gets 0 instead of a division by zero.
            transform_->localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                              ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            transform_->localPosition_ = worldPos;
            transform_->localRotation_ = worldRot;
            transform_->localScale_ = worldScale;
        }
    }
    // Needed even when the local values were kept, because the same local values under another
    // parent mean another world placement.
    transform_->MarkChanged();

    // activeInHierarchy_ still holds the state from before the move, so the world is told only if
    // the move changes it, for example when an active object goes under an inactive parent. A root
    // counts as having an active parent.
    const bool parentActive = newParent ? newParent->activeInHierarchy_ : true;
    if ((parentActive && activeSelf_) != activeInHierarchy_) CurrentWorld().OnActiveChanged(*this);
}

// Moves the whole tree by its root, as children hold no scene of their own. Parent links stay as
// they are, so structureChanges() is not bumped.
void GameObject::DontDestroyOnLoad() {
    World& world = CurrentWorld();
    GameObject* r = root();
    Scene* from = r->scene_;
    Scene& to = world.scenes().persistentScene();
    if (from == &to) return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [r](const auto& p) { return p.get() == r; });
    if (it == from->roots_.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    from->roots_.erase(it);
    r->scene_ = &to;
    to.roots_.push_back(std::move(owned));
}

namespace {

// Depth first, an object before its children. An inactive object ends its branch, since its
// descendants are inactive too.
GameObject* FindInTree(GameObject* go, std::string_view name, bool includeInactive) {
    if (!includeInactive && !go->activeInHierarchy()) return nullptr;
    if (go->name() == name) return go;
    for (int i = 0; i < go->childCount(); ++i) {
        if (GameObject* found = FindInTree(go->GetChild(i), name, includeInactive)) return found;
    }
    return nullptr;
}

// The active scene is searched before the persistent one, so its match wins. With no world this
// returns null, where CurrentWorld would throw.
template <class F>
GameObject* SearchScenes(F&& f) {
    World* world = World::Current();
    if (!world) return nullptr;
    for (Scene* scene : {&world->scenes().activeScene(), &world->scenes().persistentScene()}) {
        for (int i = 0; i < scene->rootCount(); ++i) {
            if (GameObject* found = f(scene->GetRoot(i))) return found;
        }
    }
    return nullptr;
}

GameObject* FindWithTagInTree(GameObject* go, std::string_view tag) {
    if (!go->activeInHierarchy()) return nullptr;
    if (go->CompareTag(tag)) return go;
    for (int i = 0; i < go->childCount(); ++i) {
        if (GameObject* found = FindWithTagInTree(go->GetChild(i), tag)) return found;
    }
    return nullptr;
}

}  // namespace

// A plain name matches at any depth, while a path is anchored at a root: "A/B/C" needs a root
// named "A" and then follows "B/C" from it. If that fails, or the result is inactive and not
// wanted, the search goes on with the next root.
GameObject* GameObject::FindInScenes(std::string_view nameOrPath, bool includeInactive) {
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        return SearchScenes([&](GameObject* root) { return FindInTree(root, nameOrPath, includeInactive); });
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    const std::string_view rest = nameOrPath.substr(slash + 1);
    return SearchScenes([&](GameObject* root) -> GameObject* {
        if (root->name() != rootName) return nullptr;
        GameObject* found = root->FindChildPath(rest);
        if (found && !includeInactive && !found->activeInHierarchy()) return nullptr;
        return found;
    });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return SearchScenes([&](GameObject* root) { return FindWithTagInTree(root, tag); });
}

}  // namespace engine
