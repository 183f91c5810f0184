#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class Fields;

namespace detail {
struct BodyRecord;
}

// How a push is measured. Force and Acceleration act over the next physics step; Impulse and VelocityChange
// change the velocity at once. Acceleration and VelocityChange ignore the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A body moved by the physics step. Its colliders are those on its object and on descendants without a body
// of their own. The simulated frame sits at the centre of mass; the object's transform stays where the content
// put it relative to that centre. Bodies never sleep, so a race plays out the same way every time.
class Rigidbody : public Component {
public:
    // Content fields: "mass", "drag", "angularDrag", "useGravity", "isKinematic", "centerOfMass",
    // "maxAngularVelocity".
    static void Reflect(Fields<Rigidbody>& f);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Velocities shrink by 1 / (1 + drag * dt) every step.
    float drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // A kinematic body follows its transform (or MovePosition) and pushes dynamic bodies out of its way.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // In the object's local space (scaled with it); the object does not move when this changes.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vector3& local);
    Vector3 worldCenterOfMass() const;
    // Radians per second.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond) { maxAngularVelocity_ = radiansPerSecond; }
    // Diagonal of the inertia tensor in the body's frame, from the bounding box of its colliders.
    Vector3 inertiaTensor() const;

    // World space, at the centre of mass.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    // World space, radians per second.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // `force` in the object's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Also turns the body by (point - centre of mass) x force.
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    // Acceleration and VelocityChange are angular velocity changes whatever the inertia.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // Moves the body to this world placement at the next step; a kinematic body sweeps there and pushes.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    Vector3 centerOfMass_{0, 0, 0};
    float maxAngularVelocity_ = 7;

    // Kept while the body has no Bullet counterpart.
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};

    // Pushes waiting for the next step, in world space.
    Vector3 pendingForce_{0, 0, 0};
    Vector3 pendingTorque_{0, 0, 0};
    Vector3 pendingAngularAcceleration_{0, 0, 0};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_{0, 0, 0};
    Quaternion moveRotation_{1, 0, 0, 0};

    detail::BodyRecord* record_ = nullptr;
};

}  // namespace engine
