/*
 * Drives a vertical scroll view with injected pointer and wheel input and checks how far its
 * content travels. Input is injected first and a Step then lets the UI act on it, so a gesture is
 * a chain of such pairs. The fixture builds a fresh view for each test, in which a content
 * position of 0 shows the top of the list and 700 the bottom. Results are read from that position,
 * from the normalized position, which runs the other way from 1 to 0, or from a linked scrollbar.
 */
#include <gtest/gtest.h>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiTestWorld.h"

namespace engine::testing {
namespace {

// A 300 x 300 view at the screen centre over a 1000 px tall list whose top starts at the view's top.
class ScrollRectTest : public UiTest {
protected:
    ScrollRectTest() {
        GameObject* view = Box("View", {568, 320}, {300, 300});
        scroll = view->AddComponent<ScrollRect>();
        GameObject* list = GameObject::CreateUI("Content", view);
        list->AddComponent<Image>();
        content = &Rt(list);
        // Stretched across the view's top edge and hung from its own top, the content has an
        // anchored y equal to the distance scrolled: 0 at the top, 1000 - 300 = 700 at the bottom.
        // The zero width in the size delta keeps it as wide as the view.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        scroll->content = content;
        scroll->horizontal = false;
        // Clamping and no inertia make the end positions exact; tests of the spring or the glide
        // switch these settings themselves.
        scroll->movementType = ScrollRect::MovementType::Clamped;
        scroll->inertia = false;
        Step();
    }

