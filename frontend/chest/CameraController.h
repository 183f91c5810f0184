#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace cargame {

// The chest stage's camera moves: "Camera1" closes in while the chest opens, "Camera2" draws back when it
// closes.
class CameraController : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<CameraController>& f);

    engine::Ref<engine::Animator> animator;

    void Camera1();
    void Camera2();
};

}  // namespace cargame
