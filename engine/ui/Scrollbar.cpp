/*
 * Shows and edits a value from 0 to 1 by placing a handle along a track. Set and SetSize clamp
 * their input, and UpdateVisuals turns value and size into the handle's anchors. Dragging goes the
 * other way: OnBeginDrag notes where the handle was grabbed, and OnDrag converts the pointer's
 * place in the handle's parent into a value.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Scrollbar);

void Scrollbar::Reflect(Fields<Scrollbar>& f) {
    f.Inherit<Selectable>()("handleRect", &Scrollbar::handleRect)("direction", &Scrollbar::direction)(
         "numberOfSteps", &Scrollbar::numberOfSteps)
        .Property("value", &Scrollbar::value, &Scrollbar::SetValueWithoutNotify)
        .Property("size", &Scrollbar::size, &Scrollbar::SetSize);
}

void Scrollbar::SetSize(float size) {
    size_ = math::Clamp01(size);
    UpdateVisuals();
}

void Scrollbar::Set(float value, bool notify) {
    value = math::Clamp01(value);
    // Five steps allow 0, 0.25, 0.5, 0.75 and 1, so 0.6 becomes round(2.4) / 4 = 0.5. Step counts
    // of 0 and 1 leave the value continuous and avoid dividing by zero.
    if (numberOfSteps > 1)
        value = std::round(value * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    // Compared after rounding, so dragging within one step notifies nobody.
    if (value == value_) return;
    value_ = value;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

RectTransform* Scrollbar::container() const {
    RectTransform* handle = handleRect.get();
    return handle ? dynamic_cast<RectTransform*>(handle->parent()) : nullptr;
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    const int a = axis();
    Vector2 min = handle->anchorMin(), max = handle->anchorMax();
    // The value covers only the track the handle leaves free: value 0.5 with size 0.2 spans 0.4 to
    // 0.6.
    const float start = (reversed() ? 1 - value_ : value_) * (1 - size_);
    min[a] = start;
    max[a] = start + size_;
    handle->SetAnchors(min, max);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData&) {}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    grabOffset_ = {0, 0};
    RectTransform* handle = handleRect.get();
    if (!handle || !IsInteractable()) return;
    // Grabbing the handle keeps the grab point under the pointer; grabbing the track centres the handle.
    if (handle->ContainsScreenPoint(e.pressPosition)) {
        const Vector2 local = handle->ScreenToLocal(e.pressPosition);
        grabOffset_ = local - handle->rect().center();
    }
}

void Scrollbar::OnDrag(PointerEventData& e) {
    RectTransform* box = container();
    RectTransform* handle = handleRect.get();
    if (!box || !handle || !IsInteractable()) return;
    const int a = axis();
    const Rect r = box->rect();
    const Vector2 local = box->ScreenToLocal(e.position) - grabOffset_;
    const float handleLength = r.size()[a] * size_;
    const float travel = r.size()[a] - handleLength;
    // A handle as long as the track has nowhere to go.
    if (travel <= 0) return;
    // On a track of 0..200 with size 0.2 the handle is 40 long and travels 160; a centre at 100
    // gives (100 - 20) / 160 = 0.5.
    float v = (local[a] - r.min()[a] - handleLength * 0.5f) / travel;
    if (reversed()) v = 1 - v;
    SetValue(v);
}

}  // namespace engine
