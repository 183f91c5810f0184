/*
 * Draws small 3D scenes with the engine's renderer into an off-screen framebuffer and checks the
 * colours of single pixels. The fixture gives each test a new World with one camera; the test adds
 * lights and objects, calls Draw, which steps the world, renders it and copies the picture into
 * memory, and then samples that copy with Pixel. Render settings, the log sink, the renderer and
 * its mesh cache are reached through static calls and outlive a test, so SetUp and TearDown put
 * the shared settings and the sink back. Errors logged while a test runs are collected and fail it
 * in TearDown unless the test has cleared them.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/gl/GLMesh.h"
#include "engine/render/gl/GLShaders.h"
#include "engine/render/gl/Renderer3D.h"
#include "e2e/OffscreenGL.h"
#include "support/UniqueFolder.h"

namespace engine {
namespace {

constexpr int kSize = 256;
// Checks take a pixel within 0.02 of this colour as one that nothing was drawn on. White lies
// about 1.41 away from it, so a drawn box cannot be mistaken for background.
constexpr Color kClear{0.2f, 0.0f, 0.4f, 1};

// Channels run from 0 to 1. DistanceTo is the straight-line distance between the two colours and
// ignores alpha.
struct Rgb {
    float r, g, b;
    float brightness() const { return (r + g + b) / 3; }
    float DistanceTo(const Color& c) const {
        return std::sqrt((r - c.r) * (r - c.r) + (g - c.g) * (g - c.g) + (b - c.b) * (b - c.b));
    }
};

// A hidden window only to own a GL 3.3 core context; the scene is drawn into an off-screen framebuffer.
class Render3DTest : public ::testing::Test {
protected:
    // A skip or a failed assertion here leaves the later members unset, yet GoogleTest still calls
    // TearDown, which therefore has to cope with a null world and a null context.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
        gl_ = std::make_unique<OffscreenGL>();
        std::string error;
        ASSERT_TRUE(gl_->Open("Render3DTest", kSize, kSize, true, error)) << error;

        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed. Only Error messages are kept; lower levels are dropped.
        Log::SetSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Error) errors_.emplace_back(message);
        });
        // Reset here and again in TearDown, so that fog, ambient light or a skybox set by one test
        // does not reach the next.
        RenderSettings::Reset();
        world_ = std::make_unique<World>();

        GameObject* eye = GameObject::Create("Camera");
        camera_ = eye->AddComponent<Camera>();
        camera_->clearFlags = CameraClearFlags::SolidColor;
        camera_->backgroundColor = kClear;
        world_->Frame(1.0 / 60);
    }

    void TearDown() override {
        // The world goes first, while the GL context still exists and the sink still records
        // errors raised by the clean-up.
        world_.reset();
        RenderSettings::Reset();
        Log::SetSink(nullptr);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(errors_.empty()) << errors_.front();
        // The renderer outlives this fixture, so it is told to forget the context while that
        // context is still open; only then is the context released.
        if (gl_ && gl_->open()) Renderer3D::Get().ResetContext();
        gl_.reset();
    }

    // A lit sun whose light travels along `direction`.
    void AddSun(const Vector3& direction) {
        GameObject* sun = GameObject::Create("Sun");
        // The light follows the object's forward axis, so turning that axis to the direction aims
        // it.
        sun->transform().SetRotation(math::LookRotation(direction));
        sun->AddComponent<Light>();
    }

    // The yaw turns the box about the vertical axis. The returned pointer lets a test change the
    // box or pass it to Destroy.
    GameObject* AddBox(const Vector3& position, const Vector3& size, std::shared_ptr<Material> material,
                       float yawDegrees = 0) {
        GameObject* box = GameObject::Create("Box");
        box->transform().SetPosition(position);
        box->transform().SetRotation(math::Euler({0, yawDegrees, 0}));
        box->AddComponent<MeshFilter>()->mesh = Mesh::Box(size);
        box->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
        return box;
    }

    // Draws one frame and reads it back, rows from the bottom.
    void Draw() {
        // Stepping the world before rendering lets changes made since the last frame take effect,
        // including a pending Destroy. The assertion at the end only leaves Draw; the calling test
        // carries on.
        world_->Frame(1.0 / 60);
        // This target serves both drawing and reading, so glReadPixels below returns what Render
        // has just drawn.
        glBindFramebuffer(GL_FRAMEBUFFER, gl_->framebuffer());
        Renderer3D::Get().Render(*camera_, kSize, kSize);
        glFinish();
        pixels_.assign(kSize * kSize * 4, 0);
        // Rows are packed without padding, which the index in Pixel relies on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // Needs an earlier Draw and coordinates from 0 to 255, which are not checked. Row 0 is the
    // bottom one: Pixel(4, 4) starts at byte (4 * 256 + 4) * 4 = 4112.
    Rgb Pixel(int x, int y) const {
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kSize + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }

    std::unique_ptr<World> world_;
    // Belongs to an object in world_, so it must not be used once the world is reset.
    Camera* camera_ = nullptr;
    // A test that provokes an error on purpose must clear this list before it ends.
    std::vector<std::string> errors_;

private:
    std::unique_ptr<OffscreenGL> gl_;
    std::vector<uint8_t> pixels_;
};

TEST_F(Render3DTest, BoxInFrontOfTheCameraCoversTheCentreAndLeavesTheClearColourAround) {
    AddSun({0, 0, 1});
    AddBox({0, 0, 5}, {2, 2, 2}, Material::Create(Shader::Lit, {0.8f, 0.8f, 0.8f, 1}));
    Draw();

    EXPECT_GT(Pixel(kSize / 2, kSize / 2).DistanceTo(kClear), 0.3f);
    EXPECT_LT(Pixel(4, 4).DistanceTo(kClear), 0.02f);
    EXPECT_LT(Pixel(kSize - 4, kSize - 4).DistanceTo(kClear), 0.02f);
    // One box takes one draw; clearing the background is not counted.
    EXPECT_EQ(Renderer3D::Get().lastDrawCount(), 1);
}

TEST_F(Render3DTest, FaceTowardTheSunIsBrighterThanFaceTurnedAway) {
    // Turned 45 degrees, the box shows two faces; the sun shines on the left one only.
    AddSun({1, 0, 0});
    RenderSettings::current().ambientLight = {0.2f, 0.2f, 0.2f, 1};
    AddBox({0, 0, 5}, {2, 2, 2}, Material::Create(Shader::Lit, Color::White()), 45);
    Draw();

    const Rgb lit = Pixel(kSize / 2 - 30, kSize / 2);
    const Rgb away = Pixel(kSize / 2 + 30, kSize / 2);
    EXPECT_GT(lit.brightness(), away.brightness() + 0.3f);
    // The face in shade keeps the ambient light.
    EXPECT_NEAR(away.brightness(), 0.2f, 0.05f);
}

TEST_F(Render3DTest, BoxOutsideTheCullingMaskOrOnAnInactiveObjectIsNotDrawn) {
    struct Case {
        const char* name;
        bool active;
        int layer;
    };
    // Each case has a single reason to be hidden: the inactive box is on a layer the camera sees,
    // and the box on layer 5 is active.
    const Case cases[] = {{"inactive object", false, 0}, {"layer the camera skips", true, 5}};
    AddSun({0, 0, 1});
    // All bits but bit 5 are set, so the camera sees every layer except 5.
    camera_->cullingMask = LayerMask(~(1u << 5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* box = AddBox({0, 0, 5}, {2, 2, 2}, Material::Create(Shader::Unlit, Color::White()));
        box->SetLayer(c.layer);
        box->SetActive(c.active);
        Draw();
        EXPECT_LT(Pixel(kSize / 2, kSize / 2).DistanceTo(kClear), 0.02f);
        // Removed so that the next case does not start with this box still in the scene.
        Destroy(box);
    }
}

TEST_F(Render3DTest, FogPullsAFarBoxCloserToTheFogColourThanANearOne) {
    const Color red{1, 0, 0, 1};
    const Color fogColor{0.9f, 0.9f, 0.9f, 1};
    RenderSettings& settings = RenderSettings::current();
    settings.fogColor = fogColor;
    settings.fogStartDistance = 0;
    settings.fogEndDistance = 60;
    // Unlit, so the lighting does not blur the comparison; the far box is large enough to fill the same pixels.
    AddBox({-1.5f, 0, 6}, {2, 2, 2}, Material::Create(Shader::Unlit, red));
    // The front faces lie at depths 5 and 47 within a fog range of 0 to 60. Seen from the camera
    // the near one spans x/z from -0.5 to -0.1 and the far one about 0.13 to 0.38, so they sit
    // left and right of the centre without overlapping.
    AddBox({12, 0, 48}, {12, 12, 2}, Material::Create(Shader::Unlit, red));
    const int nearX = kSize / 2 - 40, farX = kSize / 2 + 40;

    // The pass without fog comes first as a control: pure red at both pixels shows that the
    // samples really hit the boxes.
    for (bool fog : {false, true}) {
        SCOPED_TRACE(fog ? "fog" : "no fog");
        settings.fog = fog;
        Draw();
        const Rgb nearPixel = Pixel(nearX, kSize / 2), farPixel = Pixel(farX, kSize / 2);
        if (!fog) {
            EXPECT_LT(nearPixel.DistanceTo(red), 0.02f);
            EXPECT_LT(farPixel.DistanceTo(red), 0.02f);
        } else {
            // The far pixel must be closer to the fog colour by more than 0.3, not merely by a
            // rounding difference.
            EXPECT_LT(farPixel.DistanceTo(fogColor) + 0.3f, nearPixel.DistanceTo(fogColor));
            EXPECT_GT(nearPixel.DistanceTo(fogColor), 0.0f);
        }
    }
}

TEST_F(Render3DTest, BlobShadowDarkensTheGroundBelowTheProjectorByItsShadowFactor) {
    struct Case {
        float factor;
        bool darker;
    };
    const Case cases[] = {{1.0f, true}, {0.0f, false}};
    camera_->transform().SetPosition({0, 4, 0});
    // From height 4, looking down at 45 degrees, the centre of the view meets the ground at (0, 0,
    // 4), straight below the projector.
    camera_->transform().SetRotation(math::LookRotation({0, -1, 1}));
    AddSun({0, -1, 0});
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshFilter>()->mesh = Mesh::Plane(40, 40);
    ground->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(Shader::Unlit, Color::White()));
    GameObject* caster = GameObject::Create("Shadow");
    caster->transform().SetPosition({0, 1, 4});
    // Looking straight down needs an up direction that is not vertical, hence the second argument.
    caster->transform().SetRotation(math::LookRotation({0, -1, 0}, {0, 0, 1}));
    Projector* projector = caster->AddComponent<Projector>();
    projector->orthographicSize = 1.5f;
    projector->farClipPlane = 1;  // no colliders here: the ground is found one unit below

    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        projector->material = Material::Create(Shader::Projector, Color::Black());
        projector->material->SetFloat("_shadowfactor", c.factor);
        Draw();
        const Rgb under = Pixel(kSize / 2, kSize / 2);
        // Near the left edge, outside the blob: it must stay white in both cases, so the shadow
        // may not spread over the whole ground.
        const Rgb aside = Pixel(10, kSize / 2);
        EXPECT_GT(aside.brightness(), 0.95f);
        if (c.darker) {
            EXPECT_LT(under.brightness(), 0.5f);
        } else {
            EXPECT_GT(under.brightness(), 0.95f);
        }
    }
}

TEST_F(Render3DTest, SkyboxClearDrawsTheSkyTintAboveAndTheGroundColourBelow) {
    const Color tint{0.1f, 0.4f, 0.9f, 1}, groundColor{0.3f, 0.2f, 0.1f, 1};
    auto sky = Material::Create(Shader::Sky);
    sky->SetColor("_SkyTint", tint);
    sky->SetColor("_GroundColor", groundColor);
    RenderSettings::current().skybox = sky;
    camera_->clearFlags = CameraClearFlags::Skybox;
    // Looking up and then down, so each view is all sky or all ground.
    for (float pitch : {-80.0f, 80.0f}) {
        SCOPED_TRACE(pitch);
        camera_->transform().SetRotation(math::Euler({pitch, 0, 0}));
        Draw();
        // A negative pitch looks up, so -80 expects the sky tint and 80 the ground colour.
        const Color& expected = pitch < 0 ? tint : groundColor;
        EXPECT_LT(Pixel(kSize / 2, kSize / 2).DistanceTo(expected), 0.1f);
    }
}

TEST_F(Render3DTest, SeeThroughBoxesBlendFarthestFirstOverTheOpaqueScene) {
    // Added nearest first: the order of drawing must come from the distances, not from the scene.
    AddBox({0, 0, 4}, {1, 1, 1}, Material::Create(Shader::UnlitTransparent, {1, 0, 0, 0.5f}));
    AddBox({0, 0, 6}, {2, 2, 1}, Material::Create(Shader::UnlitTransparent, {0, 1, 0, 0.5f}));
    AddBox({0, 0, 8}, {4, 4, 1}, Material::Create(Shader::Unlit, {0, 0, 1, 1}));
    Draw();
    // Blue, then half green over it, then half red over both.
    const Rgb blended = Pixel(kSize / 2, kSize / 2);
    // Blue (0, 0, 1) under half green becomes (0, 0.5, 0.5), and half red over that gives (0.5,
    // 0.25, 0.25). The wrong order would end at (0.25, 0.5, 0.25). The numbers also need each box
    // to cover the pixel just once, with its front face.
    EXPECT_NEAR(blended.r, 0.5f, 0.03f);
    EXPECT_NEAR(blended.g, 0.25f, 0.03f);
    EXPECT_NEAR(blended.b, 0.25f, 0.03f);
}

TEST_F(Render3DTest, VertexColoursAreMultipliedInAndAChangedMeshIsUploadedAgain) {
    GameObject* box = AddBox({0, 0, 5}, {2, 2, 2}, Material::Create(Shader::Unlit, {1, 1, 0, 1}));
    Mesh& mesh = *box->GetComponent<MeshFilter>()->mesh;
    // One colour per vertex. The material's (1, 1, 0) times (1, 0.5, 1) gives the expected (1,
    // 0.5, 0).
    mesh.colors.assign(mesh.vertices.size(), Color{1, 0.5f, 1, 1});
    mesh.MarkChanged();
    Draw();
    const Rgb first = Pixel(kSize / 2, kSize / 2);
    EXPECT_NEAR(first.r, 1.0f, 0.02f);
    EXPECT_NEAR(first.g, 0.5f, 0.02f);
    EXPECT_NEAR(first.b, 0.0f, 0.02f);

    mesh.colors.assign(mesh.vertices.size(), Color{0.25f, 1, 1, 1});
    // The arrays are edited in place after a first upload, so the mesh has to be marked for the
    // new colours to reach the screen.
    mesh.MarkChanged();
    Draw();
    const Rgb second = Pixel(kSize / 2, kSize / 2);
    EXPECT_NEAR(second.r, 0.25f, 0.02f);
    EXPECT_NEAR(second.g, 1.0f, 0.02f);
}

TEST_F(Render3DTest, ParticlesAreDrawnAsQuadsFacingTheCamera) {
    struct Case {
        const char* name;
        float additive;
    };
    const Case cases[] = {{"blended", 0}, {"additive", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* emitter = GameObject::Create("Sparks");
        emitter->transform().SetPosition({0, 0, 6});
        // Turned sideways: the quads still face the camera.
        emitter->transform().SetRotation(math::Euler({0, 90, 0}));
        auto* system = emitter->AddComponent<ParticleSystem>();
        // With automatic play, emission, shape and speed all off, the single particle from Emit(1)
        // stays at the emitter, in the middle of the view.
        system->main.playOnAwake = false;
        system->main.startSpeed = 0;
        system->main.startSize = 3;
        system->main.startColor = Color::White();
        system->shape.enabled = false;
        system->emission.enabled = false;
        system->randomSeed = 7;
        auto material = Material::Create(Shader::Particle);
        material->SetFloat("_Additive", c.additive);
        emitter->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        system->Emit(1);
        Draw();
        ASSERT_EQ(system->particleCount(), 1);
        // Holds for both modes: blended white covers the background, and white added to it
        // saturates at 1. A quad that followed the emitter's 90 degree turn would be edge-on and
        // miss this.
        EXPECT_GT(Pixel(kSize / 2, kSize / 2).brightness(), 0.85f);
        EXPECT_LT(Pixel(4, 4).DistanceTo(kClear), 0.02f);
        Destroy(emitter);
    }
}

TEST_F(Render3DTest, MaterialTextureIsSampledAndTintedByTheMaterialColour) {
    const std::filesystem::path root = cargame::testing::MakeUniqueFolder("render3d_texture_test-");
    std::filesystem::create_directories(root / "Textures");
    std::vector<uint8_t> rgba;
    // Every texel is the same, so neither filtering nor the box's texture coordinates affect the
    // result.
    for (int i = 0; i < 4 * 4; ++i) rgba.insert(rgba.end(), {51, 204, 102, 255});
    ASSERT_NE(stbi_write_png((root / "Textures" / "Moss.png").string().c_str(), 4, 4, 4, rgba.data(), 16), 0);
    const std::filesystem::path previousRoot = Resources::Root();
    Resources::SetRoot(root);
    // Cleared after each change of root, so that nothing loaded under one root is served under the
    // other.
    Resources::ClearCache();

    auto material = Material::Create(Shader::Unlit, {1, 0.5f, 1, 1});
    material->texture = "Textures/Moss";
    AddBox({0, 0, 5}, {2, 2, 2}, material);
    Draw();
    const Rgb centre = Pixel(kSize / 2, kSize / 2);

    // The pixel is already copied, so the root and the folder are put back before the checks.
    Resources::SetRoot(previousRoot);
    Resources::ClearCache();
    std::filesystem::remove_all(root);
    // The texel (51, 204, 102) is (0.2, 0.8, 0.4); times the tint (1, 0.5, 1) it gives (0.2, 0.4,
    // 0.4).
    EXPECT_NEAR(centre.r, 0.2f, 0.02f);
    EXPECT_NEAR(centre.g, 0.4f, 0.02f);
    EXPECT_NEAR(centre.b, 0.4f, 0.02f);
}

TEST_F(Render3DTest, ShaderThatFailsToCompileIsReportedUnderItsName) {
    // The vertex shader is valid, so the undeclared name in the fragment shader is the only cause
    // of failure.
    const char* vertex = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
    const char* broken = "#version 330 core\nout vec4 c;\nvoid main() { c = undefinedThing; }\n";
    EXPECT_EQ(GLShaders::Build("HeadlightGlow", vertex, broken), 0u);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("HeadlightGlow"), std::string::npos) << errors_[0];
    // This error was expected; left in the list, it would fail the test in TearDown.
    errors_.clear();
}

TEST_F(Render3DTest, BuffersOfADestroyedMeshAreFreedOnTheNextFrame) {
    GameObject* box = AddBox({0, 0, 5}, {2, 2, 2}, Material::Create(Shader::Unlit, Color::White()));
    Draw();
    // The cache is shared, so the test compares sizes before and after instead of expecting a
    // fixed number.
    const size_t withBox = GLMeshCache::Get().size();
    ASSERT_GE(withBox, 1u);
    // The box's MeshFilter holds the mesh, so destroying the box lets it go; the next Draw must
    // then drop exactly one cache entry.
    Destroy(box);
    Draw();
    EXPECT_EQ(GLMeshCache::Get().size(), withBox - 1);
    EXPECT_LT(Pixel(kSize / 2, kSize / 2).DistanceTo(kClear), 0.02f);
}

}  // namespace
}  // namespace engine
