/*
 * Supplies what concrete layout groups share: registering with the canvas system while enabled,
 * collecting the children to place, and placing one child on one axis. A derived SetLayout can
 * combine LayoutChildren, AlignmentOnAxis and SetChildAlongAxis, while FitToContent sizes the
 * group itself from PreferredSize.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectOffset::Reflect(Fields<RectOffset>& f) {
    f("left", &RectOffset::left)("right", &RectOffset::right)("top", &RectOffset::top)("bottom", &RectOffset::bottom);
}

void LayoutGroup::Reflect(Fields<LayoutGroup>& f) {
    f("padding", &LayoutGroup::padding)("childAlignment", &LayoutGroup::childAlignment);
}

void LayoutGroup::Awake() {
    CanvasSystem::EnsureCreated();
}

void LayoutGroup::OnEnable() {
    if (auto* system = CanvasSystem::Find()) system->AddLayoutGroup(*this);
}

void LayoutGroup::OnDisable() {
    if (auto* system = CanvasSystem::Find()) system->RemoveLayoutGroup(*this);
}

RectTransform* LayoutGroup::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    const GameObject* go = gameObject();
    for (int i = 0; i < go->childCount(); ++i) {
        GameObject* child = go->GetChild(i);
        // Tests the child's own active flag, not its ancestors'; inactive and dying children take
        // up no slot.
        if (!child->activeSelf() || child->IsDestroying()) continue;
        if (auto* rt = dynamic_cast<RectTransform*>(&child->transform())) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float inset, float size) {
    Vector2 anchorMin = child.anchorMin(), anchorMax = child.anchorMax();
    Vector2 sizeDelta = child.sizeDelta(), position = child.anchoredPosition();
    const Vector2 pivot = child.pivot();
    if (axis == 0) {
        // With both anchors on one edge the parent's size drops out, so sizeDelta is the size
        // itself. Inset 10, size 100 and pivot 0.5 put the pivot at x = 60.
        anchorMin.x = anchorMax.x = 0;
        sizeDelta.x = size;
        position.x = inset + size * pivot.x;
    } else {
        anchorMin.y = anchorMax.y = 1;
        sizeDelta.y = size;
        // Insets count down from the top while y grows upwards, hence the sign and 1 - pivot:
        // inset 10, size 40 and pivot 0.25 give -40.
        position.y = -(inset + size * (1 - pivot.y));
    }
    child.SetAnchors(anchorMin, anchorMax);
    child.SetSizeDelta(sizeDelta);
    child.SetAnchoredPosition(position);
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const Vector2 f = AnchorFraction(childAlignment);
    // The vertical fraction is flipped because layout runs from the top down.
    return axis == 0 ? f.x : 1.0f - f.y;
}

void LayoutGroup::FitToContent() {
    auto* fitter = GetComponent<ContentSizeFitter>();
    RectTransform* rt = rectTransform();
    // Does nothing without an enabled fitter or a RectTransform.
    if (!fitter || !fitter->enabled() || !rt) return;
    const Vector2 preferred = PreferredSize();
    if (fitter->horizontalFit != ContentSizeFitter::FitMode::Unconstrained)
        rt->SetSizeWithCurrentAnchors(0, preferred.x);
    if (fitter->verticalFit != ContentSizeFitter::FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(1, preferred.y);
}

}  // namespace engine
