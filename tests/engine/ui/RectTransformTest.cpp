/*
 * Checks how a UI element's anchors, pivot, offset and size delta become rectangles in canvas
 * units and in screen pixels. Most tests build elements under the fixture's canvas, set layout
 * values through Rt and compare the result with hand-worked numbers. At the reference size of 1136
 * x 640 the scale is 1 and the canvas centre is (568, 320), which is where most of the expected
 * numbers start. Setters on an element show up in the next read without a frame, while tests that
 * change the screen size call Step before they read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/Reflect.h"
#include "engine/ui/UiTestWorld.h"

namespace engine::testing {
namespace {

// Compares field by field with non-fatal checks, so one failure still reports the other three
// fields. The tolerance absorbs float rounding; cases that multiply by a canvas scale pass a wider
// one.
void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

struct ScreenCase {
    int width, height;
};

class RectTransformScreenTest : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

// With the default match of one half, the scale is the geometric mean of the width and height ratios.
TEST_P(RectTransformScreenTest, CanvasScalesToTheScreenAndAnchorsFollow) {
    const auto [w, h] = GetParam();
    Input::SetScreenSize(w, h);
    GameObject* panel = GameObject::CreateUI("Panel", canvasObject);
    // Anchors on opposite corners make the size delta relative to the parent, so -20 leaves a
    // margin of 10 canvas units on each side.
    Rt(panel).SetAnchors({0, 0}, {1, 1});
    Rt(panel).SetSizeDelta({-20, -20});
    GameObject* corner = GameObject::CreateUI("Corner", canvasObject);
    Rt(corner).SetAnchors({1, 1}, {1, 1});
    // With the pivot and both anchors at the top right, the offset of -10 is the gap to that
    // corner. The lower-left point is then 10 + 100 = 110 units from the right and 10 + 50 = 60
    // from the top.
    Rt(corner).SetPivot({1, 1});
    Rt(corner).SetAnchoredPosition({-10, -10});
    Rt(corner).SetSizeDelta({100, 50});
    Step();

    // For 800 x 600 the ratios are 0.704 and 0.9375, so s is about 0.8125 and the canvas measures
    // about 984.6 x 738.4 units. Canvas units times s give pixels, which is why the canvas still
    // covers the whole screen.
    const float s = std::sqrt(static_cast<float>(w) / 1136.0f * static_cast<float>(h) / 640.0f);
    EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
    ExpectRect(Rt(canvasObject).canvasRect(), {0, 0, w / s, h / s}, 0.05f);
    ExpectRect(Rt(canvasObject).screenRect(), {0, 0, float(w), float(h)}, 0.05f);
    ExpectRect(Rt(panel).screenRect(), {10 * s, 10 * s, w - 20 * s, h - 20 * s}, 0.05f);
    ExpectRect(Rt(corner).screenRect(), {w - 110 * s, h - 60 * s, 100 * s, 50 * s}, 0.05f);
    ExpectRect(Rt(corner).canvasRect(), {w / s - 110, h / s - 60, 100, 50}, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Screens, RectTransformScreenTest,
                         ::testing::Values(ScreenCase{1136, 640}, ScreenCase{1920, 1080}, ScreenCase{800, 600}),
                         [](const auto& info) {
                             // The generated name may hold only letters, digits and underscores,
                             // hence "1920x1080" with a plain x.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The screen is twice the reference width but exactly the reference height, so the ratios are 2
// and 1. Match 0 takes the width ratio, 1 the height ratio, and one half gives sqrt(2 * 1).
TEST_F(UiTest, MatchWidthOrHeightPicksTheRatioThatDecides) {
    EXPECT_NEAR(Canvas::ScaleFor({2272, 640}, {1136, 640}, 0), 2.0f, 1e-5f);
    EXPECT_NEAR(Canvas::ScaleFor({2272, 640}, {1136, 640}, 1), 1.0f, 1e-5f);
    EXPECT_NEAR(Canvas::ScaleFor({2272, 640}, {1136, 640}, 0.5f), std::sqrt(2.0f), 1e-5f);
}

TEST_F(UiTest, PivotIsThePointPlacedAtTheAnchor) {
    struct Case {
        Vector2 pivot;
        Rect expected;  // canvas units
    };
    // No anchors are set, so the box hangs from the canvas centre. Its lower-left corner is the
    // centre minus pivot times size: pivot (0, 1) gives 568 - 0 and 320 - 100.
    const Case cases[] = {
        {{0.5f, 0.5f}, {468, 270, 200, 100}},
        {{0, 0}, {568, 320, 200, 100}},
        {{1, 1}, {368, 220, 200, 100}},
        {{0, 1}, {568, 220, 200, 100}},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::CreateUI("Box", canvasObject);
        Rt(go).SetPivot(c.pivot);
        Rt(go).SetSizeDelta({200, 100});
        SCOPED_TRACE(::testing::Message() << "pivot " << c.pivot.x << "," << c.pivot.y);
        ExpectRect(Rt(go).canvasRect(), c.expected);
        // The local rect has its origin at the pivot, so its minimum is the negated pivot share of
        // the size, such as (-200, -100) for pivot (1, 1).
        EXPECT_EQ(Rt(go).rect().min(), -c.pivot * Vector2(200, 100));
    }
}

// Works through three levels with no Step between a change and the reads, so a resize has to reach
// grandchildren by the time they are queried.
TEST_F(UiTest, ResizingAParentRelaysItsDescendantsAtOnce) {
    GameObject* panel = GameObject::CreateUI("Panel", canvasObject);
    Rt(panel).SetSizeDelta({400, 200});
    GameObject* fill = GameObject::CreateUI("Fill", panel);
    Rt(fill).SetAnchors({0, 0}, {1, 1});
    Rt(fill).SetSizeDelta({-20, -20});
    GameObject* rightEdge = GameObject::CreateUI("Edge", fill);
    Rt(rightEdge).SetAnchors({1, 0}, {1, 1});
    Rt(rightEdge).SetPivot({1, 0.5f});
    Rt(rightEdge).SetSizeDelta({30, 0});

    // The panel is 400 x 200, so the fill is 380 x 180 and reaches 190 right of and 90 below the
    // centre. The edge strip sits inside that right side and takes the fill's full height.
    ExpectRect(Rt(rightEdge).canvasRect(), {568 + 190 - 30, 320 - 90, 30, 180});
    Rt(panel).SetSizeDelta({600, 300});
    ExpectRect(Rt(fill).canvasRect(), {268 + 10, 170 + 10, 580, 280});
    ExpectRect(Rt(rightEdge).canvasRect(), {568 + 290 - 30, 320 - 140, 30, 280});
}

TEST_F(UiTest, WritingTheLocalPositionMovesTheAnchoredPosition) {
    GameObject* go = GameObject::CreateUI("Box", canvasObject);
    Rt(go).SetAnchors({0, 0}, {0, 0});
    Rt(go).SetAnchoredPosition({50, 60});
    // The canvas origin is its centre, so the lower-left anchor sits at (-568, -320) locally.
    EXPECT_EQ(Rt(go).localPosition(), Vector3(-518, -260, 0));
    // The anchored position is derived back from the local one by subtracting the anchor: -500 +
    // 568 = 68 and -300 + 320 = 20.
    Rt(go).SetLocalPosition({-500, -300, 0});
    EXPECT_EQ(Rt(go).anchoredPosition(), Vector2(68, 20));
    Rt(canvasObject).SetSizeDelta({1000, 600});  // the anchor moves; the element keeps its offset from it
    EXPECT_EQ(Rt(go).anchoredPosition(), Vector2(68, 20));
    // On a 1000 x 600 canvas the lower-left anchor is at (-500, -300), and adding the kept offset
    // (68, 20) gives (-432, -280).
    EXPECT_EQ(Rt(go).localPosition(), Vector3(-432, -280, 0));
}

TEST_F(UiTest, ReparentingKeepsTheElementWhereItIsOnScreen) {
    GameObject* left = GameObject::CreateUI("Left", canvasObject);
    Rt(left).SetSizeDelta({200, 200});
    Rt(left).SetAnchoredPosition({-300, 0});
    GameObject* right = GameObject::CreateUI("Right", canvasObject);
    Rt(right).SetSizeDelta({200, 200});
    Rt(right).SetAnchoredPosition({300, 0});
    GameObject* item = GameObject::CreateUI("Item", left);
    Rt(item).SetSizeDelta({50, 50});
    const Rect before = Rt(item).screenRect();

    // With true, the offset is recomputed against the new parent. The item stays 300 left of the
    // canvas centre while its parent is 300 right of it, hence -600.
    item->SetParent(right, true);
    ExpectRect(Rt(item).screenRect(), before);
    EXPECT_EQ(Rt(item).anchoredPosition(), Vector2(-600, 0));

    item->SetParent(left, false);
    EXPECT_EQ(Rt(item).anchoredPosition(), Vector2(-600, 0)) << "without keeping the place the offset stays";
}

TEST_F(UiTest, RotatedAndScaledElementsHitTestInTheirOwnSpace) {
    GameObject* go = GameObject::CreateUI("Bar", canvasObject);
    Rt(go).SetSizeDelta({200, 20});
    // A quarter turn makes the bar upright, covering x 558 to 578 and y 220 to 420. The first
    // point lies 80 along its length; the second would hit only the unrotated bar.
    Rt(go).SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(Rt(go).ContainsScreenPoint({568, 400}));
    EXPECT_FALSE(Rt(go).ContainsScreenPoint({650, 320}));
    // A zero scale cannot be inverted to bring a point into local space, so even the element's own
    // centre has to miss.
    Rt(go).SetLocalScale({0, 0, 1});
    EXPECT_FALSE(Rt(go).ContainsScreenPoint({568, 320})) << "a collapsed element hits nothing";
}

TEST_F(UiTest, TheRectBlockOfContentSetsEveryField) {
    GameObject* go = GameObject::CreateUI("FromContent", canvasObject);
    const Json rect = Json::parse(R"({"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
        "anchoredPosition": [0, 12], "sizeDelta": [-40, 80], "rotation": [0, 0, 0], "scale": [2, 2, 1]})");
    ReadContext ctx{"test.json: FromContent: rect"};
    ReadFields(FieldsOf<RectTransform>(), &Rt(go), rect, ctx, "RectTransform");
    EXPECT_EQ(Rt(go).anchorMax(), Vector2(1, 0));
    EXPECT_EQ(Rt(go).localScale(), Vector3(2, 2, 1));
    // The anchors span the bottom edge, so the width is 1136 - 40 = 1096, while the height is the
    // plain 80. The local rect leaves out the scale; the canvas rect below doubles it around the
    // bottom-centre pivot at (568, 12).
    EXPECT_EQ(Rt(go).rect().size(), Vector2(1096, 80));
    ExpectRect(Rt(go).canvasRect(), {568 - 1096, 12, 2192, 160});

    ReadContext bad{"test.json: FromContent: rect"};
    // A key that is not a field, here "size", is an error rather than being skipped.
    EXPECT_THROW(ReadFields(FieldsOf<RectTransform>(), &Rt(go), Json::parse(R"({"size": [1, 2]})"), bad, "rect"),
                 ContentError);
}

TEST_F(UiTest, AStillInterfaceReportsNoChangeFromFrameToFrame) {
    GameObject* panel = GameObject::CreateUI("Panel", canvasObject);
    Rt(panel).SetAnchors({0, 0}, {1, 1});
    Step();
    const uint64_t stamp = Rt(panel).changeStamp();
    Step(3);
    EXPECT_EQ(Rt(panel).changeStamp(), stamp) << "renderers cache on the stamp";
    Input::SetScreenSize(1280, 720);
    Step();
    // The panel stretches with the canvas, so a new screen size alters its rectangle although
    // nobody touched the panel. Only equality of stamps matters here, not their values.
    EXPECT_NE(Rt(panel).changeStamp(), stamp);
}

TEST_F(UiTest, CreateUIMakesARectTransform) {
    GameObject* go = GameObject::CreateUI("Element", canvasObject);
    ASSERT_NE(dynamic_cast<RectTransform*>(&go->transform()), nullptr);
    // The transform is also found as a component, and both routes must lead to the same object.
    EXPECT_EQ(go->GetComponent<RectTransform>(), &go->transform());
    EXPECT_EQ(Rt(go).canvas(), canvas);
}

}  // namespace
}  // namespace engine::testing
