/*
 * Passes the two light moves on to the animator as the triggers "light1" and "light2"; how the
 * light changes is left to the animator.
 */
#include "frontend/chest/LightController.h"

#include "engine/assets/ComponentRegistry.h"
#include "frontend/chest/AnimatorTriggers.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(LightController);

void LightController::Reflect(engine::Fields<LightController>& f) {
    f("animator", &LightController::animator);
}

void LightController::Light1() {
    FireTrigger(animator, "light1");
}

void LightController::Light2() {
    FireTrigger(animator, "light2");
}

}  // namespace cargame
