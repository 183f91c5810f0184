#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class Fields;

enum class Space { Self, World };

// Hears when a transform's world placement goes out of date: a change of its own, or one above it that reaches
// it. A change stops at a plain descendant whose placement nobody read since the last change, so a watcher that
// wants to hear of every later move reads the placement after each call.
class TransformWatcher {
public:
    virtual void OnPlacementOutdated() = 0;
    // The transform is being destroyed; it will not call again.
    virtual void OnWatchedTransformGone() = 0;

protected:
    ~TransformWatcher() = default;
};

// Placement of a game object relative to its parent. World values are derived and cached.
class Transform : public Component {
public:
    // Content fields: "position", "rotation" (Euler degrees), "scale", all local.
    static void Reflect(Fields<Transform>& f);

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const;
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;  // rotation and scale
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = math::Up());

    // Hierarchy shortcuts over the game object.
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Stamp of the last change of this transform's world placement (its own or an ancestor's). Stamps come
    // from one increasing counter, so a reader that remembers the stamp it last saw can tell a later change.
    uint64_t changeStamp() const;

    // Marks this transform and its descendants changed (called on placement and hierarchy changes).
    void MarkChanged();

    // Watchers are told in the order they were added.
    void AddWatcher(TransformWatcher& watcher);
    void RemoveWatcher(TransformWatcher& watcher);
    ~Transform() override;

protected:
    friend class GameObject;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};

    // Subclasses that derive their placement (interface rectangles) hook here. Such a subclass sets
    // relaysWithParent_ to hear of every change above it; a plain transform hears of a change only when its world
    // placement was read since the last one.
    virtual void OnTransformChanged() {}
    bool relaysWithParent_ = false;

private:
    void Invalidate();
    void UpdateWorld() const;

    mutable Matrix4 world_{1.0f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    // Cached world values are out of date. Dirty implies dirty descendants: reading a world value brings the
    // ancestors up to date first, so a change stops at a child that nobody read since the last one.
    mutable bool dirty_ = true;
    uint64_t changeStamp_ = 0;  // of this transform's own changes; changeStamp() adds the ancestors'
    std::vector<TransformWatcher*> watchers_;
};

}  // namespace engine
