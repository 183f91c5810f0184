#include "frontend/showroom/ModelDragController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Time.h"
#include "frontend/showroom/ModelShowManager.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ModelDragController);

namespace {

// A frame this long (a stall, a scene load) would make the decay factor meaningless, so it ends the spin.
constexpr float kLongFrame = 0.1f;
constexpr float kDecayPerSecond = 10.0f;
constexpr float kStopSpeed = 0.01f;

}  // namespace

void ModelDragController::Reflect(engine::Fields<ModelDragController>& f) {
    f("SPEED", &ModelDragController::SPEED);
}

void ModelDragController::OnEnable() {
    m_speed = 0;
}

void ModelDragController::OnDrag(engine::PointerEventData& eventData) {
    // Dragging right gives a negative speed, which DragCar turns into a positive turn.
    m_speed = eventData.delta.x * static_cast<float>(SPEED) * -MULTIPLE;
}

void ModelDragController::Update() {
    if (m_speed == 0) return;
    const float dt = engine::Time::deltaTime();
    if (dt >= kLongFrame) {
        m_speed = 0;
        return;
    }
    m_speed *= 1 - kDecayPerSecond * dt;
    if (m_speed > -kStopSpeed && m_speed < kStopSpeed) m_speed = 0;
    if (m_speed == 0) return;
    if (ModelShowManager* manager = ModelShowManager::Instance) manager->DragCar(m_speed);
}

}  // namespace cargame
