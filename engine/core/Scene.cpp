/*
 * Holds a scene's root objects and looks them up by name in list order, without descending into
 * children.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() = default;

GameObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

// Appends to `out` without clearing it first.
void Scene::GetRootObjects(std::vector<GameObject*>& out) const {
    for (const auto& r : roots_) out.push_back(r.get());
}

}  // namespace engine
