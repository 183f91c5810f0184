// Collision and trigger events of the physics step.

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::ContactState;
using detail::FromBullet;

namespace {

// Velocity of one side at a world point, from the state before the step.
btVector3 VelocityBefore(const detail::ObjectView& side, const btVector3& point) {
    // A side without a Rigidbody record counts as standing still, so contacts against static
    // geometry use the moving side's velocity alone.
    if (!side.body || !side.body->body) return btVector3(0, 0, 0);
    // Rigid-body velocity at a point is v + w x r, with r measured from the centre before the
    // step. With w = (0, 0, 2) and r = (1, 0, 0), spin adds (0, 2, 0). The values from before the
    // step are used because the solver has already changed the current ones.
    return side.body->preLinear + side.body->preAngular.cross(point - side.body->preCenter);
}

// Skips null and keeps the first-added order without duplicates, so an object that holds both the
// Rigidbody and several touched colliders is told once per event.
void AddTarget(std::vector<GameObject*>& targets, GameObject* object) {
    if (object && std::find(targets.begin(), targets.end(), object) == targets.end()) targets.push_back(object);
}

// The body's object wins over the collider's: a hit on a collider placed on a child object reports
// the object that carries the Rigidbody. Both arguments may be null, and then gameObject and
// transform are null too.
Collision DescribeOther(Collider* otherCollider, Rigidbody* otherBody) {
    Collision c;
    c.collider = otherCollider;
    c.rigidbody = otherBody;
    c.gameObject = otherBody ? otherBody->gameObject() : otherCollider ? otherCollider->gameObject() : nullptr;
    c.transform = c.gameObject ? &c.gameObject->transform() : nullptr;
    return c;
}

// Whether any behaviour on the objects may want to hear about it. Asked for every pair and step, so the answer
// is kept per component type.
bool AnyListener(ContactState& state, const std::vector<GameObject*>& targets) {
    for (const GameObject* object : targets) {
        for (const auto& component : object->components()) {
            const Component& c = *component;
            const std::type_info* type = &typeid(c);
            auto known = std::find_if(state.listenerTypes.begin(), state.listenerTypes.end(),
                                      [type](const auto& entry) { return entry.first == type; });
            if (known == state.listenerTypes.end()) {
                // Colliders are ruled out here exactly as DispatchEvents rules them out. The
                // answer depends on the type alone, never on whether the component is enabled,
                // since it is cached; the enabled check is made at dispatch.
                const bool listens = !dynamic_cast<const Collider*>(&c) && dynamic_cast<const Behaviour*>(&c);
                state.listenerTypes.emplace_back(type, listens);
                // emplace_back may have moved the storage, so the iterator is taken again instead
                // of reusing the old one.
                known = state.listenerTypes.end() - 1;
            }
            if (known->second) return true;
        }
    }
    return false;
}

// Marks the side for sending and copies the target list, because the caller's list is scratch
// space that is refilled for the next side.
void Keep(ContactState::SideEvent& side, const std::vector<GameObject*>& targets) {
    side.send = true;
    side.targets.assign(targets.begin(), targets.end());
}

}  // namespace

// Flattens the manifolds left by the Bullet step into one list of touching points, sorted by pair.
// BuildEvents relies on that order, both to find all points of a pair next to each other and to
// compare them with the previous step.
void PhysicsWorld::GatherContacts() {
    auto& points = contacts_->points;
    points.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        const int count = manifold->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        const detail::ObjectView view0 = detail::View(object0);
        const detail::ObjectView view1 = detail::View(object1);
        const bool trigger = view0.trigger || view1.trigger;
        // Bullet may list the two objects in either order, so side a is made the one with the
        // smaller id. Objects 7 and 3 give the key {3, 7} with object 3 as a; without this, one
        // pair could look like an exit plus an enter.
        const bool swapped = view0.id > view1.id;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& p = manifold->getContactPoint(j);
            // Bullet keeps points a little apart; they count once the shapes touch or the solver pushed.
            const bool touching = p.getDistance() <= 0 || (!trigger && p.getAppliedImpulse() > 0);
            // For solid pairs, a point 0.01 apart counts if the solver applied an impulse there
            // and is dropped otherwise. Trigger pairs count by distance alone.
            if (!touching) continue;
            ColliderRecord* c0 = detail::ColliderAt(object0, p.m_index0);
            ColliderRecord* c1 = detail::ColliderAt(object1, p.m_index1);
            ContactState::Point& point = points.emplace_back();
            point.key = swapped ? ContactState::Key{view1.id, view0.id} : ContactState::Key{view0.id, view1.id};
            // A running number from 1, used as the tie-break below. std::sort is not stable, and
            // the first point of a pair decides which collider and velocity its events report.
            point.order = static_cast<uint32_t>(points.size());
            point.a = swapped ? view1 : view0;
            point.b = swapped ? view0 : view1;
            point.trigger = trigger;
            // Colliders, views and normal must all swap together, or side a would be described
            // with the data of side b.
            point.colliderA = swapped ? c1 : c0;
            point.colliderB = swapped ? c0 : c1;
            point.point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5);
            // Bullet's normal points from body 1 toward body 0.
            point.normalOnA = swapped ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
            point.separation = p.getDistance();
            point.impulse = p.getAppliedImpulse();
        }
    }
    std::sort(points.begin(), points.end(), [](const ContactState::Point& x, const ContactState::Point& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });
}

