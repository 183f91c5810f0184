/*
 * Declares a bar whose handle shows a position and a length, and which can be dragged to change
 * that position. SetValue and SetValueWithoutNotify share Set and differ only in the notify flag;
 * ScrollRect uses the silent one to show its own scrolling and listens to onValueChanged for the
 * user's.
 */
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/ui/Callbacks.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A handle sliding in its parent's rectangle: value 0..1 is its position, size 0..1 its length.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
// One list feeds both the enum and the name table at the end of the header. A direction added here
// also needs a place in axis() and reversed(), which would otherwise take it as vertical and not
// reversed.
#define ENGINE_SCROLLBAR_DIRECTIONS(X) X(LeftToRight) X(RightToLeft) X(BottomToTop) X(TopToBottom)
    enum class Direction { ENGINE_SCROLLBAR_DIRECTIONS(ENGINE_ENUMERATOR) };
    class ScrollEvent : public CallbackList<float> {};

    static void Reflect(Fields<Scrollbar>& f);

    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    // Snaps the value to this many positions when above 1.
    int numberOfSteps = 0;
    ScrollEvent onValueChanged;

    float value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float size() const { return size_; }
    void SetSize(float size);

    void OnEnable() override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    void Set(float value, bool notify);
    void UpdateVisuals();
    RectTransform* container() const;

    float value_ = 0;
    float size_ = 0.2f;
    Vector2 grabOffset_{0, 0};
};

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::Scrollbar::Direction, ENGINE_SCROLLBAR_DIRECTIONS);
