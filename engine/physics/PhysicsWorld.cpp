/*
 * Drives a Bullet dynamics world from the engine's objects and carries the results back to their
 * transforms. Registering a Rigidbody or Collider only creates a record and sets dirty flags;
 * SyncTransforms later works out which body owns a collider and builds, moves or refilters the
 * Bullet objects. Solid colliders under a body become children of its compound, while triggers and
 * ownerless colliders get a collision object of their own. A fixed step adds forces, syncs, hands
 * velocities and pending forces to Bullet, steps once and writes poses back before events go out.
 * Transform change stamps tie both directions together: code that places an object notes its
 * stamp, so the next sync does not mistake it for a new move.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::FromBullet;
using detail::ToBullet;

namespace {

// Broadphase filter: the union of a collision object's layers against the other's, then what kinds of objects
// can affect each other at all. Pairs of child colliders are filtered again one by one below.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        // View reads the user index and user pointer, and Bullet may ask this as soon as an object
        // is added, so both must be set before AddObject.
        const detail::ObjectView a = detail::View(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const detail::ObjectView b = detail::View(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // A body never pairs with its own triggers. The null test matters: two ownerless colliders
        // both have a null body and must not count as the same one.
        if (a.body && a.body == b.body) return false;
        const bool dynamicA = a.body && !a.body->kinematic;
        const bool dynamicB = b.body && !b.body->kinematic;
        // Solid pairs need a dynamic body on at least one side, so kinematic against static or
        // kinematic against kinematic is dropped.
        if (!a.trigger && !b.trigger) return dynamicA || dynamicB;
        // With a trigger involved, a body on either side is enough, even a kinematic one. A static
        // trigger and a static collider never pair.
        return a.body || b.body;
    }
};

// Called by Bullet for each pair of child shapes of compounds; the shapes carry their collider's record.
bool ChildShapesCollide(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    const auto* a = static_cast<const ColliderRecord*>(shape0->getUserPointer());
    const auto* b = static_cast<const ColliderRecord*>(shape1->getUserPointer());
    // The broadphase saw only the union of a body's layers. If a body has children on layers 2 and
    // 5 and the other collider collides only with 5, the pair gets this far and the child on 2 is
    // rejected here. A shape that carries no record passes.
    return !a || !b || Layers::Collides(a->layer, b->layer);
}

// Layer 3 gives 8. A layer out of range gives 0, which matches no mask, and the range test also
// keeps the shift defined.
uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < Layers::kCount ? 1u << layer : 0u;
}

// Shapes are built for positive extents, so a mirrored object with scale (-2, 1, 1) gets the shape
// for (2, 1, 1).
Vector3 Abs(const Vector3& v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

// Placement of `object` in the local space of `ancestor`, composed from local values only, so that the same
// hierarchy always gives bit-identical numbers.
void RelativePlacement(const GameObject& object, const GameObject& ancestor, Vector3& position, Quaternion& rotation,
                       Vector3& scale) {
    position = {0, 0, 0};
    rotation = {1, 0, 0, 0};
    scale = {1, 1, 1};
    // Walks upward, wrapping the result so far in each parent's placement. An object at (1, 0, 0)
    // under a parent at (0, 1, 0) with scale 2 and no rotations gives (1, 0, 0), then (2, 1, 0).
    // The ancestor's own placement is left out; callers apply its scale themselves. Scales
    // multiply per axis, so shear is not represented.
    for (const GameObject* g = &object; g && g != &ancestor; g = g->parent()) {
        const Transform& t = g->transform();
        position = t.localPosition() + t.localRotation() * (t.localScale() * position);
        rotation = t.localRotation() * rotation;
        scale = t.localScale() * scale;
    }
}

// Keeps the order of the rest and does nothing when the value is absent, which lets Detach try
// both member lists of a body.
template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Ids come from one counter and are unique, so the order is total and does not depend on the order
// in which owners were resolved.
void SortById(std::vector<ColliderRecord*>& list) {
    std::sort(list.begin(), list.end(), [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
}

}  // namespace

PhysicsWorld::PhysicsWorld(World&)
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      pairFilter_(std::make_unique<PairFilter>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get())),
      contacts_(std::make_unique<detail::ContactState>()) {
    // The pair cache keeps a plain pointer, so pairFilter_ has to outlive its use by the dynamics
    // world.
    dynamics_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
    // Static colliders sleep and get their bounds refreshed only when code moves them.
    dynamics_->setForceUpdateAllAabbs(false);
    dynamics_->setGravity(ToBullet(gravity_));
    // Six solver passes are enough for cars, which do not stack, and save a third of the step against Bullet's ten.
    dynamics_->getSolverInfo().m_numIterations = 6;
    // These hooks are Bullet globals, not members of this world; the destructor clears them only
    // if they still point to this function.
    gCompoundChildShapePairCallback = &ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
    // A snapshot to compare against: CheckLayerMatrix detects later edits of the layer matrix by
    // polling, not by being told.
    for (int i = 0; i < Layers::kCount; ++i) layerMatrix_[i] = Layers::CollisionMask(i);
}

PhysicsWorld::~PhysicsWorld() {
    // The world destroys every object before its systems; anything left here is detached, not touched later.
    for (auto& [id, body] : bodies_) {
        if (body->inWorld) RemoveObject(*body->body, true);
        // With the back pointer cleared, a later Remove for the same component returns at once
        // instead of reaching a freed record.
        body->rigidbody->record_ = nullptr;
    }
    for (auto& [id, rec] : colliders_) {
        if (rec->object) RemoveObject(*rec->object, false);
        rec->collider->record_ = nullptr;
    }
    for (ConstantForce* force : constantForces_) force->world_ = nullptr;
    // Bodies go first because their compounds hold plain pointers to the child shapes that the
    // collider records own. Clearing the colliders also takes their watchers off the transforms.
    bodies_.clear();
    colliders_.clear();
    dynamics_.reset();
    if (gCompoundChildShapePairCallback == &ChildShapesCollide) gCompoundChildShapePairCallback = nullptr;
    if (gCompoundCompoundChildShapePairCallback == &ChildShapesCollide)
        gCompoundCompoundChildShapePairCallback = nullptr;
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    gravity_ = gravity;
    dynamics_->setGravity(ToBullet(gravity));
    // Bodies are built with world gravity disabled, so the world's setting does not reach them and
    // each one that uses gravity is told directly. A body not built yet has no Bullet object and
    // reads gravity_ in RebuildBody.
    for (auto& [id, body] : bodies_) {
        if (body->body && body->rigidbody->useGravity()) body->body->setGravity(ToBullet(gravity));
    }
}

// ---- registration -------------------------------------------------------------------------------------

void PhysicsWorld::Add(Rigidbody& rigidbody) {
    // A second call is harmless. No Bullet body is made here: the record starts with rebuild set,
    // and the next sync builds it.
    if (rigidbody.record_) return;
    auto rec = std::make_unique<BodyRecord>();
    rec->rigidbody = &rigidbody;
    rec->world = this;
    rec->id = nextId_++;
    rigidbody.record_ = rec.get();
    bodies_.emplace(rec->id, std::move(rec));
    // Colliders already registered at or below this object may now belong to the new body, hence
    // the fresh search for owners.
    ownersDirty_ = structureDirty_ = true;
}

void PhysicsWorld::Remove(Rigidbody& rigidbody) {
    BodyRecord* body = rigidbody.record_;
    if (!body) return;
    if (body->inWorld) RemoveObject(*body->body, true);
    // These objects were set up to follow the body. Dropping them makes SyncStatic build new ones
    // with static flags if the colliders end up without an owner.
    for (ColliderRecord* rec : body->triggers) {
        if (rec->object) RemoveObject(*rec->object, false);
        rec->object.reset();
    }
    // Its colliders stand on their own until the owners are resolved again.
    for (auto& [id, rec] : colliders_) {
        if (rec->owner != body) continue;
        // Listing is what brings the collider to SyncStatic, which otherwise skips colliders that
        // have not changed.
        List(*rec);
        rec->owner = nullptr;
        rec->childIndex = -1;
        rec->ignored = false;
    }
    rigidbody.record_ = nullptr;
    // If the component is added again, RebuildBody starts from these fields, so old motion and
    // unspent forces must not linger in them.
    rigidbody.velocity_ = rigidbody.angularVelocity_ = Vector3(0, 0, 0);
    rigidbody.pendingForce_ = rigidbody.pendingTorque_ = rigidbody.pendingAngularAcceleration_ = Vector3(0, 0, 0);
    // Frees the record, so this comes after the last pointer to it has been cleared from the
    // component and from the colliders.
    bodies_.erase(body->id);
    ownersDirty_ = structureDirty_ = true;
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.record_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &collider;
    rec->world = this;
    rec->id = nextId_++;
    // The starting value for ScanColliders, which compares it with the object's layer to notice a
    // change.
    rec->layer = collider.gameObject()->layer();
    collider.record_ = rec.get();
    rec->watched = &collider.transform();
    // From now on a move of the transform puts the record on the list for the next sync. The
    // record's destructor unregisters it.
    rec->watched->AddWatcher(*rec);
    List(*rec);
    // Such colliders can go out of date without any call to MarkChanged, so ScanColliders asks
    // them at every sync.
    if (collider.hasOutsideSource()) outsideSources_.push_back(rec.get());
    colliders_.emplace(rec->id, std::move(rec));
    ownersDirty_ = structureDirty_ = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderRecord* rec = collider.record_;
    if (!rec) return;
    Detach(*rec);
    collider.record_ = nullptr;
    // listed_ and outsideSources_ hold plain pointers, so both must let go before the record is
    // erased. The flag saves a search when the record is not listed.
    if (rec->listed) EraseValue(listed_, rec);
    EraseValue(outsideSources_, rec);
    colliders_.erase(rec->id);
    structureDirty_ = true;
}

void PhysicsWorld::Add(ConstantForce& force) {
    if (force.world_) return;
    force.world_ = this;
    constantForces_.push_back(&force);
}

void PhysicsWorld::Remove(ConstantForce& force) {
    // world_ doubles as the registration mark: a force that belongs to no world or to another one
    // is left alone.
    if (force.world_ != this) return;
    force.world_ = nullptr;
    EraseValue(constantForces_, &force);
}

void PhysicsWorld::MarkChanged(Collider& collider) {
    if (!collider.record_) return;
    // For a collider under a body, SyncBody sees this flag and rebuilds the body; an ownerless one
    // is reached through the list.
    collider.record_->shapeDirty = true;
    List(*collider.record_);
    ownersDirty_ = structureDirty_ = true;  // the trigger switch moves a collider out of or into a compound
}

void PhysicsWorld::MarkChanged(Rigidbody& rigidbody) {
    if (!rigidbody.record_) return;
    // A full rebuild takes over mass, centre of mass, gravity switch and kinematic state together,
    // and a body that stays dynamic keeps its motion.
    rigidbody.record_->rebuild = true;
    structureDirty_ = true;
}

// Takes a collider out of whatever Bullet holds it, at once: its shape may be freed right after.
void PhysicsWorld::Detach(ColliderRecord& rec) {
    if (BodyRecord* body = rec.owner) {
        if (rec.childIndex >= 0 && body->shape) {
            // Bullet fills the hole with the last child; mirror that so child indices keep naming colliders.
            const int index = rec.childIndex;
            body->shape->removeChildShapeByIndex(index);
            // With children A, B, C, D and B leaving, Bullet moves D to index 1; the list becomes
            // A, D, C and D's childIndex becomes 1. If the last child leaves, it swaps with itself
            // and its index is reset further down.
            std::swap(body->children[index], body->children.back());
            body->children[index]->childIndex = index;
            body->children.pop_back();
        }
        EraseValue(body->solids, &rec);
        EraseValue(body->triggers, &rec);
        // Inertia, layer union and child list were computed with this collider, so the body has to
        // be put together again in the next sync.
        body->rebuild = true;
    }
    if (rec.object) {
        RemoveObject(*rec.object, false);
        rec.object.reset();
    }
    rec.owner = nullptr;
    rec.childIndex = -1;
    rec.ignored = false;
    structureDirty_ = true;
}

BodyRecord* PhysicsWorld::FindOwner(const Collider& collider) const {
    // The search starts at the collider's own object, so a Rigidbody beside it wins over one on a
    // parent. A Rigidbody that is not registered here is passed over and the walk goes on upward.
    for (const GameObject* g = collider.gameObject(); g; g = g->parent()) {
        if (auto* rigidbody = g->GetComponent<Rigidbody>(); rigidbody && rigidbody->record_) return rigidbody->record_;
    }
    return nullptr;
}

void PhysicsWorld::AddObject(btCollisionObject& object, uint32_t group, uint32_t mask, bool isBody) {
    if (isBody) {
        dynamics_->addRigidBody(static_cast<btRigidBody*>(&object), static_cast<int>(group), static_cast<int>(mask));
    } else {
        dynamics_->addCollisionObject(&object, static_cast<int>(group), static_cast<int>(mask));
    }
    // Has to follow the insertion: TrackForRays copies the bounds from the broadphase proxy, which
    // exists only once the object is in the world. For a body, the children list must be filled in
    // by then too.
    if (staticRayTree_) TrackForRays(object, isBody);
}

void PhysicsWorld::RemoveObject(btCollisionObject& object, bool isBody) {
    if (staticRayTree_) UntrackForRays(object, isBody);
    if (isBody) {
        dynamics_->removeRigidBody(static_cast<btRigidBody*>(&object));
    } else {
        dynamics_->removeCollisionObject(&object);
    }
}

// ---- static ray tree --------------------------------------------------------------------------------------

namespace {

// The broadphase's own bounds of an object, so that the tree offers a ray the same candidates.
btDbvtVolume BoundsOf(const btCollisionObject& object) {
    // The object must be in the world, since otherwise it has no broadphase handle to read.
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    return btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
}

}  // namespace

void PhysicsWorld::SetStaticRayLayers(LayerMask layers) {
    // Nothing to do when the layers are the same and a tree exists exactly if there are layers to
    // serve.
    if (layers == staticRayLayers_ && (staticRayTree_ != nullptr) == (layers != LayerMask::Nothing())) return;
    if (staticRayTree_) {
        btCollisionObjectArray& objects = dynamics_->getCollisionObjectArray();
        // Leaf pointers and stray flags live in the records, so they are cleared while the old
        // tree still exists; freeing it first would leave them dangling.
        for (int i = 0; i < objects.size(); ++i)
            UntrackForRays(*objects[i], objects[i]->getUserIndex() == detail::kBodyObject);
        staticRayTree_.reset();
    }
    // Set between the two walks, because TrackForRays decides by the new layers.
    staticRayLayers_ = layers;
    staticRayStrays_ = 0;
    if (layers == LayerMask::Nothing()) return;
    staticRayTree_ = std::make_unique<btDbvt>();
    btCollisionObjectArray& objects = dynamics_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        TrackForRays(*objects[i], objects[i]->getUserIndex() == detail::kBodyObject);
}

void PhysicsWorld::TrackForRays(btCollisionObject& object, bool isBody) {
    if (isBody) {
        auto* body = static_cast<BodyRecord*>(object.getUserPointer());
        // A body is never put in the tree. It counts as a stray as soon as one child is on a ray
        // layer, so staticRayStrays_ says how many objects on those layers the tree does not
        // cover.
        body->rayStray = std::any_of(body->children.begin(), body->children.end(), [this](const ColliderRecord* rec) {
            return staticRayLayers_.Contains(rec->layer);
        });
        if (body->rayStray) ++staticRayStrays_;
        return;
    }
    if (object.getUserIndex() != detail::kColliderObject) return;
    auto* rec = static_cast<ColliderRecord*>(object.getUserPointer());
    if (!staticRayLayers_.Contains(rec->layer)) return;
    // Only a trigger has both an owner and an object of its own. It moves with its body, so it is
    // counted as a stray instead of being given a leaf.
    if (rec->owner) {
        rec->rayStray = true;
        ++staticRayStrays_;
    } else {
        rec->rayLeaf = staticRayTree_->insert(BoundsOf(object), &object);
        staticRayTreeDirty_ = true;
    }
}

void PhysicsWorld::UntrackForRays(btCollisionObject& object, bool isBody) {
    // Goes by what TrackForRays stored and not by the current layer, because ScanColliders may
    // have changed rec->layer before the object is removed. Clearing the mark keeps a second call
    // from lowering the count twice.
    bool* stray = nullptr;
    if (isBody) {
        stray = &static_cast<BodyRecord*>(object.getUserPointer())->rayStray;
    } else if (object.getUserIndex() == detail::kColliderObject) {
        auto* rec = static_cast<ColliderRecord*>(object.getUserPointer());
        if (rec->rayLeaf) {
            staticRayTree_->remove(rec->rayLeaf);
            rec->rayLeaf = nullptr;
            staticRayTreeDirty_ = true;
        }
        stray = &rec->rayStray;
    }
    if (stray && *stray) {
        *stray = false;
        --staticRayStrays_;
    }
}

void PhysicsWorld::MoveForRays(ColliderRecord& rec) {
    // Call this after updateSingleAabb, since the new leaf bounds are copied from the proxy. The
    // record must already have a leaf.
    btDbvtVolume bounds = BoundsOf(*rec.object);
    staticRayTree_->update(rec.rayLeaf, bounds);
    staticRayTreeDirty_ = true;
}

// ---- sync ---------------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    // A call that arrives while a sync is running returns at once, so the lists being walked are
    // not processed twice.
    if (syncing_) return;
    syncing_ = true;
    // The order matters: this may set refilterAll_, which the body and static passes read, and
    // ScanColliders may set ownersDirty_, which is tested right after it. Owners must be settled
    // before the bodies are built from their member lists.
    CheckLayerMatrix();
    ScanColliders();
    if (ownersDirty_) ResolveOwners();
    for (auto& [id, body] : bodies_) SyncBody(*body);
    // A changed layer matrix affects colliders that did not move as well, so the short list is not
    // enough and every ownerless collider is visited.
    if (refilterAll_) {
        for (auto& [id, rec] : colliders_) {
            if (!rec->owner) SyncStatic(*rec);
        }
    } else {
        // In creation order, as a walk over every collider would meet them.
        SortById(listed_);
        for (ColliderRecord* rec : listed_) {
            if (!rec->owner) SyncStatic(*rec);
        }
    }
    for (ColliderRecord* rec : listed_) {
        rec->listed = false;
        // Reading the placement brings it up to date, so that the next move above the collider reaches it.
        (void)rec->collider->transform().localToWorldMatrix();
    }
    listed_.clear();
    if (staticRayTreeDirty_) {
        // Leaves added one by one make a deep tree; rays walk a balanced one.
        staticRayTree_->optimizeTopDown();
        staticRayTreeDirty_ = false;
    }
    refilterAll_ = false;
    structureDirty_ = false;
    syncing_ = false;
}

void PhysicsWorld::CheckLayerMatrix() {
    bool changed = false;
    for (int i = 0; i < Layers::kCount; ++i) {
        // The loop does not stop at the first difference, so the whole snapshot is current
        // afterwards and one edit causes one refilter.
        const uint32_t mask = Layers::CollisionMask(i);
        if (mask != layerMatrix_[i]) {
            layerMatrix_[i] = mask;
            changed = true;
        }
    }
    if (changed) refilterAll_ = true;
}

void PhysicsWorld::List(ColliderRecord& rec) {
    // The flag keeps a record on the list once, however many times its transform moves between
    // syncs, without searching the list.
    if (rec.listed) return;
    rec.listed = true;
    listed_.push_back(&rec);
}

void ColliderRecord::OnPlacementOutdated() {
    world->List(*this);
}

// Finds what changed since the last sync: layers (only when some object changed its layer), shapes built from
// outside data, and owners of the colliders that moved (a move in the hierarchy may put a collider under
// another body).
void PhysicsWorld::ScanColliders() {
    // The counter is a cheap test that spares the walk over all colliders while no object has
    // changed its layer.
    if (GameObject::layerChanges() != seenLayerChanges_) {
        seenLayerChanges_ = GameObject::layerChanges();
        for (auto& [id, rec] : colliders_) {
            const int layer = rec->collider->gameObject()->layer();
            if (layer == rec->layer) continue;
            rec->layer = layer;
            if (rec->owner) {
                // A body is filtered by the union of its children's layers, so one child's change
                // means the entire body is filtered again.
                rec->owner->refilter = true;
                if (rec->trigger) rec->refilter = true;
            } else {
                rec->refilter = true;
            }
            List(*rec);
        }
    }
    for (ColliderRecord* rec : outsideSources_) {
        if (!rec->collider->shapeOutdated()) continue;
        rec->shapeDirty = true;
        List(*rec);
    }
    for (ColliderRecord* rec : listed_) {
        // The stamp is compared first because FindOwner climbs the hierarchy. A single mismatch is
        // enough: ResolveOwners then checks every collider.
        if (rec->collider->transform().changeStamp() != rec->stamp && FindOwner(*rec->collider) != rec->owner)
            ownersDirty_ = true;
    }
}

void PhysicsWorld::ResolveOwners() {
    ownersDirty_ = false;
    for (auto& [id, rec] : colliders_) {
        BodyRecord* owner = FindOwner(*rec->collider);
        const bool trigger = rec->collider->isTrigger();
        // Unchanged colliders are skipped, so bodies that neither gained nor lost a member are not
        // rebuilt. A switched trigger counts as a change even under the same body, because the
        // collider moves between solids and triggers.
        if (owner == rec->owner && trigger == rec->trigger) continue;
        List(*rec);
        // Clears the owner and marks the old body for rebuild, so the new owner can only be set
        // after it. It also drops the collider's own object, whose flags would not suit the new
        // role.
        Detach(*rec);
        rec->owner = owner;
        rec->trigger = trigger;
        if (!owner) continue;
        owner->rebuild = true;
        // The owner stays set although the collider joins neither member list; that keeps
        // SyncStatic from giving it an object of its own.
        if (!rec->collider->canMove()) {
            rec->ignored = true;
            Log::Warning("MeshCollider on '" + rec->collider->gameObject()->GetPath() +
                         "' belongs to a Rigidbody and is left out: triangle meshes collide only as static geometry");
        } else {
            (trigger ? owner->triggers : owner->solids).push_back(rec.get());
        }
    }
}

bool PhysicsWorld::EnsureShape(ColliderRecord& rec, const Vector3& scale) {
    // Without a shape the collider is asked again on each call; callers that want to avoid that
    // look at shapeless first. An existing shape may be freed here, so any object using it must be
    // out of the world before the call.
    if (rec.shapeDirty || scale != rec.shapeScale || !rec.shape) {
        // The shape reads from the storage, so it is released first.
        rec.shape.reset();
        rec.storage.reset();
        rec.shape = rec.collider->BuildShape(scale, rec.storage);
        // ChildShapesCollide gets from a shape to its layer through this pointer.
        if (rec.shape) rec.shape->setUserPointer(&rec);
        rec.shapeScale = scale;
        rec.shapeDirty = false;
        rec.shapeless = !rec.shape;
    }
    return rec.shape != nullptr;
}

void PhysicsWorld::SyncBody(BodyRecord& body) {
    Rigidbody& rigidbody = *body.rigidbody;
    const GameObject& object = *rigidbody.gameObject();
    if (!body.rebuild) {
        // Collects the reasons to rebuild first. Changed stamps alone only mean that something
        // moved, perhaps just a parent of the whole body.
        bool moved = object.transform().changeStamp() != body.stamp;
        for (const auto* list : {&body.solids, &body.triggers}) {
            for (ColliderRecord* rec : *list) {
                if (rec->shapeDirty) body.rebuild = true;
                if (rec->collider->transform().changeStamp() != rec->stamp) moved = true;
            }
        }
        if (moved && !body.rebuild) {
            // A move of the whole body is a placement; a collider moved inside the body reshapes it.
            if (object.transform().lossyScale() != body.scale) body.rebuild = true;
            for (const auto* list : {&body.solids, &body.triggers}) {
                for (ColliderRecord* rec : *list) {
                    Vector3 p, s;
                    Quaternion q;
                    RelativePlacement(*rec->collider->gameObject(), object, p, q, s);
                    // Exact comparison works because RelativePlacement uses local values only:
                    // moving the whole body leaves these numbers untouched, where values derived
                    // from world poses would differ by rounding.
                    if (p != rec->relPosition || q != rec->relRotation || s != rec->relScale) body.rebuild = true;
                }
            }
            if (!body.rebuild) PlaceBody(body);
        }
    }
    if (body.rebuild) {
        RebuildBody(body);
    } else if (body.refilter || refilterAll_) {
        // Bullet filters a pair when it is created, so the object is taken out and added again to
        // have its pairs judged anew. A rebuild does this anyway and needs no separate refilter.
        RemoveObject(*body.body, true);
        uint32_t group = 0, mask = 0;
        for (ColliderRecord* rec : body.children) {
            // Children on layers 2 and 5 give the group 4 | 32 = 36. A body without children gets
            // group 0 and pairs with nothing.
            group |= LayerBit(rec->layer);
            mask |= Layers::CollisionMask(rec->layer);
        }
        AddObject(*body.body, group, mask, true);
        for (ColliderRecord* rec : body.triggers) {
            if (!rec->object) continue;
            RemoveObject(*rec->object, false);
            AddObject(*rec->object, LayerBit(rec->layer), Layers::CollisionMask(rec->layer), false);
            rec->refilter = false;
        }
        body.refilter = false;
    }
}

// Moves the Bullet body to where its object now is: a teleport for a dynamic body, the target of the step's
// sweep for a kinematic one (Bullet derives its velocity from the move).
void PhysicsWorld::PlaceBody(BodyRecord& body) {
    const Transform& t = body.rigidbody->transform();
    const Quaternion r = t.rotation();
    // Bullet places a body by its centre of mass. An object at (0, 1, 0) with scale 1, no rotation
    // and centre of mass (0, -0.5, 0) gives an origin of (0, 0.5, 0).
    const btTransform pose(ToBullet(r), ToBullet(t.position() + r * (body.scale * body.centerOfMass)));
    if (body.kinematic) {
        // Leaves the interpolation transform at the old pose; PrepareBodies gets the velocity from
        // the difference. The dynamic branch sets both, so a teleport does not look like motion.
        body.body->setWorldTransform(pose);
    } else {
        body.body->setCenterOfMassTransform(pose);
    }
    dynamics_->updateSingleAabb(body.body.get());
    PlaceTriggers(body);
    body.stamp = t.changeStamp();
    for (ColliderRecord* rec : body.solids) rec->stamp = rec->collider->transform().changeStamp();
}

void PhysicsWorld::PlaceTriggers(BodyRecord& body) {
    for (ColliderRecord* rec : body.triggers) {
        if (!rec->object) continue;
        // rec->local is relative to the centre of mass, as is the body's transform, so the product
        // is the trigger's world pose. It is valid only after RebuildBody has filled it in.
        rec->object->setWorldTransform(body.body->getWorldTransform() * rec->local);
        dynamics_->updateSingleAabb(rec->object.get());
        rec->stamp = rec->collider->transform().changeStamp();
    }
}

void PhysicsWorld::RebuildBody(BodyRecord& body) {
    Rigidbody& rigidbody = *body.rigidbody;
    const GameObject& object = *rigidbody.gameObject();
    const Transform& t = object.transform();

    // The btRigidBody is kept across rebuilds and only its shape and settings are replaced. The
    // first build takes its motion from the component's fields, later ones from Bullet, which has
    // the current values.
    const bool existed = body.body != nullptr;
    btVector3 linear = ToBullet(rigidbody.velocity_);
    btVector3 angular = ToBullet(rigidbody.angularVelocity_);
    if (existed) {
        linear = body.body->getLinearVelocity();
        angular = body.body->getAngularVelocity();
        if (body.inWorld) RemoveObject(*body.body, true);
        body.inWorld = false;
    }
    // placeInBody may free the triggers' shapes below, so their objects must leave the world now.
    for (ColliderRecord* rec : body.triggers) {
        if (rec->object) RemoveObject(*rec->object, false);
    }

    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    const Vector3 scale = t.lossyScale();
    // Taken before scale and centre of mass are overwritten; it is needed at the end to correct
    // the velocity.
    const Vector3 oldOffset = body.scale * body.centerOfMass;
    body.scale = scale;
    body.centerOfMass = rigidbody.centerOfMass_;
    body.kinematic = rigidbody.isKinematic_;
    const Vector3 offset = scale * body.centerOfMass;
    const btTransform pose(ToBullet(rotation), ToBullet(position + rotation * offset));

    SortById(body.solids);
    SortById(body.triggers);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.solids.size()));
    body.children.clear();
    uint32_t group = 0, mask = 0;
    auto placeInBody = [&](ColliderRecord& rec) {
        // Stored even if no shape results, so SyncBody has current values to compare with and does
        // not rebuild at every sync.
        RelativePlacement(*rec.collider->gameObject(), object, rec.relPosition, rec.relRotation, rec.relScale);
        rec.stamp = rec.collider->transform().changeStamp();
        if (!EnsureShape(rec, Abs(scale * rec.relScale))) return false;
        const Vector3 center = rec.relPosition + rec.relRotation * (rec.relScale * rec.collider->shapeCenter());
        // Shifts the collider into the centre-of-mass frame. With body scale 2, a collider centre
        // at (1, 0, 0) and a centre of mass at (0.5, 0, 0), the offset is (1, 0, 0) and the child
        // lands at 2 * 1 - 1 = 1 on x.
        rec.local = btTransform(ToBullet(rec.relRotation), ToBullet(scale * center - offset));
        return true;
    };
    for (ColliderRecord* rec : body.solids) {
        rec->childIndex = -1;
        // A collider without a shape stays in solids with childIndex -1, so a later change to it
        // still triggers a rebuild.
        if (!placeInBody(*rec)) continue;
        compound->addChildShape(rec->local, rec->shape.get());
        // Read before push_back so that it equals the index Bullet just gave the child; ColliderAt
        // depends on both lists having the same order.
        rec->childIndex = static_cast<int>(body.children.size());
        body.children.push_back(rec);
        group |= LayerBit(rec->layer);
        mask |= Layers::CollisionMask(rec->layer);
    }

    const float mass = std::max(rigidbody.mass_, detail::kMinMass);
    const btVector3 inertia = detail::BodyInertia(*compound, mass);
    if (!existed) {
        // No motion state is passed: poses go in through the world transform and come out in
        // WriteBack.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        body.body = std::make_unique<btRigidBody>(info);
        body.body->setUserIndex(detail::kBodyObject);
        body.body->setUserPointer(&body);
    } else {
        body.body->setCollisionShape(compound.get());
    }
    // The old compound is freed only here, when the body already points to the new one.
    body.shape = std::move(compound);

    btRigidBody& rb = *body.body;
    int flags =
        rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (body.kinematic) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        rb.setMassProps(mass, inertia);
    }
    // setMassProps marks a massless body static; the flags are set after it on purpose.
    rb.setCollisionFlags(flags);
    // Gravity is per body (the switch), and gyroscopic terms would turn a spinning body on their own.
    rb.setFlags(BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(rigidbody.useGravity_ ? ToBullet(gravity_) : btVector3(0, 0, 0));
    // Drag is applied in PrepareBodies, so Bullet's own damping stays off.
    rb.setDamping(0, 0);
    rb.setSleepingThresholds(0, 0);
    rb.forceActivationState(DISABLE_DEACTIVATION);
    rb.setWorldTransform(pose);
    // With both transforms equal, a rebuilt kinematic body does not appear to have swept from its
    // old pose.
    rb.setInterpolationWorldTransform(pose);
    if (body.kinematic) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // The centre of mass may have moved inside the body: keep the motion of every point of it.
        const btVector3 shift = ToBullet(rotation * (offset - oldOffset));
        // With a spin of (0, 0, 1) and the centre shifted by (1, 0, 0), the new centre gains (0,
        // 1, 0). A first build has no earlier centre to correct for.
        rb.setLinearVelocity(existed ? linear + angular.cross(shift) : linear);
        rb.setAngularVelocity(angular);
    }
    rb.setInterpolationLinearVelocity(rb.getLinearVelocity());
    rb.setInterpolationAngularVelocity(rb.getAngularVelocity());
    // The world-space inertia depends on the rotation, which was set after the mass.
    rb.updateInertiaTensor();
    AddObject(rb, group, mask, true);
    body.inWorld = true;
    body.stamp = t.changeStamp();

    for (ColliderRecord* rec : body.triggers) {
        if (!placeInBody(*rec)) {
            // The object is already out of the world, so it can simply be dropped.
            rec->object.reset();
            continue;
        }
        if (!rec->object) {
            rec->object = std::make_unique<btCollisionObject>();
            rec->object->setUserIndex(detail::kColliderObject);
            rec->object->setUserPointer(rec);
        }
        rec->object->setCollisionShape(rec->shape.get());
        // Contacts are still reported but push nothing. The kinematic flag fits an object that is
        // carried along by its body.
        rec->object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                       btCollisionObject::CF_KINEMATIC_OBJECT);
        rec->object->forceActivationState(DISABLE_DEACTIVATION);
        rec->object->setWorldTransform(pose * rec->local);
        rec->object->setInterpolationWorldTransform(pose * rec->local);
        AddObject(*rec->object, LayerBit(rec->layer), Layers::CollisionMask(rec->layer), false);
        rec->refilter = false;
    }
    body.rebuild = false;
    body.refilter = false;
}

void PhysicsWorld::SyncStatic(ColliderRecord& rec) {
    const Transform& t = rec.collider->transform();
    const uint64_t stamp = t.changeStamp();
    const bool moved = stamp != rec.stamp;
    if (rec.object) {
        if (!moved && !rec.shapeDirty && !rec.refilter && !refilterAll_) return;
    } else if (rec.shapeless && !rec.shapeDirty) {
        return;  // nothing to collide with until the collider changes
    }

    const Quaternion rotation = t.rotation();
    const btTransform pose(ToBullet(rotation), ToBullet(t.TransformPoint(rec.collider->shapeCenter())));
    const Vector3 scale = Abs(t.lossyScale());
    rec.stamp = stamp;

    const bool reshape = !rec.object || rec.shapeDirty || scale != rec.shapeScale;
    // The cheap path for a plain move: the object stays in the world and only pose, bounds and ray
    // leaf are renewed. Filters cannot change this way, hence the other conditions.
    if (!reshape && !rec.refilter && !refilterAll_) {
        rec.object->setWorldTransform(pose);
        dynamics_->updateSingleAabb(rec.object.get());
        if (rec.rayLeaf) MoveForRays(rec);
        return;
    }
    // Must come before EnsureShape, which may free the shape the object still uses.
    if (rec.object) RemoveObject(*rec.object, false);
    if (!EnsureShape(rec, scale)) {
        rec.object.reset();
        return;
    }
    if (!rec.object) {
        rec.object = std::make_unique<btCollisionObject>();
        rec.object->setUserIndex(detail::kColliderObject);
        rec.object->setUserPointer(&rec);
    }
    rec.object->setCollisionShape(rec.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rec.object->setCollisionFlags(flags);
    // A sleeping object is left out of Bullet's regular bounds refresh, which is why the move path
    // above calls updateSingleAabb itself.
    rec.object->forceActivationState(ISLAND_SLEEPING);
    rec.object->setWorldTransform(pose);
    rec.object->setInterpolationWorldTransform(pose);
    AddObject(*rec.object, LayerBit(rec.layer), Layers::CollisionMask(rec.layer), false);
    rec.refilter = false;
}

// ---- step ---------------------------------------------------------------------------------------------

void PhysicsWorld::OnFixedStep(float dt) {
    // Written this way round so that NaN is refused along with zero and negative steps.
    if (!(dt > 0)) return;
    ApplyConstantForces();
    // Also guarantees that each registered body has its Bullet object, which PrepareBodies and
    // WriteBack use without a null test.
    SyncTransforms();
    PrepareBodies(dt);
    // Zero substeps tells Bullet to take one step of exactly dt, with no time carried over and no
    // interpolation.
    dynamics_->stepSimulation(dt, 0, dt);
    WriteBack();
    GatherContacts();
    BuildEvents();
    DispatchEvents();
}

void PhysicsWorld::ApplyConstantForces() {
    for (ConstantForce* push : constantForces_) {
        Rigidbody* rigidbody = push->GetComponent<Rigidbody>();
        // Without a record the force would pile up on a body that nothing steps.
        if (!rigidbody || !rigidbody->record_) continue;
        rigidbody->AddForce(push->force);
        rigidbody->AddRelativeForce(push->relativeForce);
        rigidbody->AddTorque(push->torque);
        rigidbody->AddRelativeTorque(push->relativeTorque);
    }
}

void PhysicsWorld::PrepareBodies(float dt) {
    for (auto& [id, body] : bodies_) {
        Rigidbody& rigidbody = *body->rigidbody;
        btRigidBody& rb = *body->body;
        body->writeBack = false;
        if (rigidbody.hasMovePosition_ || rigidbody.hasMoveRotation_) {
            const btTransform& current = rb.getWorldTransform();
            const Quaternion currentRotation = FromBullet(current.getRotation());
            const Vector3 offset = body->scale * body->centerOfMass;
            // A request may set only position or only rotation; the other half comes from the
            // current pose. The origin is the centre of mass, so the rotated offset is taken off
            // to get the object's position.
            const Vector3 position = rigidbody.hasMovePosition_
                                         ? rigidbody.movePosition_
                                         : FromBullet(current.getOrigin()) - currentRotation * offset;
            const Quaternion rotation =
                rigidbody.hasMoveRotation_ ? glm::normalize(rigidbody.moveRotation_) : currentRotation;
            const btTransform pose(ToBullet(rotation), ToBullet(position + rotation * offset));
            if (body->kinematic) {
                rb.setWorldTransform(pose);
                // The object's transform has not moved yet, unlike after a move through the
                // Transform, so WriteBack has to carry this pose over.
                body->writeBack = true;
            } else {
                rb.setCenterOfMassTransform(pose);
            }
            dynamics_->updateSingleAabb(&rb);
            rigidbody.hasMovePosition_ = rigidbody.hasMoveRotation_ = false;
        }
        if (body->kinematic) {
            btVector3 linear, angular;
            // A kinematic body has no velocity of its own here: a move of 0.1 in a step of 0.02
            // counts as 5 per second.
            btTransformUtil::calculateVelocity(rb.getInterpolationWorldTransform(), rb.getWorldTransform(), dt, linear,
                                               angular);
            body->preLinear = linear;
            body->preAngular = angular;
            body->preCenter = rb.getCenterOfMassPosition();
            // Forces do not act on a kinematic body; dropping them keeps them from firing all at
            // once if it becomes dynamic later.
            rigidbody.pendingForce_ = rigidbody.pendingTorque_ = rigidbody.pendingAngularAcceleration_ = Vector3(0);
            continue;
        }
        // Dividing by 1 + drag * dt slows without ever reversing, however large a positive drag
        // is. With drag 0.5 and dt 0.02, a speed of 10 becomes 10 / 1.01, about 9.9.
        btVector3 linear = rb.getLinearVelocity() * (btScalar(1) / (btScalar(1) + rigidbody.drag_ * dt));
        btVector3 angular = rb.getAngularVelocity() * (btScalar(1) / (btScalar(1) + rigidbody.angularDrag_ * dt));
        angular += ToBullet(rigidbody.pendingAngularAcceleration_) * dt;
        const btScalar maxAngular = std::max(rigidbody.maxAngularVelocity_, 0.0f);
        // Scales the vector and keeps its axis: a spin of 14 with a limit of 7 is halved. With a
        // limit of 0, a resting body fails the comparison, so there is no division by zero.
        if (angular.length2() > maxAngular * maxAngular) angular *= maxAngular / angular.length();
        rb.setLinearVelocity(linear);
        rb.setAngularVelocity(angular);
        rb.applyCentralForce(ToBullet(rigidbody.pendingForce_));
        rb.applyTorque(ToBullet(rigidbody.pendingTorque_));
        rigidbody.pendingForce_ = rigidbody.pendingTorque_ = rigidbody.pendingAngularAcceleration_ = Vector3(0);
        // Taken after drag and the spin limit but before Bullet applies forces, gravity and
        // contacts.
        body->preLinear = linear;
        body->preAngular = angular;
        body->preCenter = rb.getCenterOfMassPosition();
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& [id, body] : bodies_) {
        Rigidbody& rigidbody = *body->rigidbody;
        btRigidBody& rb = *body->body;
        // Here the object's transform leads and the body already follows it, so writing back would
        // be pointless. The triggers are still put in place.
        if (body->kinematic && !body->writeBack) {
            PlaceTriggers(*body);
            continue;
        }
        if (!body->kinematic) {
            // Torques and contacts in the step may have pushed the spin over the limit again.
            const btScalar maxAngular = std::max(rigidbody.maxAngularVelocity_, 0.0f);
            const btVector3 angular = rb.getAngularVelocity();
            if (angular.length2() > maxAngular * maxAngular) {
                rb.setAngularVelocity(angular * (maxAngular / angular.length()));
            }
        }
        const btTransform& pose = rb.getWorldTransform();
        const Quaternion rotation = FromBullet(pose.getRotation());
        // The reverse of PlaceBody: from the centre of mass back to the object's origin.
        const Vector3 position = FromBullet(pose.getOrigin()) - rotation * (body->scale * body->centerOfMass);
        Transform& t = rigidbody.transform();
        t.SetPositionAndRotation(position, rotation);
        // Read after the write above, which counts as a change. Without it the next sync would
        // take the step's own result for a move by code and place the body again.
        body->stamp = t.changeStamp();
        // Bullet refreshes bounds before its next step only; queries until then must find the body where it is.
        dynamics_->updateSingleAabb(&rb);
        // Colliders on child objects moved along with the body, so their stamps are renewed for
        // the same reason.
        for (ColliderRecord* rec : body->solids) rec->stamp = rec->collider->transform().changeStamp();
        PlaceTriggers(*body);
    }
}

}  // namespace engine
