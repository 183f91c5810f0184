#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

// A named node of a scene: a placement, children, components, a tag and a layer.
class GameObject final : public Object {
public:
    // Creates an active object with a plain Transform, as a root of the active scene or under `parent`.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // Same with an interface rectangle (RectTransform) as its transform; defined in engine/ui.
    static GameObject* CreateUI(std::string name = "GameObject", GameObject* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Counts the layer changes of all objects, so that a system can tell that some object changed its layer.
    static uint64_t layerChanges();
    // Sets the layer of this object and all its descendants.
    void SetLayerRecursively(int layer);
    // Counts the changes of all objects that can change what GetComponent or GetComponentInParent finds, other
    // than the found component going: a component added, an object moved to another parent.
    static uint64_t structureChanges();

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    GameObject* parent() const { return parent_; }
    // Moves the object under `parent` (null: a root of the parent's scene, or of its own scene).
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Direct child by name.
    GameObject* FindChild(std::string_view name) const;
    // Descendant by path "A/B/C", each step a direct child; "" and "." are the object itself.
    GameObject* FindChildPath(std::string_view path) const;
    // The path of this object from its root ("Root/A/B").
    std::string GetPath() const;
    GameObject* root();
    Scene* scene() const;
    bool IsChildOf(const GameObject* ancestor) const;

    // Components. Adding to an active object runs Awake (and OnEnable) at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            static_cast<Behaviour*>(raw)->hooks_ = BehaviourHooksOf<T>();
            static_cast<Behaviour*>(raw)->presentationOnly_ = PresentationOnlyClass<T>();
        }
        AttachComponent(std::move(owned));
        return raw;
    }
    // Adds a component by its registered type name; null when no such type is registered.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_) {
            if (auto* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Keeps the object (its root, in fact) alive across scene loads.
    void DontDestroyOnLoad();

    // First active object in any loaded scene with this name, or at this path from a root ("A/B").
    static GameObject* FindInScenes(std::string_view nameOrPath, bool includeInactive = false);
    static GameObject* FindWithTag(std::string_view tag);

private:
    friend class World;
    friend class Scene;
    friend class Transform;
    explicit GameObject(std::string name);
    static GameObject* CreateWith(std::string name, GameObject* parent, std::unique_ptr<Transform> transform);
    void AttachComponent(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only; children ask their root
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// What a GetComponent or GetComponentInParent look-up found, for asking again cheaply: it stays current until a
// component is added or an object changes parent anywhere, or until the found component goes.
template <class T>
class FoundComponent {
public:
    bool Current() const { return stamp_ == GameObject::structureChanges() + 1 && (!found_ || ref_); }
    T* get() const { return ref_.get(); }
    void Set(T* found) {
        ref_ = found;
        found_ = found != nullptr;
        stamp_ = GameObject::structureChanges() + 1;
    }

private:
    Ref<T> ref_;
    bool found_ = false;
    uint64_t stamp_ = 0;  // 1 + structureChanges() when set; 0 before
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