// Compares this step's sorted points with the pairs remembered in state.active, and fills
// state.events with enter, stay and exit. GatherContacts must have run first.
void PhysicsWorld::BuildEvents() {
    using Phase = ContactState::Phase;
    ContactState& state = *contacts_;
    state.events.clear();
    state.touching.clear();
    std::vector<GameObject*>& targets = state.targets;

    // Enter or stay for the points of one pair, points[begin, end); remembers the pair for its exit.
    auto touch = [&](size_t begin, size_t end, bool stay) {
        const ContactState::Point& first = state.points[begin];
        ContactState::Memory& memory = state.touching.emplace_back();
        memory.key = first.key;
        memory.trigger = first.trigger;
        ContactState::Event event;
        event.phase = stay ? Phase::Stay : Phase::Enter;
        event.trigger = first.trigger;
        for (const bool sideA : {true, false}) {
            const detail::ObjectView& self = sideA ? first.a : first.b;
            const detail::ObjectView& other = sideA ? first.b : first.a;
            ColliderRecord* selfFirst = sideA ? first.colliderA : first.colliderB;
            ColliderRecord* otherFirst = sideA ? first.colliderB : first.colliderA;
            Rigidbody* selfBody = self.body ? self.body->rigidbody : nullptr;
            Rigidbody* otherBody = other.body ? other.body->rigidbody : nullptr;
            Collider* otherCollider = otherFirst ? otherFirst->collider : nullptr;

            // Remembered before the listener check, so the pair is tracked even if nobody listens
            // now; a listener added later gets stay or exit rather than a false enter.
            detail::PairSide& remembered = sideA ? memory.a : memory.b;
            remembered.id = self.id;
            // A view without a collider of its own stands for a body; its id is then compared with
            // the body's record when the pair ends.
            remembered.isBody = self.collider == nullptr;
            remembered.body = selfBody;
            remembered.collider = selfFirst ? selfFirst->collider : nullptr;

            targets.clear();
            if (selfBody) AddTarget(targets, selfBody->gameObject());
            if (first.trigger) {
                // A trigger event names just the first touching collider, while a collision below
                // also reaches the objects of all own colliders that took part in the contact.
                if (selfFirst) AddTarget(targets, selfFirst->collider->gameObject());
            } else {
                for (size_t i = begin; i < end; ++i) {
                    ColliderRecord* mine = sideA ? state.points[i].colliderA : state.points[i].colliderB;
                    if (mine) AddTarget(targets, mine->collider->gameObject());
                }
            }
            if (!AnyListener(state, targets)) continue;
            ContactState::SideEvent& out = sideA ? event.a : event.b;
            if (first.trigger) {
                // Trigger callbacks take the other collider by reference, so a side that has none
                // to pass gets no event.
                if (!otherCollider) continue;
                Keep(out, targets);
                out.other = otherCollider;
                continue;
            }
            Keep(out, targets);
            Collision& c = out.collision;
            c = DescribeOther(otherCollider, otherBody);
            // normalOnA points from b toward a, so it is negated for side b. Each side thus sees
            // normals pointing at itself, and the impulses are equal and opposite: a normal of (0,
            // 1, 0) with impulse 2 gives (0, 2, 0) to a and (0, -2, 0) to b.
            const btScalar sign = sideA ? 1 : -1;
            btVector3 impulse(0, 0, 0);
            c.contacts.reserve(end - begin);
            for (size_t i = begin; i < end; ++i) {
                const ContactState::Point& p = state.points[i];
                ColliderRecord* mine = sideA ? p.colliderA : p.colliderB;
                ColliderRecord* theirs = sideA ? p.colliderB : p.colliderA;
                const btVector3 normal = p.normalOnA * sign;
                c.contacts.push_back(ContactPoint{FromBullet(p.point), FromBullet(normal),
                                                  mine ? mine->collider : nullptr, theirs ? theirs->collider : nullptr,
                                                  p.separation});
                impulse += normal * p.impulse;
            }
            c.impulse = FromBullet(impulse);
            // The other side's velocity as seen from this one. A body falling at (0, -5, 0) onto
            // static ground reads (0, 5, 0), while the ground reads (0, -5, 0).
            c.relativeVelocity = FromBullet(VelocityBefore(other, first.point) - VelocityBefore(self, first.point));
        }
        if (event.a.send || event.b.send) state.events.push_back(std::move(event));
    };

    // A pair that touched last step and no longer does. A side that left the simulation hears nothing.
    auto leave = [&](const ContactState::Memory& memory) {
        auto alive = [](const detail::PairSide& side) {
            if (side.isBody) {
                const Rigidbody* body = side.body.get();
                // The id must match as well as the pointer: a component that was removed and added
                // again has a new record, and is no longer the side that was touching.
                return body && body->record_ && body->record_->id == side.id;
            }
            const Collider* collider = side.collider.get();
            return collider && collider->record_ && collider->record_->id == side.id && collider->record_->object;
        };
        ContactState::Event event;
        event.phase = Phase::Exit;
        event.trigger = memory.trigger;
        for (const bool sideA : {true, false}) {
            const detail::PairSide& self = sideA ? memory.a : memory.b;
            const detail::PairSide& other = sideA ? memory.b : memory.a;
            // Only the receiving side has to be alive. The other may have left the simulation, and
            // that is itself a way for a contact to end.
            if (!alive(self)) continue;
            targets.clear();
            if (Rigidbody* body = self.body.get()) AddTarget(targets, body->gameObject());
            // The body can live on after this collider was removed from it; the collider's object
            // is then left out.
            if (Collider* collider = self.collider.get(); collider && collider->record_) {
                AddTarget(targets, collider->gameObject());
            }
            if (!AnyListener(state, targets)) continue;
            ContactState::SideEvent& out = sideA ? event.a : event.b;
            if (memory.trigger) {
                if (!other.collider) continue;
                Keep(out, targets);
                out.other = other.collider;
            } else {
                Keep(out, targets);
                // No points exist any more, so contacts, impulse and relativeVelocity keep their
                // default values in an exit.
                out.collision = DescribeOther(other.collider.get(), other.isBody ? other.body.get() : nullptr);
            }
        }
        if (event.a.send || event.b.send) state.events.push_back(std::move(event));
    };

    // Both lists are sorted by pair: walk them side by side.
    auto last = state.active.begin();
    for (size_t begin = 0; begin < state.points.size();) {
        size_t end = begin + 1;
        while (end < state.points.size() && state.points[end].key == state.points[begin].key) ++end;
        // With keys K1 < K2 < K3, K1 and K3 active last step and K2 and K3 touching now, the walk
        // yields exit K1, enter K2, stay K3.
        const ContactState::Key key = state.points[begin].key;
        while (last != state.active.end() && last->key < key) leave(*last++);
        const bool stay = last != state.active.end() && last->key == key;
        if (stay) ++last;
        touch(begin, end, stay);
        begin = end;
    }
    while (last != state.active.end()) leave(*last++);
    // touch ran in key order, so the new active list is already sorted for the next step. The old
    // one is cleared when BuildEvents runs again.
    std::swap(state.active, state.touching);
}

