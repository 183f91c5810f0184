/*
 * Lays children out one after another along an axis given as 0 for x or 1 for y, so rows and
 * columns share one algorithm. A subclass picks the axis through mainAxis for measuring and
 * through its SetLayout call to LayoutAlong for placing. Both paths start from the children's
 * current rectangle sizes.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/assets/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::Reflect(Fields<HorizontalOrVerticalLayoutGroup>& f) {
    f.Inherit<LayoutGroup>()("spacing", &HorizontalOrVerticalLayoutGroup::spacing)(
        "childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)(
        "childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)(
        "childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)(
        "childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)(
        "reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    return PreferredAlong(mainAxis());
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredAlong(int axis) const {
    const int cross = 1 - axis;
    const std::vector<RectTransform*> children = LayoutChildren();
    Vector2 size(0, 0);
    for (const RectTransform* child : children) {
        const Vector2 s = child->rect().size();
        size[axis] += s[axis];
        size[cross] = std::max(size[cross], s[cross]);
    }
    // Without the check, size() - 1 would wrap round to a huge unsigned number for an empty group.
    if (!children.empty()) size[axis] += spacing * static_cast<float>(children.size() - 1);
    size.x += PaddingTotal(0);
    size.y += PaddingTotal(1);
    return size;
}

void HorizontalOrVerticalLayoutGroup::LayoutAlong(int axis) {
    RectTransform* self = rectTransform();
    if (!self) return;
    std::vector<RectTransform*> children = LayoutChildren();
    // Leaving here also keeps n above zero for the division below.
    if (children.empty()) return;
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    const int cross = 1 - axis;
    const Vector2 groupSize = self->rect().size();
    const float innerMain = groupSize[axis] - PaddingTotal(axis);
    const float innerCross = groupSize[cross] - PaddingTotal(cross);
    const float n = static_cast<float>(children.size());

    const bool fillMain = controls(axis) && expands(axis);
    const bool fillCross = controls(cross) && expands(cross);
    std::vector<Vector2> sizes;
    // When children fill the axis their own sizes don't count, only the gaps: three children in
    // 320 with spacing 10 use 20, and each gets 300 / 3 = 100.
    float used = spacing * (n - 1);
    for (RectTransform* child : children) {
        sizes.push_back(child->rect().size());
        if (!fillMain) used += sizes.back()[axis];
    }
    const float freeSpace = innerMain - used;
    // Expanding without control keeps child sizes and widens the slots: 50 and 70 in 200 with
    // spacing 10 leave 70, so the slots are 85 and 105.
    const float slotExtra = expands(axis) ? std::max(0.0f, freeSpace) / n : 0.0f;
    float pos = PaddingStart(axis);
    // When slots don't absorb the free space, alignment shifts the whole run; negative space moves
    // it back, so at factor 0.5 an overflow of 40 starts 20 earlier.
    if (!expands(axis) || freeSpace < 0) pos += freeSpace * AlignmentOnAxis(axis);

    for (size_t i = 0; i < children.size(); ++i) {
        const float slot = (fillMain ? 0.0f : sizes[i][axis]) + slotExtra;
        const float mainSize = fillMain ? slot : sizes[i][axis];
        const float inSlot = (slot - mainSize) * AlignmentOnAxis(axis);
        SetChildAlongAxis(*children[i], axis, pos + inSlot, mainSize);

        // Across the axis each child is aligned by itself, whatever its siblings' sizes.
        const float crossSize = fillCross ? innerCross : sizes[i][cross];
        SetChildAlongAxis(*children[i], cross, PaddingStart(cross) + (innerCross - crossSize) * AlignmentOnAxis(cross),
                          crossSize);
        pos += slot + spacing;
    }
}

}  // namespace engine
