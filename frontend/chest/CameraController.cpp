/*
 * Forwards each of the two camera calls to the animator trigger of the same name; without an
 * animator the call does nothing.
 */
#include "frontend/chest/CameraController.h"

#include "engine/assets/ComponentRegistry.h"
#include "frontend/chest/AnimatorTriggers.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(CameraController);

void CameraController::Reflect(engine::Fields<CameraController>& f) {
    f("animator", &CameraController::animator);
}

void CameraController::Camera1() {
    FireTrigger(animator, "Camera1");
}

void CameraController::Camera2() {
    FireTrigger(animator, "Camera2");
}

}  // namespace cargame
