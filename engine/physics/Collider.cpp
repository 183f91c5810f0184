/*
 * Ties a collider component to the physics world through record_, which is set while the collider
 * is registered. Enabling registers it, disabling or destroying removes it, and a changed value
 * only flags the record for the next sync. attachedRigidbody and bounds call SyncStructure before
 * they read the record.
 */
#include "engine/physics/Collider.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::Reflect(Fields<Collider>& f) {
    f.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
}

Collider::~Collider() {
    // OnDisable may already have led to a null record_; this covers a collider destroyed while
    // registered, whose record would otherwise keep a dangling pointer.
    if (record_) record_->world->Remove(*this);
}

void Collider::OnEnable() {
    if (World* world = World::Current()) world->GetSystem<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (record_) record_->world->Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    MarkShapeChanged();
}

void Collider::MarkShapeChanged() {
    if (record_) record_->world->MarkChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (record_) {
        record_->world->SyncStructure();
        if (record_) return record_->owner ? record_->owner->rigidbody : nullptr;
    }
    // An unregistered collider has no resolved owner, so the hierarchy is searched instead.
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

Bounds Collider::bounds() const {
    Bounds result;
    result.center = transform().position();
    if (!record_) return result;
    record_->world->SyncStructure();
    const detail::ColliderRecord* rec = record_;
    if (!rec || !rec->shape) return result;
    btTransform pose;
    if (rec->object) {
        // A static collider or a trigger has its own collision object; a solid collider of a body
        // has only a place in the compound, so its pose is the body's pose times its local one.
        pose = rec->object->getWorldTransform();
    } else if (rec->owner && rec->owner->body && rec->childIndex >= 0) {
        pose = rec->owner->body->getWorldTransform() * rec->local;
    } else {
        return result;
    }
    btVector3 lo, hi;
    rec->shape->getAabb(pose, lo, hi);
    result.center = detail::FromBullet((lo + hi) * btScalar(0.5));
    result.extents = detail::FromBullet((hi - lo) * btScalar(0.5));
    return result;
}

}  // namespace engine
