/*
 * Scrolls a content rectangle behind a view by writing its anchored position. Drags, wheel turns
 * and scroll bars work out a wanted position; ViewBounds and ContentBounds put both rectangles in
 * the view's space, and CalculateOffset turns them into the correction that closes a gap at an
 * edge. LateUpdate runs the wheel, then the spring or glide, then the velocity measurement, and
 * updates the bars and raises the change event last, so that both see the frame's final position.
 * velocity_ carries a drag's speed into the glide after it, while dragging_ holds the spring and
 * glide back.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ScrollRect);

namespace {

// How far content pulled `over` past the edge actually goes: less and less the further it is pulled.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // Approaches viewSize however far the pull goes: 100 units past the edge of a 200-unit view
    // give (1 - 1 / 1.275) * 200, about 43.
    const float resisted = (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize;
    return over < 0 ? -resisted : resisted;
}

// A critically damped spring towards `target` that settles in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for positive x, so a long frame damps harder
    // instead of diverging.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Equal sides mean the target was passed, as when a move from 0 towards 10 lands on 11; it
    // then stops on the target instead of swinging back.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

}  // namespace

void ScrollRect::Reflect(Fields<ScrollRect>& f) {
    f("content", &ScrollRect::content)("viewport", &ScrollRect::viewport)("horizontal", &ScrollRect::horizontal)(
        "vertical", &ScrollRect::vertical)("movementType", &ScrollRect::movementType)(
        "elasticity", &ScrollRect::elasticity)("inertia", &ScrollRect::inertia)(
        "decelerationRate", &ScrollRect::decelerationRate)("scrollSensitivity", &ScrollRect::scrollSensitivity)(
        "horizontalScrollbar", &ScrollRect::horizontalScrollbar)("verticalScrollbar", &ScrollRect::verticalScrollbar);
}

void ScrollRect::Awake() {
    CanvasSystem::EnsureCreated();
}

void ScrollRect::OnEnable() {
    HookScrollbars();
    // Taken as the baseline, so that a move made while disabled is not reported as a change by the
    // next LateUpdate.
    if (RectTransform* c = content.get()) previousPosition_ = c->anchoredPosition();
}

void ScrollRect::OnDisable() {
    UnhookScrollbars();
    // A drag cut short here does not resume: OnDrag ignores moves until another OnBeginDrag.
    dragging_ = false;
    velocity_ = {0, 0};
}

void ScrollRect::HookScrollbars() {
    // Runs in each LateUpdate, so it acts only when the field names another bar; the old bar's
    // listener goes first, as its id is about to be overwritten.
    if (hookedHorizontal_ != horizontalScrollbar) {
        if (Scrollbar* old = hookedHorizontal_.get()) old->onValueChanged.RemoveListener(horizontalListener_);
        hookedHorizontal_ = horizontalScrollbar;
        if (Scrollbar* bar = hookedHorizontal_.get()) {
            horizontalListener_ = bar->onValueChanged.AddListener([this](float v) {
                // The flag is up while UpdateScrollbars writes into the bars, so such a write
                // cannot come back as a scroll request.
                if (!updatingScrollbars_) SetHorizontalNormalizedPosition(v);
            });
        }
    }
    if (hookedVertical_ != verticalScrollbar) {
        if (Scrollbar* old = hookedVertical_.get()) old->onValueChanged.RemoveListener(verticalListener_);
        hookedVertical_ = verticalScrollbar;
        if (Scrollbar* bar = hookedVertical_.get()) {
            verticalListener_ = bar->onValueChanged.AddListener([this](float v) {
                if (!updatingScrollbars_) SetVerticalNormalizedPosition(v);
            });
        }
    }
}

void ScrollRect::UnhookScrollbars() {
    if (Scrollbar* bar = hookedHorizontal_.get()) bar->onValueChanged.RemoveListener(horizontalListener_);
    if (Scrollbar* bar = hookedVertical_.get()) bar->onValueChanged.RemoveListener(verticalListener_);
    // Must be cleared, or HookScrollbars would find the same bar after the next enable and not
    // listen again.
    hookedHorizontal_ = nullptr;
    hookedVertical_ = nullptr;
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    // Null when the object has a plain transform, which is why callers check the result.
    return dynamic_cast<RectTransform*>(&transform());
}

ScrollRect::Bounds2 ScrollRect::ViewBounds() const {
    const RectTransform* view = viewRect();
    if (!view) return {};
    const Rect r = view->rect();
    return {r.min(), r.max()};
}

ScrollRect::Bounds2 ScrollRect::ContentBounds() const {
    const RectTransform* view = viewRect();
    const RectTransform* c = content.get();
    if (!view || !c) return {};
    // Goes through world space and boxes the four corners, so rotated or scaled content still gets
    // upright bounds.
    const Matrix4 toView = view->worldToLocalMatrix() * c->localToWorldMatrix();
    Bounds2 b{Vector2(std::numeric_limits<float>::max()), Vector2(std::numeric_limits<float>::lowest())};
    for (const Vector3& corner : c->GetLocalCorners()) {
        const Vector2 p(toView * Vector4(corner, 1.0f));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    // Content smaller than the view behaves as if it filled the view, grown away from its pivot.
    const Bounds2 v = ViewBounds();
    for (int a = 0; a < 2; ++a) {
        // With a 300-unit view, 100-unit content and pivot 1, the excess of 200 all goes below the
        // low edge, so the content rests against the high edge.
        const float excess = v.size()[a] - b.size()[a];
        if (excess <= 0) continue;
        const float pivot = c->pivot()[a];
        b.min[a] -= excess * pivot;
        b.max[a] += excess * (1 - pivot);
    }
    return b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0, 0);
    if (movementType == MovementType::Unrestricted) return offset;
    const Bounds2 v = ViewBounds();
    const Bounds2 c = ContentBounds();
    for (int a = 0; a < 2; ++a) {
        if (!Enabled(a)) continue;
        // ContentBounds is at least as large as the view, so only one gap can be open. A view of
        // 0..300 over content at -500..100 gives a highGap of 200, the distance to move it up.
        // Offsets are added to anchored positions unconverted, which relies on content being a
        // direct child of the viewport.
        const float lowGap = v.min[a] - (c.min[a] + delta[a]);   // < 0: the content's low edge is inside
        const float highGap = v.max[a] - (c.max[a] + delta[a]);  // > 0: its high edge is inside
        if (lowGap < -0.001f) {
            offset[a] = lowGap;
        } else if (highGap > 0.001f) {
            offset[a] = highGap;
        }
    }
    return offset;
}

Vector2 ScrollRect::normalizedPosition() const {
    const Bounds2 v = ViewBounds();
    const Bounds2 c = ContentBounds();
    Vector2 out;
    for (int a = 0; a < 2; ++a) {
        const float hidden = c.size()[a] - v.size()[a];
        if (hidden <= 0.001f) {
            // With nothing hidden there is no fraction to divide out; the side the content has
            // shifted to decides between 0 and 1.
            out[a] = v.min[a] > c.min[a] + 0.001f ? 1.0f : 0.0f;
        } else {
            // Content at -150..450 behind a view of 0..300 hides 300 units and gives 0.5. The
            // result is not clamped, so pulling past an edge takes it outside 0..1.
            out[a] = (v.min[a] - c.min[a]) / hidden;
        }
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPositionOnAxis(value.x, 0);
    SetNormalizedPositionOnAxis(value.y, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    const Bounds2 v = ViewBounds();
    const Bounds2 b = ContentBounds();
    const float hidden = b.size()[axis] - v.size()[axis];
    // The inverse of normalizedPosition: with 300 hidden and the view starting at 0, a value of
    // 0.25 wants the low edge at -75, so content at -150 moves up by 75.
    const float wantedMin = v.min[axis] - value * hidden;
    Vector2 position = c->anchoredPosition();
    const float moved = position[axis] + wantedMin - b.min[axis];
    if (std::abs(position[axis] - moved) <= 0.01f) return;
    position[axis] = moved;
    c->SetAnchoredPosition(position);
    // Otherwise a running glide would carry the content away from the position just set. The
    // change event follows in the next LateUpdate.
    velocity_[axis] = 0;
    UpdateScrollbars();
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 current = c->anchoredPosition();
    // An axis that is switched off keeps its coordinate, so callers can pass a full position.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) c->SetAnchoredPosition(position);
}

void ScrollRect::ScrollByWheel() {
    Vector2 notches = Input::mouseScrollDelta();
    RectTransform* c = content.get();
    const EventSystem* events = EventSystem::current();
    if (notches == Vector2(0, 0) || dragging_ || !c || !events || !events->enabled) return;
    GameObject* hit = events->Raycast(Input::mousePosition());
    if (!hit || EventSystem::GetEventHandler<ScrollRect>(hit) != gameObject()) return;
    // In a sideways view a turn up, (0, 1), becomes (-1, 0), which moves the content right and
    // shows what lies to the left.
    if (horizontal && !vertical && notches.x == 0) notches = {-notches.y, 0};
    // A turn up shows what lies above: the content moves down; a turn right shows what lies to the right.
    const Vector2 current = c->anchoredPosition();
    Vector2 position = current + Vector2(-notches.x, -notches.y) * scrollSensitivity;
    // Applies to Elastic too: 20 units from an edge, a 60-unit turn is corrected by 40 and ends
    // flush, leaving the spring nothing to do.
    if (movementType != MovementType::Unrestricted) position += CalculateOffset(position - current);
    velocity_ = {0, 0};
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    HookScrollbars();
    RectTransform* c = content.get();
    if (!c) return;
    ScrollByWheel();
    const float dt = Time::unscaledDeltaTime();
    const Vector2 before = c->anchoredPosition();
    Vector2 offset = CalculateOffset({0, 0});
    // Skipped at rest, during a drag, and when no time has passed. The time is unscaled, so
    // scrolling does not follow the game's time scale.
    if (!dragging_ && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0)) && dt > 0) {
        Vector2 position = before;
        for (int a = 0; a < 2; ++a) {
            if (!Enabled(a)) {
                velocity_[a] = 0;
                continue;
            }
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity_[a];
                // The offset is the remaining way to the edge, so the target is the resting
                // position; the glide's speed enters the spring and comes back updated.
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
                velocity_[a] = std::abs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // The rate is the share of speed left after one second: at 0.135, 1000 units per
                // second fall to 135 whatever the frame rate.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Measured again from the moved position, since the glide may have crossed an edge
            // this frame; that axis stops dead and the content is put back flush.
            offset = CalculateOffset(position - before);
            for (int a = 0; a < 2; ++a) {
                if (offset[a] != 0) velocity_[a] = 0;
            }
            position += offset;
        }
        SetContentPosition(position);
    }
    const Vector2 after = c->anchoredPosition();
    if (dragging_ && inertia && dt > 0) {
        const Vector2 measured = (after - previousPosition_) / dt;
        // Blends towards the measured speed: a frame of 0.016 s takes over 16% of the difference.
        // A pointer held still therefore drains the speed, and a later release does not fling the
        // content.
        velocity_ = velocity_ + (measured - velocity_) * std::min(1.0f, dt * 10);
    }
    UpdateScrollbars();
    if (after != previousPosition_) onValueChanged.Invoke(normalizedPosition());
    // Stores the position read before the event, so a move made by a listener is reported in the
    // next frame.
    previousPosition_ = after;
}

void ScrollRect::UpdateScrollbars() {
    if (!content) return;
    const Bounds2 v = ViewBounds();
    const Bounds2 c = ContentBounds();
    const Vector2 offset = CalculateOffset({0, 0});
    const Vector2 position = normalizedPosition();
    updatingScrollbars_ = true;
    for (int a = 0; a < 2; ++a) {
        Scrollbar* bar = (a == 0 ? horizontalScrollbar : verticalScrollbar).get();
        if (!bar) continue;
        // The visible share, shrinking while the content is pulled past an edge: a 300-unit view
        // of 600 units gives 0.5, and 0.4 when pulled 60 past.
        const float size = c.size()[a] > 0 ? math::Clamp01((v.size()[a] - std::abs(offset[a])) / c.size()[a]) : 1.0f;
        bar->SetSize(size);
        bar->SetValueWithoutNotify(position[a]);
    }
    updatingScrollbars_ = false;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view || !c || !isActiveAndEnabled()) return;
    dragging_ = true;
    // OnDrag works from these two starting points rather than from the previous move, so rounding
    // does not add up over a long drag.
    pointerStart_ = view->ScreenToLocal(e.position);
    contentStart_ = c->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!dragging_ || !view || !c) return;
    const Vector2 pointerDelta = view->ScreenToLocal(e.position) - pointerStart_;
    Vector2 position = contentStart_ + pointerDelta;
    // The bounds reflect where the content is now, so the delta is taken from its current position
    // and not from contentStart_.
    const Vector2 offset = CalculateOffset(position - c->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Vector2 viewSize = ViewBounds().size();
        for (int a = 0; a < 2; ++a) {
            // The position is already back at the edge here. The offset points inwards, so
            // subtracting its damped size leaves the content that far outside: an offset of -100
            // in a 200-unit view puts it about 43 past.
            if (offset[a] != 0) position[a] -= RubberDelta(offset[a], viewSize[a]);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // velocity_ is left alone, for the next LateUpdate to glide or spring on with.
    dragging_ = false;
}

}  // namespace engine
