#pragma once

#include "engine/core/GameObject.h"

namespace cargame {

// The online module's managers exist once, on a persistent object named after the class, made the first time
// anything asks for them; the behaviour stores itself in `instance` when it wakes.
template <class T>
T& MadeOnFirstUse(T*& instance, const char* name) {
    if (!instance) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->DontDestroyOnLoad();
        go->AddComponent<T>();
    }
    return *instance;
}

}  // namespace cargame
