/*
 * Draws small canvases through the UIRenderer into an off-screen target and checks the pixels read
 * back, the renderer's frame statistics and the GL state it leaves. The fixture opens the GL
 * context, then makes a world and a canvas; a test adds elements, calls Draw and samples the
 * result with Pixel or InkIn. Warnings logged on the way are collected and fail the test at its
 * end. Teardown goes the other way: the world first, then the renderer's GPU resources, the
 * context last.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/gl/UIRenderer.h"
#include "e2e/OffscreenGL.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Dark blue rather than black, so that black drawing counts as ink too: black is about 0.33 away
// from it, far over the 0.05 InkIn asks for.
constexpr Color kClear{0.1f, 0.1f, 0.3f, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
// Three steps of an 8-bit channel, about 0.012, for the distance over all channels together. Some
// slack is needed because 0.1 is 25.5 of 255 and cannot be stored exactly.
constexpr float kTolerance = 3.0f / 255;

struct Rgb {
    float r = 0, g = 0, b = 0;
    // Straight-line distance with alpha left out; full red and full green are about 1.41 apart.
    float DistanceTo(const Color& c) const {
        return std::sqrt((r - c.r) * (r - c.r) + (g - c.g) * (g - c.g) + (b - c.b) * (b - c.b));
    }
};

// A hidden window only to own a GL 3.3 core context; the interface is drawn into an off-screen framebuffer
// the size of the screen, whose canvas units are screen pixels.
class UIRenderTest : public ::testing::Test {
protected:
    // A skip or a failed assertion returns from here with members still null, and TearDown runs
    // all the same, so it has to cope with a half-built fixture.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
        gl_ = std::make_unique<OffscreenGL>();
        std::string error;
        ASSERT_TRUE(gl_->Open("UIRenderTest", kWidth, kHeight, false, error)) << error;

        // The sink captures this fixture, so it must be taken out again before the fixture is
        // destroyed. Messages below Warning are dropped.
        Log::SetSink([this](LogLevel level, std::string_view message) {
            if (level >= LogLevel::Warning) problems_.emplace_back(message);
        });
        world_ = std::make_unique<World>();
        Input::SetScreenSize(kWidth, kHeight);
        canvasObject_ = GameObject::CreateUI("Canvas");
        Canvas* canvas = canvasObject_->AddComponent<Canvas>();
        canvas->referenceResolution = {kWidth, kHeight};
        // Elements are placed in screen pixels from here on, so the canvas must have its final size first.
        canvas->ApplyScreenSize(kWidth, kHeight);
    }

    void TearDown() override {
        // The world goes while the sink is still in place, so a warning raised during its
        // destruction counts as a problem too.
        world_.reset();
        Log::SetSink(nullptr);
        // The message is evaluated only when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(problems_.empty()) << problems_.front();
        // The renderer is shared by the tests while each test opens its own context, so its GL
        // objects must be released while the context that made them still exists.
        if (gl_ && gl_->open()) UIRenderer::Get().ReleaseGpuResources();
        gl_.reset();
    }

    // The cast is unchecked: the object must have a RectTransform, as those made by CreateUI do.
    static RectTransform& Rt(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }

    // An element spanning these screen pixels (lower-left corner, size) under `parent` (the canvas by default).
    GameObject* Element(const std::string& name, Rect screen, GameObject* parent = nullptr) {
        GameObject* go = GameObject::CreateUI(name, parent ? parent : canvasObject_);
        RectTransform& rt = Rt(go);
        rt.SetSizeDelta(screen.size());
        // The position is the centre of the rectangle, not its corner: {100, 80, 100, 80} is
        // placed at (150, 120). It stays in screen pixels under a parent as well, so a child's
        // rectangle is not relative to its mask.
        rt.SetPosition(Vector3(screen.center(), 0));
        return go;
    }

    // Without a sprite the image is a flat rectangle in its colour. The returned pointer lets a
    // test set a sprite, material or type before it draws.
    Image* Panel(const std::string& name, Rect screen, Color color, GameObject* parent = nullptr) {
        Image* image = Element(name, screen, parent)->AddComponent<Image>();
        image->color = color;
        return image;
    }

    // Clears, steps a frame, draws the interface and reads the picture back, rows from the bottom.
    void Draw() {
        // The world steps before the target is bound, so clearing, drawing and reading back all
        // meet the same framebuffer whatever the frame did. Draw can be called again after each
        // change to the scene, and lastFrame then tells of the latest picture.
        world_->Frame(1.0 / 60);
        glBindFramebuffer(GL_FRAMEBUFFER, gl_->framebuffer());
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(kClear.r, kClear.g, kClear.b, kClear.a);
        glClear(GL_COLOR_BUFFER_BIT);
        UIRenderer::Get().Render(kWidth, kHeight);
        glFinish();
        // Filled with zeros first, so a failed read cannot pass off the previous picture as the
        // new one.
        pixels_.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
        // Rows must follow each other without padding, because Pixel computes its offset from the
        // width alone.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        // A failure here leaves Draw but not the test that called it, which goes on to its own
        // checks.
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // The context is private to the fixture, so a test that calls the renderer without Draw binds
    // the target through this.
    void BindTarget() const { glBindFramebuffer(GL_FRAMEBUFFER, gl_->framebuffer()); }

    // Reads the picture of the last Draw, with row 0 at the bottom. The coordinates are not
    // checked and must lie within the target; (2, 1) starts at byte (320 + 2) * 4 = 1288.
    Rgb Pixel(int x, int y) const {
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }

    // Pixels of the region (screen pixels) that are not the clear colour.
    int InkIn(Rect region) const {
        int count = 0;
        // The upper bounds are excluded, so regions that touch share no pixels: {0, 0, 320, 80}
        // takes rows 0 to 79.
        for (int y = static_cast<int>(region.yMin()); y < static_cast<int>(region.yMax()); ++y) {
            for (int x = static_cast<int>(region.xMin()); x < static_cast<int>(region.xMax()); ++x) {
                // The limit is about four times kTolerance, so rounding in the clear colour is not
                // taken for ink.
                if (Pixel(x, y).DistanceTo(kClear) > 0.05f) ++count;
            }
        }
        return count;
    }

    // The pixels are four bytes each with the top row first, and the sprite covers the whole
    // texture. With the default border of zero there is nothing for slicing to keep.
    static std::shared_ptr<Sprite> MakeSprite(int width, int height, std::vector<uint8_t> rgba,
                                              Vector4 border = {0, 0, 0, 0}) {
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = Texture::FromPixels(width, height, std::move(rgba), "Test/Sprite");
        sprite->rect = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
        sprite->border = border;
        return sprite;
    }

    std::unique_ptr<World> world_;
    GameObject* canvasObject_ = nullptr;
    std::vector<std::string> problems_;

private:
    std::unique_ptr<OffscreenGL> gl_;
    std::vector<uint8_t> pixels_;
};

TEST_F(UIRenderTest, PanelAnchoredToTheLeftHalfCoversItAndLeavesTheRightHalfClear) {
    GameObject* panel = GameObject::CreateUI("Panel", canvasObject_);
    // With no size delta the rectangle is exactly the box between the anchors: half of 320 by all
    // of 240, so its right edge is at x = 160. The probes at 157 and 162 lie close to it on either
    // side.
    Rt(panel).SetAnchors({0, 0}, {0.5f, 1});
    Rt(panel).SetSizeDelta({0, 0});
    panel->AddComponent<Image>()->color = kGreen;
    Draw();

    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {80, 120}, {157, 237}})
        EXPECT_LT(Pixel(x, y).DistanceTo(kGreen), kTolerance) << x << "," << y;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{162, 2}, {240, 120}, {317, 237}})
        EXPECT_LT(Pixel(x, y).DistanceTo(kClear), kTolerance) << x << "," << y;
    EXPECT_EQ(UIRenderer::Get().lastFrame().graphics, 1);
}

TEST_F(UIRenderTest, LaterSiblingsDrawOnTop) {
    // Back covers 40 to 160 on both axes and Front 100 to 220, so (130, 130) is in the overlap and
    // shows which was drawn last.
    Panel("Back", {40, 40, 120, 120}, kRed);
    Panel("Front", {100, 100, 120, 120}, kGreen);
    Draw();

    EXPECT_LT(Pixel(60, 60).DistanceTo(kRed), kTolerance);
    EXPECT_LT(Pixel(130, 130).DistanceTo(kGreen), kTolerance);
    EXPECT_LT(Pixel(200, 200).DistanceTo(kGreen), kTolerance);
}

TEST_F(UIRenderTest, GroupAlphaAndColourAlphaBlendOverWhatIsBelow) {
    struct Case {
        float groupAlpha;
        float colorAlpha;
    };
    for (const Case& c : {Case{1, 1}, Case{0.5f, 1}, Case{0.5f, 0.5f}, Case{0.25f, 1}}) {
        SCOPED_TRACE(testing::Message() << "group " << c.groupAlpha << " colour " << c.colorAlpha);
        GameObject* group = Element("Group", {0, 0, kWidth, kHeight});
        group->AddComponent<CanvasGroup>()->alpha = c.groupAlpha;
        Panel("Red", {100, 100, 100, 100}, kRed.WithAlpha(c.colorAlpha), group);
        Draw();

        // The two alphas multiply: 0.5 and 0.5 give 0.25, so red becomes 0.1 + 0.9 * 0.25 = 0.325,
        // green 0.075 and blue 0.225.
        const float a = c.groupAlpha * c.colorAlpha;
        const Color expected{kClear.r + (1 - kClear.r) * a, kClear.g * (1 - a), kClear.b * (1 - a), 1};
        // Blending rounds once more on top of the stored clear colour, hence the doubled
        // tolerance.
        EXPECT_LT(Pixel(150, 150).DistanceTo(expected), kTolerance * 2);
        EXPECT_LT(Pixel(50, 50).DistanceTo(kClear), kTolerance);
        // Removed at once, or the next case would blend over this one's red.
        DestroyImmediate(group);
    }
}

TEST_F(UIRenderTest, RectMaskKeepsItsChildrensPixelsInsideIt) {
    GameObject* mask = Element("Mask", {100, 80, 100, 80});
    mask->AddComponent<RectMask2D>();
    // The child reaches beyond the mask on all four sides, so each side has something to cut.
    Panel("Child", {40, 40, 240, 160}, kGreen, mask);
    Draw();

    EXPECT_LT(Pixel(102, 82).DistanceTo(kGreen), kTolerance);
    EXPECT_LT(Pixel(150, 120).DistanceTo(kGreen), kTolerance);
    EXPECT_LT(Pixel(197, 157).DistanceTo(kGreen), kTolerance);
    // These four regions make up everything outside the mask. Together with the exact count
    // inside, 8000 pixels, they account for the whole picture.
    EXPECT_EQ(InkIn({0, 0, kWidth, 80}), 0);
    EXPECT_EQ(InkIn({0, 160, kWidth, kHeight - 160}), 0);
    EXPECT_EQ(InkIn({0, 80, 100, 80}), 0);
    EXPECT_EQ(InkIn({200, 80, kWidth - 200, 80}), 0);
    EXPECT_EQ(InkIn({100, 80, 100, 80}), 100 * 80);
}

TEST_F(UIRenderTest, BatchesSplitOnlyWhereTextureMaterialOrClippingChanges) {
    Panel("A", {0, 0, 20, 20}, kRed);
    Panel("B", {30, 0, 20, 20}, kGreen);
    Draw();
    // Red and green share a batch, so a change of colour alone does not split one. Twelve vertices
    // for two rectangles are six each, two triangles without shared corners.
    EXPECT_EQ(UIRenderer::Get().lastFrame().batches, 1);
    EXPECT_EQ(UIRenderer::Get().lastFrame().vertices, 12);

    Panel("Grey", {60, 0, 20, 20}, kGreen)->material = Image::MaterialKind::Grey;
    Draw();
    EXPECT_EQ(UIRenderer::Get().lastFrame().batches, 2);

    GameObject* mask = Element("Mask", {90, 0, 40, 40});
    mask->AddComponent<RectMask2D>();
    Panel("Clipped", {90, 0, 20, 20}, kRed, mask);
    Panel("AfterMask", {140, 0, 20, 20}, kRed);
    Draw();
    // Clipped opens the third batch, and AfterMask the fourth: it looks like A but is no longer
    // clipped, and so cannot join the batch before it.
    EXPECT_EQ(UIRenderer::Get().lastFrame().batches, 4);

    Panel("Sprite", {170, 0, 20, 20}, Color::White())->sprite = MakeSprite(1, 1, {0, 0, 255, 255});
    Draw();
    EXPECT_EQ(UIRenderer::Get().lastFrame().batches, 5);
    EXPECT_LT(Pixel(180, 10).DistanceTo({0, 0, 1, 1}), kTolerance);
    // A, B, Grey, Clipped, AfterMask and Sprite; the mask object itself draws nothing and is not
    // counted.
    EXPECT_EQ(UIRenderer::Get().lastFrame().graphics, 6);
}

TEST_F(UIRenderTest, SpriteTextureIsDrawnTheRightWayUp) {
    // Top row red, bottom row blue, as the rows of the image lie.
    Image* image = Panel("Sprite", {100, 100, 64, 64}, Color::White());
    image->sprite = MakeSprite(1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
    Draw();

    // Each texel covers 32 pixels, with centres at y = 116 and y = 148. The probes lie outside
    // that span, where filtering does not mix the two colours.
    EXPECT_LT(Pixel(132, 158).DistanceTo(kRed), kTolerance);
    EXPECT_LT(Pixel(132, 105).DistanceTo({0, 0, 1, 1}), kTolerance);
}

TEST_F(UIRenderTest, SlicedImageKeepsItsBordersAtTheirPixelSize) {
    // 8 x 8: a 2-pixel red frame around a blue middle.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool frame = x < 2 || x >= 6 || y < 2 || y >= 6;
            rgba.insert(rgba.end(),
                        {static_cast<uint8_t>(frame ? 255 : 0), 0, static_cast<uint8_t>(frame ? 0 : 255), 255});
        }
    }
    const std::shared_ptr<Sprite> sprite = MakeSprite(8, 8, rgba, {2, 2, 2, 2});
    // Both images use the same sprite and size, so the difference between them comes from the type
    // alone.
    Image* sliced = Panel("Sliced", {20, 20, 120, 120}, Color::White());
    sliced->sprite = sprite;
    sliced->type = Image::Type::Sliced;
    Image* simple = Panel("Simple", {180, 20, 120, 120}, Color::White());
    simple->sprite = sprite;
    Draw();

    const Color blue{0, 0, 1, 1};
    // The simple image stretches the frame to 30 pixels; the sliced one keeps it at 2 and is blue well before
    // 30 pixels in (a few pixels next to the frame mix with it through filtering).
    EXPECT_LT(Pixel(180 + 20, 80).DistanceTo(kRed), kTolerance);
    EXPECT_LT(Pixel(20 + 20, 80).DistanceTo(blue), kTolerance);
    EXPECT_LT(Pixel(80, 140 - 20).DistanceTo(blue), kTolerance);
    // The frame is only two pixels wide here, so these probes sit right at the edge and get a
    // looser limit in case a little blue is filtered in.
    EXPECT_LT(Pixel(20, 80).DistanceTo(kRed), 0.1f);
    EXPECT_LT(Pixel(80, 138).DistanceTo(kRed), 0.1f);

    // Without its centre a sliced image is only the frame, and the clear colour shows through the
    // middle.
    sliced->fillCenter = false;
    Draw();
    EXPECT_LT(Pixel(80, 80).DistanceTo(kClear), kTolerance);
    EXPECT_LT(Pixel(20, 80).DistanceTo(kRed), 0.1f);
}

TEST_F(UIRenderTest, TiledImageRepeatsTheSpriteAtItsSizeAndCutsTheLastTile) {
    // 20 x 20 at 100 pixels per unit: a tile of 20 screen pixels, red on the left half, blue on the right.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x)
            rgba.insert(rgba.end(),
                        {static_cast<uint8_t>(x < 10 ? 255 : 0), 0, static_cast<uint8_t>(x < 10 ? 0 : 255), 255});
    }
    // Fifty pixels hold two whole tiles and half of a third: 100 to 120, 120 to 140, and 140 to
    // 150. The cut tile shows only its red half, so 143 and 148 are both red; squeezing a whole
    // tile in would make 148 blue.
    Image* image = Panel("Tiles", {100, 100, 50, 20}, Color::White());
    image->sprite = MakeSprite(20, 20, rgba);
    image->type = Image::Type::Tiled;
    Draw();

    const Color blue{0, 0, 1, 1};
    struct Probe {
        int x;
        Color expected;
    };
    for (const Probe& p :
         {Probe{103, kRed}, Probe{115, blue}, Probe{124, kRed}, Probe{136, blue}, Probe{143, kRed}, Probe{148, kRed}}) {
        EXPECT_LT(Pixel(p.x, 110).DistanceTo(p.expected), kTolerance) << "x " << p.x;
    }
    EXPECT_LT(Pixel(152, 110).DistanceTo(kClear), kTolerance);
}

TEST_F(UIRenderTest, FilledImageShowsTheFilledPartFromItsOrigin) {
    using M = Image::FillMethod;
    struct Case {
        M method;
        // What the number means depends on the method, as the cases show: 0 and 1 are left and
        // right for Horizontal, bottom and top for Vertical, while Radial360 starts at the bottom
        // for 0 and at the top for 2.
        int origin;
        bool clockwise;
        float amount;
        // Drawn at the centres of the quadrants: lower-left, upper-left, upper-right, lower-right.
        std::array<bool, 4> inked;
    };
    // Radial90 with origin 0 turns about the lower-left corner. An amount of 0.4 is 36 degrees,
    // clockwise from the left edge: the upper-left probe is 30 across and 90 up, about 18 degrees
    // from that edge, and is drawn, but the lower-left one is at 45 degrees and is not.
    // Counter-clockwise the sweep starts at the bottom edge, so the lower-right probe is drawn
    // instead.
    const std::vector<Case> cases{
        {M::Horizontal, 0, true, 0.5f, {true, true, false, false}},
        {M::Horizontal, 1, true, 0.5f, {false, false, true, true}},
        {M::Vertical, 0, true, 0.5f, {true, false, false, true}},
        {M::Vertical, 1, true, 0.5f, {false, true, true, false}},
        {M::Horizontal, 0, true, 0, {false, false, false, false}},
        {M::Radial360, 0, true, 0.25f, {true, false, false, false}},
        {M::Radial360, 0, false, 0.25f, {false, false, false, true}},
        {M::Radial360, 2, true, 0.5f, {false, false, true, true}},
        {M::Radial360, 0, true, 0.75f, {true, true, true, false}},
        {M::Radial360, 0, true, 1, {true, true, true, true}},
        {M::Radial180, 0, true, 0.5f, {true, true, false, false}},
        {M::Radial90, 0, true, 0.4f, {false, true, false, false}},
        {M::Radial90, 0, false, 0.4f, {false, false, false, true}},
    };
    Image* image = Panel("Fill", {100, 60, 120, 120}, kGreen);
    image->type = Image::Type::Filled;
    // In the same order as Case::inked. The panel's centre is (160, 120), so each probe is 30
    // pixels from both dividing lines, clear of the edges of the half and quarter fills.
    const std::array<std::pair<int, int>, 4> probes{{{130, 90}, {130, 150}, {190, 150}, {190, 90}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                        << (c.clockwise ? " clockwise " : " counter-clockwise ") << c.amount);
        // One image serves all cases, so every fill setting is assigned each time and none carries
        // over.
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        Draw();
        for (size_t i = 0; i < probes.size(); ++i) {
            const Rgb p = Pixel(probes[i].first, probes[i].second);
            EXPECT_LT(p.DistanceTo(c.inked[i] ? kGreen : kClear), kTolerance) << "quadrant " << i;
        }
    }
}

TEST_F(UIRenderTest, GreyMaterialDrawsTheLuminanceOfTheColour) {
    Panel("Plain", {20, 20, 60, 60}, kRed);
    Panel("Locked", {120, 20, 60, 60}, kRed)->material = Image::MaterialKind::Grey;
    Draw();

    EXPECT_LT(Pixel(50, 50).DistanceTo(kRed), kTolerance);
    const Rgb grey = Pixel(150, 50);
    // Red has the weight 0.299 in the luminance sum, so pure red turns into that value in all
    // three channels.
    EXPECT_NEAR(grey.r, 0.299f, kTolerance);
    EXPECT_NEAR(grey.g, 0.299f, kTolerance);
    EXPECT_NEAR(grey.b, 0.299f, kTolerance);
}

TEST_F(UIRenderTest, BlurMaterialSoftensAnEdgeThatPlainDrawingKeepsSharp) {
    // 16 x 16, black on the left half, white on the right, drawn one texel to a pixel.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const uint8_t v = x < 8 ? 0 : 255;
            rgba.insert(rgba.end(), {v, v, v, 255});
        }
    }
    const std::shared_ptr<Sprite> sprite = MakeSprite(16, 16, rgba);
    Image* plain = Panel("Plain", {40, 40, 16, 16}, Color::White());
    plain->sprite = sprite;
    Image* blurred = Panel("Blurred", {140, 40, 16, 16}, Color::White());
    blurred->sprite = sprite;
    blurred->material = Image::MaterialKind::Blur;
    Draw();

    // Texel n lands on pixel 40 + n, so these are the last black and the first white column, with
    // nothing in between.
    EXPECT_LT(Pixel(40 + 7, 48).r, kTolerance);
    EXPECT_GT(Pixel(40 + 8, 48).r, 1 - kTolerance);
    const float left = Pixel(140 + 7, 48).r, right = Pixel(140 + 8, 48).r;
    // Each side must have taken on some of the other, yet the left must stay darker, so neither an
    // unblurred copy nor a mirrored one passes.
    EXPECT_GT(left, 0.2f);
    EXPECT_LT(right, 0.8f);
    EXPECT_LT(left, right);
}

TEST_F(UIRenderTest, LabelDrawsItsGlyphsInsideItsRectangleInTheRunColours) {
    Text* label = Element("Label", {20, 140, 200, 60})->AddComponent<Text>();
    label->fontSize = 32;
    label->color = Color::White();
    label->SetText("Hello <color=#ff0000>RED</color>");
    Draw();

    const int ink = InkIn({20, 140, 200, 60});
    EXPECT_GT(ink, 200);
    // Rows 130 to 139 are left out, so a glyph reaching slightly below the label is tolerated.
    EXPECT_EQ(InkIn({0, 0, kWidth, 130}), 0);
    int reddish = 0, whitish = 0;
    for (int y = 140; y < 200; ++y) {
        for (int x = 20; x < 220; ++x) {
            const Rgb p = Pixel(x, y);
            // The thresholds pick pixels a glyph covers almost fully; those on its smoothed edges
            // mix with the background and are in neither count.
            if (p.r > 0.8f && p.g < 0.2f) ++reddish;
            if (p.r > 0.8f && p.g > 0.8f && p.b > 0.8f) ++whitish;
        }
    }
    EXPECT_GT(reddish, 20);
    EXPECT_GT(whitish, 20);

    // Characters not drawn before go into the glyph atlas, which must reach the GPU again.
    label->SetText("qjZ");
    Draw();
    EXPECT_GT(InkIn({20, 140, 200, 60}), 100);

    // An empty label must leave no glyphs behind from the text it had before.
    label->SetText("");
    Draw();
    EXPECT_EQ(InkIn({0, 0, kWidth, kHeight}), 0);
}

TEST_F(UIRenderTest, MaskedLabelIsCutAtTheMask) {
    GameObject* mask = Element("Mask", {20, 100, 60, 100});
    mask->AddComponent<RectMask2D>();
    // The label is 280 pixels wide but the mask only 60, and the text starts at the left, so the
    // row of letters has to run past the mask's edge at x = 80.
    Text* label = Element("Label", {20, 100, 280, 100}, mask)->AddComponent<Text>();
    label->fontSize = 40;
    label->color = Color::White();
    label->alignment = TextAnchor::MiddleLeft;
    label->SetText("WWWWWWWWWW");
    Draw();

    EXPECT_GT(InkIn({20, 100, 60, 100}), 100);
    EXPECT_EQ(InkIn({80, 0, kWidth - 80, kHeight}), 0);
}

TEST_F(UIRenderTest, GlStateIsAsItWasAfterDrawing) {
    Panel("Panel", {0, 0, 100, 100}, kGreen);
    GameObject* mask = Element("Mask", {100, 100, 50, 50});
    mask->AddComponent<RectMask2D>();
    Panel("Clipped", {100, 100, 100, 100}, kRed, mask);
    // Draw is not used, because it sets the viewport itself. The frame is stepped before the state
    // is set up, so only Render stands between setting it and checking it.
    world_->Frame(1.0 / 60);
    BindTarget();
    // These values differ from what blended, clipped drawing needs, so Render has to change them
    // and put them back for the checks to hold.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glScissor(1, 2, 3, 4);
    glViewport(5, 6, 70, 80);
    glBlendFunc(GL_ONE, GL_ZERO);
    UIRenderer::Get().Render(kWidth, kHeight);
    // Guards the test itself: a Render that drew nothing would leave the state alone and pass.
    ASSERT_GT(UIRenderer::Get().lastFrame().batches, 1);

    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    std::array<GLint, 4> box{}, viewport{};
    glGetIntegerv(GL_SCISSOR_BOX, box.data());
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(box, (std::array<GLint, 4>{1, 2, 3, 4}));
    EXPECT_EQ(viewport, (std::array<GLint, 4>{5, 6, 70, 80}));
    // The program starts at -1 so that a query which writes nothing is not mistaken for the
    // expected 0.
    GLint src = 0, dst = 0, program = -1;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(src, GL_ONE);
    EXPECT_EQ(dst, GL_ZERO);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace engine
