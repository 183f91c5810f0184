#pragma once

#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Component;
class GameObject;

// Component types get their content names in the component registry (engine/assets), which sits above core.
// The registry installs these lookups when it is created, so core can add a component by name and tell a
// component's type name without knowing the registry.
struct ComponentNaming {
    // The new component on `target`; null when no type has that name.
    Component* (*add)(GameObject& target, std::string_view typeName) = nullptr;
    // The registered name; empty when the type was never registered.
    std::string (*nameOf)(std::type_index type) = nullptr;
};

void SetComponentNaming(const ComponentNaming& naming);
const ComponentNaming& CurrentComponentNaming();

}  // namespace engine
