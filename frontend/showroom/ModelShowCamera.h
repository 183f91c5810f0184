#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
template <class T>
class Fields;
}  // namespace engine

namespace cargame {

// The showroom camera: glides between the main menu's framing (Left) and the garage's (Right), covering about
// twice the remaining distance per second, and stops within 0.1 of the target.
class ModelShowCamera : public engine::Behaviour {
public:
    enum class DIRECTION : int { Left = 0, Right = 1 };
    static void Reflect(engine::Fields<ModelShowCamera>& f);

    void Move(DIRECTION direction);
    engine::Vector3 GetTargetPos(DIRECTION direction) const;

    // Set in the scene: the camera's local positions of the two framings.
    engine::Vector3 LEFT_POS{};
    engine::Vector3 RIGHT_POS{};

    engine::Ref<engine::Camera> myCamera;
    bool isMove = false;
    engine::Vector3 targetPos{};

    void Awake() override;
    void Update() override;
};

}  // namespace cargame
