#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "frontend/core/IScreen.h"

namespace cargame {

// Child lookup for the screens. Paths are relative to the given object, names joined by "/", each step a
// direct child.
class UIUtils {
public:
    // The child at `name`, or null.
    static engine::GameObject* getChildObject(engine::GameObject* obj, std::string_view name);

    // The T element (text, image, button...) of the child at `name`; null when the child or the element is
    // missing.
    template <class T>
    static T* getComponent(engine::GameObject* obj, std::string_view name) {
        engine::GameObject* child = getChildObject(obj, name);
        return child ? child->GetComponent<T>() : nullptr;
    }

    // Attaches a new screen T to the child at `name`, runs Init and, with data, InitValue. The child must
    // exist: a missing one is logged and gives null.
    template <class T>
    static T* addComponent(engine::GameObject* obj, std::string_view name, const ScreenData* data = nullptr) {
        engine::GameObject* child = getChildObject(obj, name);
        if (!child) {
            engine::Log::Error("UIUtils.addComponent: no child '" + std::string(name) + "' under '" +
                               (obj ? obj->GetPath() : std::string("null")) + "'");
            return nullptr;
        }
        T* screen = child->AddComponent<T>();
        screen->Init(child);
        if (data) screen->InitValue(data);
        return screen;
    }
};

}  // namespace cargame
