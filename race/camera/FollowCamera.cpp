/*
 * Publishes itself as the shared instance on waking, then copies the target's position with x
 * halved on each update, so a target at x = 4 puts it at x = 2.
 */
#include "race/camera/FollowCamera.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace cargame {

FollowCamera* FollowCamera::Instance = nullptr;

void FollowCamera::Reflect(engine::Fields<FollowCamera>& f) { f("Target", &FollowCamera::Target); }

ENGINE_REGISTER_COMPONENT(FollowCamera);

void FollowCamera::Awake() {
    Instance = this;
    camera = gameObject()->GetComponentInChildren<engine::Camera>(true);
}

void FollowCamera::Update() {
    if (!Target) return;
    const engine::Vector3 p = Target->position();
    transform().SetPosition({p.x * 0.5f, p.y, p.z});
}

void FollowCamera::OnDestroy() {
    // A newer camera may already hold the slot; it must stay.
    if (Instance == this) Instance = nullptr;
}

}  // namespace cargame
