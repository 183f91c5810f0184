#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/ui/Callbacks.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;
class Scrollbar;

// A view onto content larger than itself, scrolled by dragging and by the mouse wheel over it.
//
// `content` is a direct child of `viewport` (the viewport defaults to the scroll view's own rectangle and
// clips what lies under it). Clamped keeps the content covering the viewport; Elastic lets it be pulled
// past the edge and springs it back; Unrestricted lets it go anywhere. With inertia the content glides on
// after a release, slowing by decelerationRate per second. normalizedPosition is 0..1 on each axis:
// x 0 shows the content's left edge, y 0 its bottom edge. A wheel notch moves the content scrollSensitivity
// units, and only the innermost view under the pointer scrolls; a view that scrolls sideways only takes the
// wheel's turns as sideways ones. The wheel never pulls the content past its edges.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
#define ENGINE_SCROLL_RECT_MOVEMENT_TYPES(X) X(Unrestricted) X(Elastic) X(Clamped)
    enum class MovementType { ENGINE_SCROLL_RECT_MOVEMENT_TYPES(ENGINE_ENUMERATOR) };
    class ScrollRectEvent : public CallbackList<Vector2> {};

    static void Reflect(Fields<ScrollRect>& f);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes to bring the content back
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 60;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    ScrollRectEvent onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {0, 0}; }
    bool dragging() const { return dragging_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    struct Bounds2 {
        Vector2 min{0, 0}, max{0, 0};
        Vector2 size() const { return max - min; }
    };
    RectTransform* viewRect() const;
    // Viewport and content rectangles in the viewport's local space.
    Bounds2 ViewBounds() const;
    Bounds2 ContentBounds() const;
    // How far the content must move so that, moved by `delta` first, it covers the viewport.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetNormalizedPositionOnAxis(float value, int axis);
    void SetContentPosition(Vector2 position);
    void ScrollByWheel();
    void UpdateScrollbars();
    // Listens to the scroll bars the fields name now (code may set them after the view was enabled).
    void HookScrollbars();
    void UnhookScrollbars();
    bool Enabled(int axis) const { return axis == 0 ? horizontal : vertical; }

    bool dragging_ = false;
    Vector2 pointerStart_{0, 0};
    Vector2 contentStart_{0, 0};
    Vector2 velocity_{0, 0};
    Vector2 previousPosition_{0, 0};
    Vector2 lastNotified_{-1, -1};
    Ref<Scrollbar> hookedHorizontal_, hookedVertical_;
    int horizontalListener_ = 0, verticalListener_ = 0;
    bool updatingScrollbars_ = false;
};

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::ScrollRect::MovementType, ENGINE_SCROLL_RECT_MOVEMENT_TYPES);
