#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

// The root of an interface drawn over the screen.
//
// A root canvas lays itself out over the whole screen in reference pixels: the canvas rectangle is the screen
// size divided by a scale factor, and world space of the canvas tree is screen pixels. The scale factor is
// - MatchWidthOrHeight (the default): the width ratio and the height ratio of the screen to the reference
//   resolution blended geometrically,
//       scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
//   (with the default match of 0.5 this is sqrt(screenW / refW * screenH / refH));
// - Expand: the smaller ratio, scale = min(screenW / refW, screenH / refH), so the whole reference rectangle
//   fits on any screen and the canvas is the reference made wider or taller to the screen's shape.
//
// Canvases are drawn and hit-tested in ascending sortingOrder, equal orders in hierarchy order (later on
// top). A canvas nested in another draws as part of it unless it sets overrideSorting.
class Canvas : public Behaviour {
public:
#define ENGINE_CANVAS_MATCH_MODES(X) X(MatchWidthOrHeight) X(Expand)
    enum class ScreenMatchMode { ENGINE_CANVAS_MATCH_MODES(ENGINE_ENUMERATOR) };

    static void Reflect(Fields<Canvas>& f);

    int sortingOrder = 0;
    bool overrideSorting = false;
    Vector2 referenceResolution{1136, 640};
    float matchWidthOrHeight = 0.5f;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;

    static float ScaleFor(Vector2 screen, Vector2 reference, float matchWidthOrHeight);
    static float ExpandScaleFor(Vector2 screen, Vector2 reference);

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    // Drawn as a batch of its own: a root canvas, or a nested one with overrideSorting.
    bool drawsSeparately() const { return isRootCanvas() || overrideSorting; }
    // The scale from reference pixels to screen pixels of the root canvas above (or of this one).
    float scaleFactor() const;

    // Lays a root canvas over a screen of this size (the canvas system calls it every frame).
    void ApplyScreenSize(int width, int height);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1;
};

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::Canvas::ScreenMatchMode, ENGINE_CANVAS_MATCH_MODES);
