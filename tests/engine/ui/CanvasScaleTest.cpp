#include <gtest/gtest.h>

#include "engine/assets/Reflect.h"
#include "engine/ui/UiTestWorld.h"

namespace engine::testing {
namespace {

class CanvasScaleTest : public UiTest {
protected:
    CanvasScaleTest() {
        const Json fields = Json::parse(R"({"referenceResolution": [1136, 640], "screenMatchMode": "Expand"})");
        ReadContext ctx{"test.json: Canvas"};
        ReadFields(FieldsOf<Canvas>(), canvas, fields, ctx, "Canvas");
    }

    // A 194 x 112 button 12 units in from the bottom-right corner, as the menu's Race.
    GameObject* CornerButton() {
        GameObject* corner = GameObject::CreateUI("Corner", canvasObject);
        Rt(corner).SetAnchors({1, 0}, {1, 0});
        Rt(corner).SetPivot({1, 0});
        Rt(corner).SetAnchoredPosition({-12, 12});
        Rt(corner).SetSizeDelta({194, 112});
        return corner;
    }
};

// The interface is scaled by the side that is shorter relative to the 1136 x 640 reference, so the whole reference
// layout fits any window and the canvas grows along the other side.
TEST_F(CanvasScaleTest, ExpandScalesByTheRelativelyShorterSideAndWidensOrHeightensTheCanvas) {
    struct Case {
        int width, height;
        float scale;
        Vector2 canvas;  // reference units
    };
    const Case cases[] = {
        {1136, 640, 1.0f, {1136, 640}},             // the reference itself
        {2272, 1280, 2.0f, {1136, 640}},            // the same shape, twice as big
        {1920, 1080, 1.6875f, {1137.78f, 640}},     // 16:9, a hair wider than 1136 x 640
        {1920, 1200, 1920.0f / 1136, {1136, 710}},  // 16:10: the width decides
        {800, 600, 800.0f / 1136, {1136, 852}},     // 4:3: the width decides, the canvas is taller
        {800, 500, 800.0f / 1136, {1136, 710}},     // the smallest window the game opens
        {2560, 1080, 1.6875f, {1517.04f, 640}},     // ultra-wide: the height decides, the canvas is wider
        {1200, 400, 0.625f, {1920, 640}},
        {640, 1136, 640.0f / 1136, {1136, 2016.4f}},  // portrait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        Input::SetScreenSize(c.width, c.height);
        Step();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        const Rect area = Rt(canvasObject).canvasRect();
        EXPECT_NEAR(area.width, c.canvas.x, 0.01f);
        EXPECT_NEAR(area.height, c.canvas.y, 0.01f);
        EXPECT_GE(area.width, 1136 - 0.01f);
        EXPECT_GE(area.height, 640 - 0.01f);
        const Rect screen = Rt(canvasObject).screenRect();
        EXPECT_NEAR(screen.width, static_cast<float>(c.width), 0.01f);
        EXPECT_NEAR(screen.height, static_cast<float>(c.height), 0.01f);
    }
}

TEST_F(CanvasScaleTest, AtTheReferenceSizeOneUnitIsOnePixel) {
    GameObject* corner = CornerButton();
    Step();
    EXPECT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(Rt(canvasObject).screenRect(), Rect(0, 0, 1136, 640));
    EXPECT_EQ(Rt(corner).screenRect(), Rect(930, 12, 194, 112));
}

TEST_F(CanvasScaleTest, ACornerElementKeepsItsMarginsInReferenceUnitsOnAWideScreen) {
    GameObject* corner = CornerButton();
    Input::SetScreenSize(2560, 1080);
    Step();
    const float s = 1.6875f;
    const Rect r = Rt(corner).screenRect();
    EXPECT_NEAR(r.xMax(), 2560 - 12 * s, 0.01f);
    EXPECT_NEAR(r.y, 12 * s, 0.01f);
    EXPECT_NEAR(r.width, 194 * s, 0.01f);
    EXPECT_NEAR(r.height, 112 * s, 0.01f);
}

TEST_F(UiTest, ExpandScaleOfADegenerateScreenIsOne) {
    EXPECT_EQ(Canvas::ExpandScaleFor({0, 640}, {1136, 640}), 1.0f);
    EXPECT_EQ(Canvas::ExpandScaleFor({1136, 640}, {0, 0}), 1.0f);
}

}  // namespace
}  // namespace engine::testing
