#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace cargame {

// The chest stage's light: "light1" brings it up while the chest opens, "light2" fades it when it closes.
class LightController : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<LightController>& f);

    engine::Ref<engine::Animator> animator;

    void Light1();
    void Light2();
};

}  // namespace cargame
