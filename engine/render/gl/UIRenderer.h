#pragma once

#include <memory>

namespace engine {

struct FramePass;
class FontLibrary;
class GlyphAtlas;

// Draws the interface of the current world over the bound framebuffer, after the 3D cameras: every graphic of
// the canvas system's draw list, back to front, in screen pixels with the origin at the lower-left corner.
//
// Quads are streamed into one vertex buffer per frame and drawn in batches that change only where the texture,
// the material or the clipping rectangle changes. GL objects are made on first use with the context current;
// the GL state the renderer touches is put back before Render returns.
class UIRenderer {
public:
    static UIRenderer& Get();

    UIRenderer();
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    void Render(int width, int height);
    // Only the canvases of an interface pass of the frame (see PlanFramePasses).
    void Render(int width, int height, const FramePass& pass);

    // Deletes the GL objects while their context is still current (before it is destroyed); the next Render
    // makes them again.
    void ReleaseGpuResources();

    // The fonts and the glyph atlas the labels are drawn with.
    FontLibrary& fonts();
    GlyphAtlas& glyphAtlas();

    struct FrameStats {
        int graphics = 0;  // graphics that produced geometry
        int batches = 0;   // draw calls
        int vertices = 0;
    };
    // What the last Render drew.
    const FrameStats& lastFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
