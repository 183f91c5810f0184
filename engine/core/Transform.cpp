/*
 * Keeps a local position, rotation and scale, and works out the world matrix and rotation from
 * them and the parents when asked. Setters store local values, converting world ones through the
 * parent, then call MarkChanged, which takes a new stamp and marks this transform and its
 * descendants out of date. The next world read goes through UpdateWorld, which brings the
 * ancestors up to date first. Hierarchy calls are passed to the game object.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Objects are built and moved on the main thread only (loader threads read content, never objects).
uint64_t g_lastStamp = 0;
}  // namespace

// The counter is shared by all transforms, so a later change has a larger stamp wherever it
// happens, which changeStamp relies on.
void Transform::MarkChanged() {
    changeStamp_ = ++g_lastStamp;
    Invalidate();
}

Transform::~Transform() {
    for (TransformWatcher* watcher : watchers_) watcher->OnWatchedTransformGone();
}

void Transform::AddWatcher(TransformWatcher& watcher) {
    watchers_.push_back(&watcher);
}

void Transform::RemoveWatcher(TransformWatcher& watcher) {
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), &watcher), watchers_.end());
}

// dirty_ is set before the callbacks so that a world read inside them rebuilds instead of
// returning the old matrix.
void Transform::Invalidate() {
    dirty_ = true;
    OnTransformChanged();
    for (TransformWatcher* watcher : watchers_) watcher->OnPlacementOutdated();
    GameObject* go = gameObject();
    if (!go) return;
    for (int i = 0; i < go->childCount(); ++i) {
        // UpdateWorld cleans the ancestors before the transform itself, which is why a dirty child
        // can be skipped below. Children with relaysWithParent_ are visited even when dirty, so
        // that their callbacks run again.
        Transform& child = go->GetChild(i)->transform();
        // A dirty plain child has dirty descendants already, and its stamp follows this one's.
        if (child.dirty_ && !child.relaysWithParent_) continue;
        child.Invalidate();
    }
}

// Moving a parent leaves the children's own stamps alone, so the newest along the chain counts:
// own 5, parent 9, grandparent 7 gives 9.
uint64_t Transform::changeStamp() const {
    uint64_t stamp = changeStamp_;
    for (const GameObject* g = gameObject() ? gameObject()->parent() : nullptr; g; g = g->parent())
        stamp = std::max(stamp, g->transform().changeStamp_);
    return stamp;
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.0f), localScale_);
    Transform* p = parent();
    if (p) {
        world_ = p->localToWorldMatrix() * local;
        // Kept apart from world_ because a matrix with scale in it does not directly give back a
        // plain rotation.
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = glm::normalize(localRotation_);
    }
    dirty_ = false;
}

const Matrix4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::localEulerAngles() const { return math::ToEuler(localRotation_); }

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkChanged();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    MarkChanged();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkChanged();
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }

Vector3 Transform::position() const {
    UpdateWorld();
    return Vector3(world_[3]);
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

Vector3 Transform::eulerAngles() const { return math::ToEuler(rotation()); }

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    // Multiplies per axis and leaves out the rotation between levels, so it is exact only while
    // the axes line up: parent (2, 1, 1) and child (3, 1, 1) give (6, 1, 1).
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vector3& p) {
    Transform* par = parent();
    // With an unrotated root parent at (10, 0, 0) scaled by 2, world (14, 0, 0) is stored as (2,
    // 0, 0).
    localPosition_ = par ? Vector3(par->worldToLocalMatrix() * Vector4(p, 1.0f)) : p;
    MarkChanged();
}

void Transform::SetRotation(const Quaternion& q) {
    Transform* par = parent();
    localRotation_ = glm::normalize(par ? glm::inverse(par->rotation()) * q : q);
    MarkChanged();
}

void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    Transform* par = parent();
    if (par) {
        localPosition_ = Vector3(par->worldToLocalMatrix() * Vector4(p, 1.0f));
        localRotation_ = glm::normalize(glm::inverse(par->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    MarkChanged();
}

Vector3 Transform::forward() const { return rotation() * math::Forward(); }
Vector3 Transform::right() const { return rotation() * math::Right(); }
Vector3 Transform::up() const { return rotation() * math::Up(); }

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
// Uses rotation alone, so length is kept; TransformVector below also scales, and its w of 0 leaves
// out translation. At scale 2, (1, 0, 0) keeps length 1 here and gets 2 there.
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.0f)); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(worldToLocalMatrix() * Vector4(v, 0.0f));
}

void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::Self) {
        // The delta is turned but not scaled, so it is a distance in world units in both spaces.
        SetPosition(position() + TransformDirection(delta));
    } else {
        SetPosition(position() + delta);
    }
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion q = math::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 dir = worldPoint - position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

Transform* Transform::parent() const {
    GameObject* go = gameObject();
    return go && go->parent() ? &go->parent()->transform() : nullptr;
}

// The calls from here down need an attached game object, unlike parent(), which gives null without
// one.
void Transform::SetParent(Transform* p, bool worldPositionStays) {
    gameObject()->SetParent(p ? p->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return gameObject()->childCount(); }

Transform* Transform::GetChild(int index) const {
    GameObject* c = gameObject()->GetChild(index);
    return c ? &c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* g = gameObject()->FindChildPath(path);
    return g ? &g->transform() : nullptr;
}

Transform* Transform::root() const { return &gameObject()->root()->transform(); }

int Transform::GetSiblingIndex() const { return gameObject()->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { gameObject()->SetSiblingIndex(index); }
void Transform::SetAsLastSibling() { gameObject()->SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { gameObject()->SetSiblingIndex(0); }

}  // namespace engine
