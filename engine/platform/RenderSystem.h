#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderScale.h"

namespace engine {

// Draws each frame into the current GL context: the cameras in depth order, then the interface. Only a
// windowed game adds it, so headless worlds never touch the GPU.
//
// The cameras that draw before any interface (the race's, the garage's) draw at the render scale (see
// RenderScale): below 1 into a smaller picture of their own, stretched over the window before the interface
// is drawn at full size. The scale is the player's fixed one, else the governor's choice from the frame times.
class RenderSystem : public WorldSystem {
public:
    static constexpr int kOrder = 1000;  // after the canvases have laid themselves out

    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    int Order() const override { return kOrder; }
    void OnRender() override;

    // The next rendered frame is also written to `path` as a PNG.
    void RequestScreenshot(std::filesystem::path path);
    bool screenshotPending() const { return !screenshotPath_.empty(); }
    // Whether the last requested screenshot was written.
    bool screenshotWritten() const { return screenshotWritten_; }

    // The back buffer as RGBA rows from the top; call after a frame is rendered and before it is presented.
    static std::vector<uint8_t> ReadPixels(int width, int height);
    static bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba);

    // The scale the last frame's scene was drawn at.
    float sceneScale() const { return sceneScale_; }

private:
    World& world_;
    // The smaller picture of a scaled scene.
    struct SceneTarget {
        unsigned framebuffer = 0;
        unsigned color = 0;
        unsigned depth = 0;
        int width = 0;
        int height = 0;
    };
    bool BindSceneTarget(int width, int height);
    // The scene's picture over the whole window, which is bound again.
    void StretchScene(int width, int height);
    void ReleaseSceneTarget();

    RenderScaleGovernor governor_;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
    SceneTarget target_;
    bool targetFailed_ = false;  // the driver refused the picture: the scene draws at full size
    float sceneScale_ = 1;
    std::filesystem::path screenshotPath_;
    bool screenshotWritten_ = false;
};

}  // namespace engine
