/*
 * Names components and passes a behaviour's enable changes and coroutine requests on to
 * World::Current(). Without a current world, coroutine calls return an empty handle, false or
 * nothing, and SetEnabled still stores its flag. The naming hook is shared by the whole process
 * and can be replaced at any time through SetComponentNaming.
 */
#include "engine/core/Component.h"

#include <typeinfo>

#include "engine/core/ComponentNaming.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Constant-initialised, so the registry may install it from a static initialiser of any file.
constinit ComponentNaming componentNaming;
}  // namespace

void SetComponentNaming(const ComponentNaming& naming) {
    componentNaming = naming;
}

const ComponentNaming& CurrentComponentNaming() {
    return componentNaming;
}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

std::string Component::TypeName() const {
    // typeid(*this) is the most derived type, so a base pointer still yields the real component's
    // name. With no hook, or an empty answer from it, the implementation's own type name is used.
    if (componentNaming.nameOf) {
        std::string name = componentNaming.nameOf(typeid(*this));
        if (!name.empty()) return name;
    }
    return typeid(*this).name();
}

bool Component::isActiveAndEnabled() const {
    return gameObject_ && gameObject_->activeInHierarchy() && IsEnabledSelf() && !destroying_;
}

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool value) {
    // Setting the same value again does not notify the world; on a change the flag is stored
    // first, so the world sees the new state.
    if (enabled_ == value) return;
    enabled_ = value;
    if (World* world = World::Current()) world->OnBehaviourEnabledChanged(*this);
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine routine) {
    World* world = World::Current();
    if (!world) return {};
    if (!gameObject() || !gameObject()->activeInHierarchy() || IsDestroying()) {
        Log::Warning("StartCoroutine on inactive object '" + (gameObject() ? gameObject()->name() : std::string()) +
                     "' ignored");
        return {};
    }
    return world->coroutines().Start(*this, std::move(routine));
}

CoroutineHandle Behaviour::StartCoroutine(std::function<Coroutine()> factory) {
    World* world = World::Current();
    if (!world || !factory) return {};
    if (!gameObject() || !gameObject()->activeInHierarchy() || IsDestroying()) {
        Log::Warning("StartCoroutine on inactive object '" + (gameObject() ? gameObject()->name() : std::string()) +
                     "' ignored");
        return {};
    }
    // A coroutine lambda reads its captures through the lambda object, so the factory is moved to
    // shared storage before it is called and handed to Start along with the routine.
    auto stored = std::make_shared<std::function<Coroutine()>>(std::move(factory));
    Coroutine routine = (*stored)();
    return world->coroutines().Start(*this, std::move(routine), std::move(stored));
}

void Behaviour::StopCoroutine(CoroutineHandle handle) {
    if (World* world = World::Current()) world->coroutines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    if (World* world = World::Current()) world->coroutines().StopAll(*this);
}

bool Behaviour::IsRunning(CoroutineHandle handle) const {
    World* world = World::Current();
    return world && world->coroutines().IsRunning(handle);
}

}  // namespace engine
