#include "engine/platform/RenderSystem.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePasses.h"

// The renderers are built alongside; until both halves of one are in the tree the frame is drawn without it.
#if __has_include("engine/render/gl/Renderer3D.h") && __has_include("engine/render/gl/Renderer3D.cpp")
#include "engine/render/gl/Renderer3D.h"
#define CARGAME_HAS_RENDERER3D 1
#endif
#if __has_include("engine/render/gl/UIRenderer.h") && __has_include("engine/render/gl/UIRenderer.cpp")
#include "engine/render/gl/UIRenderer.h"
#define CARGAME_HAS_UIRENDERER 1
#endif

namespace engine {

namespace {

void ClearTo(const Color& color, GLbitfield mask) {
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(mask);
}

}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world) {
    world_.AddDrawer();
#ifdef CARGAME_HAS_RENDERER3D
    Renderer3D::Get().SetGroundProbe(
        [](const Vector3& origin, float distance, LayerMask mask) -> std::optional<ShadowGround> {
            RaycastHit hit;
            if (!Physics::Raycast(origin, Vector3(0, -1, 0), hit, distance, mask)) return std::nullopt;
            return ShadowGround{hit.point, hit.normal};
        });
#endif
}

// The world goes before the window, so the context is still current: the next world may bring a new one.
RenderSystem::~RenderSystem() {
    world_.RemoveDrawer();
#ifdef CARGAME_HAS_RENDERER3D
    Renderer3D::Get().ResetContext();
#endif
#ifdef CARGAME_HAS_UIRENDERER
    UIRenderer::Get().ReleaseGpuResources();
#endif
}

void RenderSystem::OnRender() {
    const int width = Screen::width();
    const int height = Screen::height();
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);

    const Camera* main = Camera::main();
    ClearTo(main ? main->backgroundColor : Color{0, 0, 0, 1}, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    bool first = true;
    for (const FramePass& pass : PlanFramePasses(Camera::camerasByDepth())) {
        if (!pass.isCamera()) {
#ifdef CARGAME_HAS_UIRENDERER
            UIRenderer::Get().Render(width, height, pass);
#endif
            continue;
        }
        Camera* camera = pass.camera;
        // The frame starts cleared; later cameras draw over what is there as their flags ask.
        if (!first) {
            switch (camera->clearFlags) {
            case CameraClearFlags::SolidColor:
                ClearTo(camera->backgroundColor, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Skybox:
            case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClearFlags::Nothing: break;
            }
        }
        first = false;
#ifdef CARGAME_HAS_RENDERER3D
        Renderer3D::Get().Render(*camera, width, height);
#endif
    }

    if (!screenshotPath_.empty()) {
        screenshotWritten_ = WritePng(screenshotPath_, width, height, ReadPixels(width, height));
        if (!screenshotWritten_) Log::Error("cannot write the screenshot '" + screenshotPath_.string() + "'");
        screenshotPath_.clear();
    }
}

void RenderSystem::RequestScreenshot(std::filesystem::path path) {
    screenshotPath_ = std::move(path);
    screenshotWritten_ = false;
}

std::vector<uint8_t> RenderSystem::ReadPixels(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)), row,
                    topDown.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    return topDown;
}

bool RenderSystem::WritePng(const std::filesystem::path& path, int width, int height,
                            const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    return stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace engine
