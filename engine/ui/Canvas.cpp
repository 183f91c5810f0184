/*
 * Fits a root canvas to the screen and registers canvases with the CanvasSystem while they are
 * enabled. ApplyScreenSize computes the scale factor, stores it and sets the rectangle from it;
 * nested canvases read the factor of their root instead of keeping one up to date.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);

void Canvas::Reflect(Fields<Canvas>& f) {
    f("sortingOrder", &Canvas::sortingOrder)("overrideSorting", &Canvas::overrideSorting)(
        "referenceResolution", &Canvas::referenceResolution)("matchWidthOrHeight", &Canvas::matchWidthOrHeight)(
        "screenMatchMode", &Canvas::screenMatchMode);
}

// Blending logarithms lets opposite ratios cancel: twice the reference width and half its height
// give 1 and -1, which at match 0.5 blend to 0, a scale of 1. Sizes of zero or less have no usable
// logarithm and give 1.
float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    return std::exp2(math::Lerp(logW, logH, math::Clamp01(match)));
}

float Canvas::ExpandScaleFor(Vector2 screen, Vector2 reference) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

// Looks at ancestors only and does not ask whether their canvas is enabled, so a disabled canvas
// above still makes this one nested.
bool Canvas::isRootCanvas() const {
    for (const GameObject* g = gameObject()->parent(); g; g = g->parent()) {
        if (g->GetComponent<Canvas>()) return false;
    }
    return true;
}

float Canvas::scaleFactor() const {
    if (isRootCanvas()) return scaleFactor_;
    const RectTransform* rt = rectTransform();
    Canvas* root = rt ? rt->rootCanvas() : nullptr;
    return root ? root->scaleFactor_ : scaleFactor_;
}

void Canvas::ApplyScreenSize(int width, int height) {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) return;
    const Vector2 screen(static_cast<float>(width), static_cast<float>(height));
    scaleFactor_ = screenMatchMode == ScreenMatchMode::Expand
                       ? ExpandScaleFor(screen, referenceResolution)
                       : ScaleFor(screen, referenceResolution, matchWidthOrHeight);
    // The size times the scale gives the screen again: 2272 x 1280 on a 1136 x 640 reference has
    // scale 2, size 1136 x 640 and its centre at (1136, 640).
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(screen / scaleFactor_);
    rt->SetAnchoredPosition(screen * 0.5f);
    const Vector3 scale(scaleFactor_, scaleFactor_, 1.0f);
    if (rt->localScale() != scale) rt->SetLocalScale(scale);
    if (rt->localRotation() != Quaternion(1, 0, 0, 0)) rt->SetLocalRotation(Quaternion(1, 0, 0, 0));
}

// The systems must exist before OnEnable can register the canvas, since Find does not create them.
void Canvas::Awake() {
    if (!rectTransform()) Log::Error("Canvas on '" + gameObject()->name() + "' needs an interface object (CreateUI)");
    CanvasSystem::EnsureCreated();
}

void Canvas::OnEnable() {
    if (auto* system = CanvasSystem::Find()) system->AddCanvas(*this);
    // Lays out at once, so the rectangle is right before the next UpdateCanvases.
    ApplyScreenSize(Input::screenWidth(), Input::screenHeight());
}

void Canvas::OnDisable() {
    if (auto* system = CanvasSystem::Find()) system->RemoveCanvas(*this);
}

}  // namespace engine
