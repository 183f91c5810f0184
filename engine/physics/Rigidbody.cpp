/*
 * Holds a body's settings and passes them to its Bullet body while the component is registered
 * with the physics world. The link is record_: while it is null, setters just store their value
 * and forces are dropped. Mass, gravity and velocities reach Bullet at once, whereas a new
 * kinematic flag or centre of mass marks the body as changed. Lasting forces and move targets wait
 * in pending fields, but impulses change the velocity right away. Code that depends on the current
 * shape calls SyncStructure first and then tests record_ again, since the sync may change it.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using detail::FromBullet;
using detail::ToBullet;

ENGINE_REGISTER_COMPONENT(Rigidbody);

// Properties are written through the setters, so a change made this way reaches a live body just
// like a call from code.
void Rigidbody::Reflect(Fields<Rigidbody>& f) {
    f.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass)
        .Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
        .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag)
        .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
        .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)
        .Property("centerOfMass", &Rigidbody::centerOfMass, &Rigidbody::SetCenterOfMass)
        .Property("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::SetMaxAngularVelocity);
}

// Covers a component destroyed while still registered, so the world does not keep a record of a
// dead object.
Rigidbody::~Rigidbody() {
    if (record_) record_->world->Remove(*this);
}

void Rigidbody::OnEnable() {
    if (World* world = World::Current()) world->GetSystem<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    if (record_) record_->world->Remove(*this);
}

void Rigidbody::SetMass(float mass) {
    mass_ = mass;
    if (!record_ || !record_->body || record_->kinematic || !record_->shape) return;
    // At once, so that a push right after the change already sees the new mass.
    const float m = std::max(mass_, detail::kMinMass);
    // Bullet turns gravity into a force using the mass at the time it is set. Setting it again
    // after the new mass keeps the fall the same: twice the mass needs twice the force.
    const btVector3 gravity = record_->body->getGravity();
    record_->body->setMassProps(m, detail::BodyInertia(*record_->shape, m));
    record_->body->setGravity(gravity);
    // Refreshes the world-space inverse inertia, which the impulse branches below read directly.
    record_->body->updateInertiaTensor();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (record_ && record_->body) {
        record_->body->setGravity(use ? ToBullet(record_->world->gravity()) : btVector3(0, 0, 0));
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again must not mark the body as changed for nothing.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (record_) record_->world->MarkChanged(*this);
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (local == centerOfMass_) return;
    centerOfMass_ = local;
    if (record_) record_->world->MarkChanged(*this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (record_) {
        record_->world->SyncStructure();
        if (record_ && record_->body) return FromBullet(record_->body->getCenterOfMassPosition());
    }
    return transform().TransformPoint(centerOfMass_);
}

Vector3 Rigidbody::inertiaTensor() const {
    if (!record_) return {0, 0, 0};
    record_->world->SyncStructure();
    if (!record_ || !record_->shape) return {0, 0, 0};
    // Computed from shape and mass instead of read from the Bullet body, so a kinematic body gets
    // an answer too.
    return FromBullet(detail::BodyInertia(*record_->shape, std::max(mass_, detail::kMinMass)));
}

// The simulation moves the Bullet body's velocity, so the stored field can be out of date and
// counts just when there is no body.
Vector3 Rigidbody::velocity() const {
    return record_ && record_->body ? FromBullet(record_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    velocity_ = velocity;
    if (record_ && record_->body) record_->body->setLinearVelocity(ToBullet(velocity));
}

Vector3 Rigidbody::angularVelocity() const {
    return record_ && record_->body ? FromBullet(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    angularVelocity_ = angularVelocity;
    if (record_ && record_->body) record_->body->setAngularVelocity(ToBullet(angularVelocity));
}

// Adds the spin around the centre of mass: at rest with angular velocity (0,2,0), a point 3 along
// x from the centre moves at (0,0,-6).
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// With mass 2 and a value of 10, Force adds 10 to the pending force and Acceleration 20, while
// Impulse adds 5 to the velocity and VelocityChange 10. The mass is the one at the time of the
// call, so a later SetMass does not rescale what is pending.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!record_ || isKinematic_) return;
    const float m = std::max(mass_, detail::kMinMass);
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingForce_ += force * m;
            break;
        case ForceMode::Impulse:
            SetVelocity(velocity() + force / m);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(velocity() + force);
            break;
    }
}

// The direction is turned to world space now, so rotating the body afterwards does not turn a
// pending force.
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(transform().TransformDirection(force), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (!record_ || isKinematic_) return;
    record_->world->SyncStructure();
    if (!record_ || !record_->body) return;
    const float m = std::max(mass_, detail::kMinMass);
    const Vector3 arm = worldPoint - FromBullet(record_->body->getCenterOfMassPosition());
    // Every mode is the matching force or impulse of mass-independent size applied at the point.
    const bool scaled = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    // Multiplying by the mass here cancels the division further down: for a VelocityChange of 3 at
    // mass 2, push is 6 and the velocity still grows by 3, while the spin comes from the full
    // push.
    const Vector3 push = scaled ? force * m : force;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        pendingForce_ += push;
        pendingTorque_ += glm::cross(arm, push);
        return;
    }
    btRigidBody& rb = *record_->body;
    // Writes to the Bullet body directly and leaves velocity_ as it was, which works because
    // velocity() prefers the body.
    rb.setLinearVelocity(rb.getLinearVelocity() + ToBullet(push / m));
    rb.setAngularVelocity(rb.getAngularVelocity() + rb.getInvInertiaTensorWorld() * ToBullet(glm::cross(arm, push)));
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!record_ || isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            pendingTorque_ += torque;
            break;
        case ForceMode::Acceleration:
            // Kept apart from the torque because mass alone cannot convert it; that takes the
            // inertia.
            pendingAngularAcceleration_ += torque;
            break;
        case ForceMode::Impulse: {
            // The inertia depends on the shape, so pending changes have to be in place before it
            // is used.
            record_->world->SyncStructure();
            if (!record_ || !record_->body) return;
            btRigidBody& rb = *record_->body;
            rb.setAngularVelocity(rb.getAngularVelocity() + rb.getInvInertiaTensorWorld() * ToBullet(torque));
            break;
        }
        case ForceMode::VelocityChange:
            SetAngularVelocity(angularVelocity() + torque);
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(transform().TransformDirection(torque), mode);
}

// A registered body just remembers the target, and a second call before it is used replaces the
// first. Without a record the transform moves at once.
void Rigidbody::MovePosition(const Vector3& position) {
    if (!record_) {
        transform().SetPosition(position);
        return;
    }
    hasMovePosition_ = true;
    movePosition_ = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!record_) {
        transform().SetRotation(rotation);
        return;
    }
    // Has its own flag, so a rotation can be requested without a position and the other way round.
    hasMoveRotation_ = true;
    moveRotation_ = rotation;
}

}  // namespace engine
