#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/World.h"

namespace engine {

// Draws each frame into the current GL context: the cameras in depth order, then the interface. Only a
// windowed game adds it, so headless worlds never touch the GPU.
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

private:
    World& world_;
    std::filesystem::path screenshotPath_;
    bool screenshotWritten_ = false;
};

}  // namespace engine
