#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class LayoutGroup;

// A graphic as it will be drawn: its canvas batch, the alpha of the groups above it, and the clipping of
// the masks and scroll views above it (screen pixels).
struct UIDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the batch it is drawn in
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clipRect;
};

// Keeps the canvases fitted to the screen and the layout groups laid out, before the pointer is
// dispatched and again before drawing; lists what to draw, back to front.
class CanvasSystem : public WorldSystem {
public:
    static constexpr int kOrder = -950;

    explicit CanvasSystem(World& world);

    // The interface systems of the current world (input, canvases, events, focus), created together so that none
    // is added in the middle of a frame phase.
    static void EnsureCreated();
    static CanvasSystem* Find();

    int Order() const override { return kOrder; }
    void OnBeginFrame() override { UpdateCanvases(); }
    // Before drawing; without a screen the next frame's pass serves the pointer.
    void OnRender() override {
        if (world_.presenting()) UpdateCanvases();
    }

    // Fits the root canvases to the screen and runs the layout groups now.
    void UpdateCanvases();

    // Every graphic of every enabled canvas, in drawing order (the last one is on top).
    void CollectDrawList(std::vector<UIDrawItem>& out) const;
    // The same for the canvases whose sorting order `includes` accepts.
    void CollectDrawList(std::vector<UIDrawItem>& out, const std::function<bool(int sortingOrder)>& includes) const;
    // The canvases that draw as batches of their own, in drawing order.
    std::vector<Canvas*> DrawingCanvases() const;

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddLayoutGroup(LayoutGroup& group);
    void RemoveLayoutGroup(LayoutGroup& group);

private:
    void RunLayout();

    World& world_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<LayoutGroup>> layoutGroups_;
};

}  // namespace engine
