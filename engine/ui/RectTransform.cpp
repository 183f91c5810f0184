/*
 * Converts between anchor-based placement and the Transform's local position. Setters first absorb
 * any local position written from outside, then store the new value and mark the change, which
 * leads through OnTransformChanged to Relayout for this element and its descendants.
 * laidOutPosition_ is how the two directions are told apart: a local position that differs from it
 * came from elsewhere. The remaining methods derive corners, bounds and hit tests from rect().
 */
#include "engine/ui/RectTransform.h"

#include <limits>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform);

void RectTransform::Reflect(Fields<RectTransform>& f) {
    f.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Property("rotation", &Transform::localRotation, &Transform::SetLocalRotation)
        .Property("scale", &Transform::localScale, &Transform::SetLocalScale);
}

// Defined here rather than with GameObject: core knows nothing of interface rectangles.
GameObject* GameObject::CreateUI(std::string name, GameObject* parent) {
    return CreateWith(std::move(name), parent, std::make_unique<RectTransform>());
}

Vector2 RectTransform::anchoredPosition() const {
    SyncFromLocalPosition();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vector2 v) {
    SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    // Must run before the anchors change, because an outside move is converted using the anchors
    // it was made under.
    SyncFromLocalPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    MarkChanged();
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    SyncFromLocalPosition();
    pivot_ = v;
    MarkChanged();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Synced before the comparison, unlike in the other setters: after an outside move the stored
    // value is stale, and comparing with it could drop a real change.
    SyncFromLocalPosition();
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    MarkChanged();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    SyncFromLocalPosition();
    sizeDelta_ = v;
    MarkChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis < 0 || axis > 1) return;
    Vector2 delta = sizeDelta_;
    // The anchor span already supplies part of the size. In a parent 400 wide with anchors 0.25
    // and 0.75, a size of 300 needs a delta of 300 - 400 * 0.5 = 100.
    delta[axis] = size - ParentSize()[axis] * (anchorMax_[axis] - anchorMin_[axis]);
    SetSizeDelta(delta);
}

Vector2 RectTransform::ParentSize() const {
    // Without a RectTransform parent the size is zero, so the element's size is just its
    // sizeDelta.
    const auto* p = gameObject() ? dynamic_cast<const RectTransform*>(parent()) : nullptr;
    return p ? p->rect().size() : Vector2(0, 0);
}

Rect RectTransform::rect() const {
    // Asks the parent for its rect in turn, so sizes are worked out up the chain on each call and
    // are not cached. A 100 by 40 result with pivot (0.5, 0) starts at (-50, 0).
    const Vector2 size = ParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    const auto* p = gameObject() ? dynamic_cast<const RectTransform*>(parent()) : nullptr;
    if (!p) return {0, 0};
    const Rect pr = p->rect();
    // The pivot picks a point between the anchors. In a parent 400 wide with its pivot at 0.5,
    // anchors 0 and 1 with pivot 0.25 give x = -200 + 400 * 0.25 = -100.
    const Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return pr.min() + pr.size() * anchor;
}

// Const because the anchoredPosition getter needs it, which is why the two fields it writes are
// mutable. Exact comparison works since Relayout stores the same values in both places.
void RectTransform::SyncFromLocalPosition() const {
    const Vector2 local(localPosition_.x, localPosition_.y);
    if (local == laidOutPosition_) return;
    anchoredPosition_ = local - AnchorReference();
    laidOutPosition_ = local;
}

// Syncs first so that an outside move is kept instead of overwritten. Only x and y are written;
// the local z stays as it was.
void RectTransform::Relayout() {
    SyncFromLocalPosition();
    const Vector2 p = AnchorReference() + anchoredPosition_;
    localPosition_.x = p.x;
    localPosition_.y = p.y;
    // Recorded so that the next sync does not take this write for an outside move.
    laidOutPosition_ = p;
}

// Runs for this element and then, parents first, for each descendant whenever a placement or the hierarchy
// changes; only local values are read here, as the world cache is being invalidated around this call.
void RectTransform::OnTransformChanged() {
    if (!gameObject()) return;
    Relayout();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Matrix4& m = localToWorldMatrix();
    for (Vector3& c : corners) c = Vector3(m * Vector4(c, 1.0f));
    return corners;
}

Rect RectTransform::screenRect() const {
    const auto corners = GetWorldCorners();
    // Starting from a real corner and widening over all four keeps the bounds right when rotation
    // or negative scale changes which corner is lowest.
    Vector2 lo(corners[0]), hi(corners[0]);
    for (const Vector3& c : corners) {
        lo = glm::min(lo, Vector2(c));
        hi = glm::max(hi, Vector2(c));
    }
    return Rect::MinMax(lo, hi);
}

Rect RectTransform::canvasRect() const {
    Canvas* root = rootCanvas();
    const RectTransform* space = root ? root->rectTransform() : nullptr;
    // The root canvas itself, or an element under no canvas, reports its own size at the origin.
    if (!space || space == this) {
        const Rect r = rect();
        return {0, 0, r.width, r.height};
    }
    const Matrix4 toCanvas = space->worldToLocalMatrix() * localToWorldMatrix();
    // Canvas local space starts at its pivot, so its lower-left corner is subtracted. For an 800
    // by 600 canvas with a centred pivot that corner is (-400, -300), and local (0, 0) becomes
    // (400, 300).
    const Vector2 origin = space->rect().min();
    auto corners = GetLocalCorners();
    Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vector3& c : corners) {
        const Vector2 p = Vector2(toCanvas * Vector4(c, 1.0f)) - origin;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
    return Vector2(InverseTransformPoint(Vector3(screenPoint, 0.0f)));
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    // Testing in local space lets a plain rectangle check handle rotated and scaled elements;
    // points on the edge count as inside.
    return rect().Contains(ScreenToLocal(screenPoint));
}

Canvas* RectTransform::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const GameObject* g = gameObject(); g; g = g->parent()) {
        // No early exit: later matches overwrite earlier ones, so the topmost canvas wins, and the
        // element's own object is included.
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    }
    return found;
}

}  // namespace engine
