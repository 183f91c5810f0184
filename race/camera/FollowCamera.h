#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace cargame {

// A minimal follower: keeps its object at (target x / 2, target y, target z), halfway toward the road's middle.
class FollowCamera : public engine::Behaviour {
public:
    static constexpr bool kPresentationOnly = true;
    static FollowCamera* Instance;
    static void Reflect(engine::Fields<FollowCamera>& f);

    engine::Ref<engine::Transform> Target;  // content
    engine::Ref<engine::Camera> camera;     // the first camera below this object

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace cargame