    // Presses at the centre, crosses the drag threshold, then moves by `dy` more and releases.
    void Drag(float dy, int steps = 4) {
        Input::InjectPointerDown(0, {568, 320});
        Step();
        // These 15 px only start the drag and don't move the content: Drag(100) lets go at y 435,
        // yet the content ends at 100, not 115.
        Input::InjectPointerMove(0, {568, 335});
        Step();
        for (int i = 1; i <= steps; ++i) {
            Input::InjectPointerMove(0, {568, 335 + dy * static_cast<float>(i) / static_cast<float>(steps)});
            Step();
        }
        // Releases where the last move ended, so letting go adds no travel.
        Input::InjectPointerUp(0, {568, 335 + dy});
        Step();
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentWithThePointer) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "the top of the list shows first";
    Drag(100);
    EXPECT_NEAR(content->anchoredPosition().y, 100, 1e-3f);
    EXPECT_EQ(content->anchoredPosition().x, 0) << "horizontal scrolling is off";
    // 100 of the 700 px of travel are used, which leaves about 0.857.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 100.0f / 700.0f, 1e-4f);
}

TEST_F(ScrollRectTest, ClampedMovementStopsAtBothEnds) {
    // Far more than the 700 px of travel, so only the clamp can decide where the content ends,
    // here and on the way back.
    Drag(5000);
    EXPECT_NEAR(content->anchoredPosition().y, 700, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    Drag(-5000);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
}

TEST_F(ScrollRectTest, ElasticContentPulledPastTheEdgeSpringsBack) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    // Spelled out instead of calling Drag, because the stretched position has to be read while the
    // pointer is still down. The 100 px pull runs from 305 to 205.
    Input::InjectPointerDown(0, {568, 320});
    Step();
    Input::InjectPointerMove(0, {568, 305});
    Step();
    Input::InjectPointerMove(0, {568, 205});
    Step();
    const float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0) << "pulled down past the top";
    EXPECT_GT(pulled, -100) << "but it resists";
    Input::InjectPointerUp(0, {568, 205});
    Step(60);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

TEST_F(ScrollRectTest, AFlickGlidesOnAndStopsInsideTheBounds) {
    scroll->inertia = true;
    // Two steps of 60 px, so the content is still moving fast at the release.
    Drag(120, 2);
    const float released = content->anchoredPosition().y;
    Step(2);
    EXPECT_GT(content->anchoredPosition().y, released) << "it keeps moving after the release";
    Step(600);
    // Compared exactly: the glide must come to a full stop, not just become very slow.
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
    EXPECT_LE(content->anchoredPosition().y, 700.0f);
}

TEST_F(ScrollRectTest, AButtonInTheListDoesNotClickWhenTheListIsDragged) {
    int clicks = 0;
    GameObject* item = GameObject::CreateUI("Item", content->gameObject());
    item->AddComponent<Image>();
    item->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    Rt(item).SetAnchors({0, 1}, {1, 1});
    Rt(item).SetPivot({0.5f, 1});
    Rt(item).SetSizeDelta({0, 200});
    // The item covers y 270 to 470 at first and 320 to 520 after the drag, so both the press at
    // 320 and the release at 385 land on the button. Only the drag in between keeps it from
    // clicking.
    Drag(50);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->anchoredPosition().y, 50, 1e-3f);
    Click({568, 400});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, TheScrollBarFollowsTheContentAndMovesIt) {
    GameObject* barObject = Box("Bar", {730, 320}, {20, 300});
    Scrollbar* bar = barObject->AddComponent<Scrollbar>();
    bar->direction = Scrollbar::Direction::BottomToTop;
    GameObject* handle = GameObject::CreateUI("Handle", barObject);
    // With no size of its own, the handle takes its height from the bar: 0.3 of 300 px is 90.
    Rt(handle).SetSizeDelta({0, 0});
    bar->handleRect = &Rt(handle);
    scroll->verticalScrollbar = bar;
    Step();
    // The share of the list that is visible, 300 / 1000.
    EXPECT_NEAR(bar->size(), 0.3f, 1e-4f);
    EXPECT_NEAR(bar->value(), 1.0f, 1e-4f);
    EXPECT_NEAR(Rt(handle).canvasRect().height, 90, 1e-3f);

    bar->SetValue(0.5f);
    // Half of 700. There is no Step before this check, so the bar has to move the content at once.
    EXPECT_NEAR(content->anchoredPosition().y, 350, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0);
    Step();
    EXPECT_NEAR(bar->value(), 0.0f, 1e-4f);
    // At value 0 the handle rests on the bar's lower end, 150 px below its centre.
    EXPECT_NEAR(Rt(handle).canvasRect().y, 320 - 150, 1e-3f);
}

// The wheel scrolls the view under the pointer, a notch at a time, and never past the list's ends.
TEST_F(ScrollRectTest, TheWheelOverTheViewScrollsItAndStopsAtTheEnds) {
    struct Case {
        const char* what;
        float startY;   // content position before the turn
        float notches;  // > 0 up
        float endY;
    };
    // One notch is worth 60 px and a negative turn raises the content. The last two rows would
    // reach -180 and 1200 without the clamp.
    const Case cases[] = {
        {"two notches down show what lies below", 0, -2, 2 * 60},
        {"a notch up from there goes back one", 120, 1, 60},
        {"up at the top stays at the top", 0, 3, 0},
        {"far down stops at the bottom", 600, -10, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        content->SetAnchoredPosition({0, c.startY});
        Input::InjectPointerMove(0, {568, 320});
        Input::InjectScroll({0, c.notches});
        Step();
        EXPECT_NEAR(content->anchoredPosition().y, c.endY, 1e-3f);
        Step();
        EXPECT_NEAR(content->anchoredPosition().y, c.endY, 1e-3f) << "a turn moves the list once";
    }
}

TEST_F(ScrollRectTest, TheWheelLeavesAViewAloneWhenThePointerIsElsewhereOrSomethingCoversIt) {
    Input::InjectPointerMove(0, {100, 100});
    Input::InjectScroll({0, -2});
    Step();
    EXPECT_EQ(content->anchoredPosition().y, 0) << "the pointer is beside the view";

    // Covers y 280 to 360 of a view that spans 170 to 470, which leaves 440 as a free spot for the
    // last check.
    GameObject* cover = Box("Cover", {568, 320}, {80, 80});
    cover->GetComponent<Image>()->raycastTarget = true;
    Input::InjectPointerMove(0, {568, 320});
    Input::InjectScroll({0, -2});
    Step();
    EXPECT_EQ(content->anchoredPosition().y, 0) << "a panel over the view takes the pointer";

    Input::InjectPointerMove(0, {568, 440});
    Input::InjectScroll({0, -2});
    Step();
    // Exactly two notches, so the turns made earlier were dropped and not saved up.
    EXPECT_NEAR(content->anchoredPosition().y, 120, 1e-3f) << "the uncovered part of the view scrolls";
}

}  // namespace
}  // namespace engine::testing
