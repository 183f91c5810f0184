#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class Fields;
class PhysicsWorld;

// A steady push on the Rigidbody of the same object, applied as forces every physics step.
class ConstantForce : public Component {
public:
    // Content fields: "force", "relativeForce", "torque", "relativeTorque".
    static void Reflect(Fields<ConstantForce>& f);
    ~ConstantForce() override;

    Vector3 force{0, 0, 0};          // world space
    Vector3 relativeForce{0, 0, 0};  // object's local axes
    Vector3 torque{0, 0, 0};
    Vector3 relativeTorque{0, 0, 0};

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
