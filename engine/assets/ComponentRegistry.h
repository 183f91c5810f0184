#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"

namespace engine {

// A component type that content can name: how to add it, and its field list.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<Component*(GameObject&)> add;
    const FieldList* fields = nullptr;
    // The component as the object its field list works on.
    std::function<void*(Component*)> fieldTarget;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T>
    void Register(std::string name) {
        Add(ComponentType{std::move(name), typeid(T), [](GameObject& go) -> Component* { return go.AddComponent<T>(); },
                          &FieldsOf<T>(), [](Component* c) -> void* { return static_cast<T*>(c); }});
    }
    void Add(ComponentType type);
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    std::vector<const ComponentType*> All() const;

private:
    ComponentRegistry();

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

// Registers a component type under its C++ name, from a static initialiser in its source file.
#define ENGINE_REGISTER_COMPONENT(T)                                      \
    static const bool engine_registered_component_##T = [] {              \
        ::engine::ComponentRegistry::Instance().Register<T>(#T);          \
        return true;                                                      \
    }()

}  // namespace engine