void PhysicsWorld::DispatchEvents() {
    using Phase = ContactState::Phase;
    // Callbacks may deactivate objects (at once) or add components, so every call re-checks its receiver and
    // the list of behaviours is taken before the first call. The events themselves hold no physics records.
    if (contacts_->events.empty()) return;
    // Taken into a local so that the loop does not depend on the shared list while callbacks run.
    std::vector<ContactState::Event> events = std::move(contacts_->events);
    contacts_->events.clear();
    std::vector<Ref<Behaviour>> receivers;
    for (const ContactState::Event& event : events) {
        for (const ContactState::SideEvent* side : {&event.a, &event.b}) {
            if (!side->send) continue;
            for (const Ref<GameObject>& target : side->targets) {
                GameObject* object = target.get();
                if (!object || !object->activeInHierarchy()) continue;
                receivers.clear();
                for (const auto& component : object->components()) {
                    auto* behaviour = dynamic_cast<Behaviour*>(component.get());
                    if (behaviour && !dynamic_cast<Collider*>(behaviour)) receivers.emplace_back(behaviour);
                }
                for (const Ref<Behaviour>& receiver : receivers) {
                    Behaviour* b = receiver.get();
                    // Checked before each call, since an earlier receiver may have disabled or
                    // destroyed this one.
                    if (!b || !b->isActiveAndEnabled()) continue;
                    if (event.trigger) {
                        Collider* other = side->other.get();
                        // An earlier callback may have destroyed the other collider. The break
                        // leaves the receiver loop, as the remaining behaviours would have nothing
                        // to be passed either.
                        if (!other) break;
                        switch (event.phase) {
                            case Phase::Enter:
                                b->OnTriggerEnter(*other);
                                break;
                            case Phase::Stay:
                                b->OnTriggerStay(*other);
                                break;
                            case Phase::Exit:
                                b->OnTriggerExit(*other);
                                break;
                        }
                    } else {
                        switch (event.phase) {
                            case Phase::Enter:
                                b->OnCollisionEnter(side->collision);
                                break;
                            case Phase::Stay:
                                b->OnCollisionStay(side->collision);
                                break;
                            case Phase::Exit:
                                b->OnCollisionExit(side->collision);
                                break;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace engine
