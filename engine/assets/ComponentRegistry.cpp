/*
 * Stores the component types that content can name and finds them by name or by C++ type. One list
 * owns the entries, and two maps point into it; a single shared mutex guards all three, so lookups
 * can run side by side while Add has them to itself. Entries are never removed, so a pointer from
 * Find or All stays valid.
 */
#include "engine/assets/ComponentRegistry.h"

#include <mutex>
#include <shared_mutex>

#include "engine/core/ComponentNaming.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Registration happens from static initialisers (and from tests); lookups come from loader threads too.
std::shared_mutex& RegistryMutex() {
    static std::shared_mutex mutex;
    return mutex;
}
}  // namespace

ComponentRegistry::ComponentRegistry() {
    // Gives the core its two naming functions, creating by name and naming by type. They call
    // Instance() when they are used, not here, where the registry is still being constructed.
    SetComponentNaming({[](GameObject& target, std::string_view typeName) -> Component* {
                            const ComponentType* type = Instance().Find(typeName);
                            return type ? type->add(target) : nullptr;
                        },
                        [](std::type_index type) {
                            const ComponentType* entry = Instance().Find(type);
                            return entry ? entry->name : std::string();
                        }});
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(ComponentType type) {
    std::unique_lock lock(RegistryMutex());
    auto named = byName_.find(type.name);
    if (named != byName_.end()) {
        // Registering a name again replaces its entry in place, so pointers handed out earlier stay valid.
        ComponentType* entry = named->second;
        // The old type loses its link only if that link leads to this entry; it may be written
        // under another name, which must stay.
        if (entry->type != type.type) {
            Log::Warning("component name '" + type.name + "' now names a different type");
            auto old = byType_.find(entry->type);
            if (old != byType_.end() && old->second == entry) byType_.erase(old);
        }
        *entry = std::move(type);
        byType_[entry->type] = entry;
        return;
    }
    // Held by pointer so that the entry keeps its address when types_ grows.
    auto owned = std::make_unique<ComponentType>(std::move(type));
    ComponentType* entry = owned.get();
    types_.push_back(std::move(owned));
    byName_[entry->name] = entry;
    // The first name registered for a C++ type is the one it is written under.
    byType_.emplace(entry->type, entry);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    std::shared_lock lock(RegistryMutex());
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    std::shared_lock lock(RegistryMutex());
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// The order is that of first registration; a replaced entry keeps its place.
std::vector<const ComponentType*> ComponentRegistry::All() const {
    std::shared_lock lock(RegistryMutex());
    std::vector<const ComponentType*> out;
    out.reserve(types_.size());
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

}  // namespace engine
