/*
 * Eases the camera towards a target in local space: Move stores the target and raises isMove, and
 * Update closes part of the gap each frame until the camera is near enough. A Move during a glide
 * replaces the target, so the camera carries on from where it is.
 */
#include "frontend/showroom/ModelShowCamera.h"

#include <glm/geometric.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ModelShowCamera);

namespace {

constexpr float kArrivedDistance = 0.1f;
constexpr float kGlideRate = 2.0f;  // fraction of the remaining way per second

}  // namespace

void ModelShowCamera::Reflect(engine::Fields<ModelShowCamera>& f) {
    f("LEFT_POS", &ModelShowCamera::LEFT_POS)("RIGHT_POS", &ModelShowCamera::RIGHT_POS);
}

void ModelShowCamera::Awake() {
    myCamera = gameObject()->GetComponent<engine::Camera>();
}

void ModelShowCamera::Move(DIRECTION direction) {
    isMove = true;
    targetPos = GetTargetPos(direction);
}

engine::Vector3 ModelShowCamera::GetTargetPos(DIRECTION direction) const {
    switch (direction) {
        case DIRECTION::Right:
            return RIGHT_POS;
        case DIRECTION::Left:
            return LEFT_POS;
    }
    return {0, 0, 0};
}

void ModelShowCamera::Update() {
    if (!isMove) return;
    engine::Transform& t = transform();
    const engine::Vector3 current = t.localPosition();
    // The steps shrink with the gap, so the glide ends inside this distance; the camera stays
    // there and is not snapped onto the target.
    if (glm::distance(current, targetPos) <= kArrivedDistance) {
        isMove = false;
        return;
    }
    // With a frame of 0.02 s the factor is 2 * 0.02 = 0.04, so a gap of 5 shrinks to 4.8.
    t.SetLocalPosition(glm::mix(current, targetPos, kGlideRate * engine::Time::deltaTime()));
}

}  // namespace cargame
