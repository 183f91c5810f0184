/*
 * Renders a frame in one pass through OnRender: it feeds the frame time to the scale governor,
 * plans the passes from the cameras, clears, runs the passes in order and then saves a waiting
 * screenshot. At a scale below 1 the cameras ahead of the first interface pass draw into an
 * offscreen target, which is stretched over the window before the remaining passes draw there.
 * That target is kept between frames and rebuilt when its size changes. The GL context must be
 * current in OnRender and in the destructor, since both make GL calls.
 */
#include "engine/platform/RenderSystem.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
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

// The AddDrawer call is paired with RemoveDrawer in the destructor.
RenderSystem::RenderSystem(World& world) : world_(world) {
    world_.AddDrawer();
#ifdef CARGAME_HAS_RENDERER3D
    // The probe casts a ray straight down and hands back the point and normal it hit, or nullopt
    // when nothing in the mask lies within the distance.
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
    ReleaseSceneTarget();
#ifdef CARGAME_HAS_RENDERER3D
    Renderer3D::Get().ResetContext();
#endif
#ifdef CARGAME_HAS_UIRENDERER
    UIRenderer::Get().ReleaseGpuResources();
#endif
}

void RenderSystem::OnRender() {
    // While scaled time stands still (a pause) the picture holds still too: the scale is left where it is.
    const auto now = std::chrono::steady_clock::now();
    // The first frame has no earlier time to measure from, so it adds nothing to the governor.
    if (lastFrame_ && Time::timeScale() > 0)
        governor_.AddFrame(std::chrono::duration<double, std::milli>(now - *lastFrame_).count());
    // Updated during a pause too; otherwise the first frame after it would count the whole pause
    // as one very slow frame.
    lastFrame_ = now;

    const int width = Screen::width();
    const int height = Screen::height();
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask and the scissor box, so state left by the previous frame could
    // keep the clear below from reaching the whole picture.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);

    const std::vector<FramePass> passes = PlanFramePasses(Camera::camerasByDepth());
    // The cameras before the first interface pass draw at the render scale.
    const size_t leading = static_cast<size_t>(
        std::find_if(passes.begin(), passes.end(), [](const FramePass& p) { return !p.isCamera(); }) - passes.begin());
    const float scale = RenderScale::fixed().value_or(governor_.scale());
    // At scale 0.75 a 1136 x 640 window gives a scene of 852 x 480. The floor of 1 keeps a tiny
    // scale from rounding a side to zero.
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    // BindSceneTarget must stay last in this chain: it leaves the target bound on success, so it
    // may run only once the other conditions hold. When it fails, the window's framebuffer is
    // bound and the frame goes on at full size.
    const bool scaled = leading > 0 && scale < 1 && width > 0 && height > 0 && BindSceneTarget(sceneWidth, sceneHeight);
    sceneScale_ = scaled ? scale : 1.0f;

    const Camera* main = Camera::main();
    // Clears whichever framebuffer is bound now, the scene target or the window. A scaled frame
    // needs no colour clear of the window, because the stretched picture covers it.
    ClearTo(main ? main->backgroundColor : Color{0, 0, 0, 1}, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    bool first = true;
    for (size_t i = 0; i < passes.size(); ++i) {
        const FramePass& pass = passes[i];
        if (scaled && i == leading) {
            // The interface and any later camera draw at full size over the stretched scene.
            StretchScene(width, height);
            // The blit copies colour alone, so the window's own depth buffer still needs clearing
            // before a later camera tests against it.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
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
            // Skybox shares the Depth case: a later camera with this flag keeps the colours
            // already drawn.
            case CameraClearFlags::Skybox:
            case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClearFlags::Nothing: break;
            }
        }
        first = false;
#ifdef CARGAME_HAS_RENDERER3D
        const bool inScene = scaled && i < leading;
        Renderer3D::Get().Render(*camera, inScene ? sceneWidth : width, inScene ? sceneHeight : height);
#endif
    }
    // With no interface pass the loop ends before i reaches leading, so the stretch happens here.
    // Two cameras alone give leading 2 while the last i is 1.
    if (scaled && leading == passes.size()) StretchScene(width, height);

    // Any stretch is done by now, so the window's framebuffer is the one read. The path is cleared
    // even when writing fails, so a failed request is not repeated each frame.
    if (!screenshotPath_.empty()) {
        screenshotWritten_ = WritePng(screenshotPath_, width, height, ReadPixels(width, height));
        if (!screenshotWritten_) Log::Error("cannot write the screenshot '" + screenshotPath_.string() + "'");
        screenshotPath_.clear();
    }
}

// Leaves the target bound with a matching viewport, reusing it while the size stays the same. An
// incomplete framebuffer sets targetFailed_, and later calls then return at once instead of
// rebuilding and warning each frame.
bool RenderSystem::BindSceneTarget(int width, int height) {
    if (targetFailed_) return false;
    if (target_.framebuffer == 0 || target_.width != width || target_.height != height) {
        ReleaseSceneTarget();
        glGenFramebuffers(1, &target_.framebuffer);
        glGenTextures(1, &target_.color);
        glGenRenderbuffers(1, &target_.depth);
        glBindTexture(GL_TEXTURE_2D, target_.color);
        // The null data pointer reserves storage without uploading a picture.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, target_.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        target_.width = width;
        target_.height = height;
        if (!complete) {
            Log::Warning("cannot draw the scene at a smaller scale: its framebuffer is incomplete; drawing it full size");
            ReleaseSceneTarget();
            targetFailed_ = true;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    // The viewport is not part of the framebuffer binding, so it has to be set along with it.
    glViewport(0, 0, width, height);
    return true;
}

void RenderSystem::StretchScene(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Linear filtering is allowed for colour only; adding the depth bit to this mask would make
    // the blit an error.
    glBlitFramebuffer(0, 0, target_.width, target_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

// Zero ids mean nothing was created. Resetting the struct makes a second call harmless and forces
// the next BindSceneTarget to build afresh.
void RenderSystem::ReleaseSceneTarget() {
    if (target_.framebuffer) glDeleteFramebuffers(1, &target_.framebuffer);
    if (target_.color) glDeleteTextures(1, &target_.color);
    if (target_.depth) glDeleteRenderbuffers(1, &target_.depth);
    target_ = {};
}

// A second request made before the next frame replaces the first.
void RenderSystem::RequestScreenshot(std::filesystem::path path) {
    screenshotPath_ = std::move(path);
    screenshotWritten_ = false;
}

std::vector<uint8_t> RenderSystem::ReadPixels(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    glReadBuffer(GL_BACK);
    // Rows are packed without padding, which matches the buffer size computed above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    // GL returns the bottom row first, so the rows are copied in reverse: with height 3, output
    // row 0 comes from input row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)), row,
                    topDown.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    return topDown;
}

bool RenderSystem::WritePng(const std::filesystem::path& path, int width, int height,
                            const std::vector<uint8_t>& rgba) {
    // The buffer must hold exactly four bytes per pixel, since the writer reads that much without
    // knowing the vector's size.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    return stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace engine
