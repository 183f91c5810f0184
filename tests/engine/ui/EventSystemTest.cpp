/*
 * Drives the event system with injected pointer input and checks which object is hit, which
 * handlers run and in what order. Input is queued with the Input::Inject calls and takes effect in
 * the next Step, so a test that needs two separate frames has to step between injections. Results
 * are read from click counters, from direct raycasts, or from one log that the PointerLog and
 * DragLog components share, which keeps the order of events across objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestWorld.h"

namespace engine::testing {
namespace {

// Writes every pointer event it gets into a shared log, as "name:event".
class PointerLog : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    // Borrowed, not owned. It has to be set before the first event arrives, because Write uses it
    // unchecked; Logged does this right after adding the component.
    std::vector<std::string>* log = nullptr;
    void Write(const char* what) { log->push_back(gameObject()->name() + ":" + what); }
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }
    void OnPointerEnter(PointerEventData&) override { Write("enter"); }
    void OnPointerExit(PointerEventData&) override { Write("exit"); }
};

// Adds the drag handlers in a separate type, so objects with a plain PointerLog do not become drag
// targets.
class DragLog : public PointerLog, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { Write("begindrag"); }
    void OnDrag(PointerEventData&) override { Write("drag"); }
    void OnEndDrag(PointerEventData&) override { Write("enddrag"); }
};

class EventSystemTest : public UiTest {
protected:
    // Pass DragLog as L to record drags as well. Every listener made here writes to the fixture's
    // one log, so entries from several objects appear in the order they happened.
    template <class L = PointerLog>
    L* Logged(GameObject* go) {
        auto* l = go->AddComponent<L>();
        l->log = &log;
        return l;
    }
    std::vector<std::string> log;
};

TEST_F(EventSystemTest, TheLaterOfOverlappingImagesIsHit) {
    GameObject* back = Box("Back", {500, 300}, {200, 200});
    GameObject* front = Box("Front", {600, 300}, {200, 200});
    EventSystem& events = *EventSystem::current();
    // Boxes are placed by their centre: Back covers x 400 to 600 and Front 500 to 700, so 550 lies
    // in both, 420 only in Back and 650 only in Front.
    EXPECT_EQ(events.Raycast({550, 300}), front);
    EXPECT_EQ(events.Raycast({420, 300}), back);
    EXPECT_EQ(events.Raycast({1000, 300}), nullptr);

    front->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(events.Raycast({550, 300}), back) << "a graphic that is no raycast target is passed through";
    front->GetComponent<Image>()->raycastTarget = true;

    back->transform().SetAsLastSibling();
    EXPECT_EQ(events.Raycast({550, 300}), back) << "drawing order follows the sibling order";

    front->SetActive(false);
    EXPECT_EQ(events.Raycast({650, 300}), nullptr);
}

TEST_F(EventSystemTest, TheCanvasWithTheHigherSortingOrderIsOnTop) {
    struct Case {
        int firstOrder, secondOrder;
        const char* expected;
    };
    // Equal orders fall back to creation order, so Second wins at 0 and 0. The last pair shows
    // that negative orders compare by value: -1 is above -2.
    const Case cases[] = {{0, 0, "Second"}, {5, 0, "First"}, {0, 5, "Second"}, {-1, -2, "First"}};
    for (const Case& c : cases) {
        GameObject* first = GameObject::CreateUI("FirstCanvas");
        first->AddComponent<Canvas>()->sortingOrder = c.firstOrder;
        Box("First", {568, 320}, {100, 100}, first);
        GameObject* second = GameObject::CreateUI("SecondCanvas");
        second->AddComponent<Canvas>()->sortingOrder = c.secondOrder;
        Box("Second", {568, 320}, {100, 100}, second);

        GameObject* hit = EventSystem::current()->Raycast({568, 320});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), c.expected) << c.firstOrder << " vs " << c.secondOrder;
        // Both canvases have to be gone before the next round, or their boxes at the same spot
        // could take its hit.
        DestroyImmediate(first);
        DestroyImmediate(second);
    }
}

TEST_F(EventSystemTest, ANestedCanvasWithItsOwnSortingDrawsAboveItsParentsLaterChildren) {
    GameObject* popup = GameObject::CreateUI("Popup", canvasObject);
    Canvas* nested = popup->AddComponent<Canvas>();
    Box("PopupImage", {568, 320}, {100, 100}, popup);
    Box("Later", {568, 320}, {100, 100});
    // Without overrideSorting the nested canvas keeps its place among its siblings, so the box
    // created after it is on top.
    EXPECT_EQ(EventSystem::current()->Raycast({568, 320})->name(), "Later");
    nested->overrideSorting = true;
    nested->sortingOrder = 1;
    EXPECT_EQ(EventSystem::current()->Raycast({568, 320})->name(), "PopupImage");
}

TEST_F(EventSystemTest, AGroupThatDoesNotBlockRaycastsLetsClicksThrough) {
    int below = 0, above = 0;
    CountingButton("Below", {568, 320}, {200, 100}, below);
    GameObject* overlay = Box("Overlay", {568, 320}, {400, 400});
    CountingButton("Above", {568, 320}, {100, 50}, above, overlay);
    // At 568 the pointer is over Above, which spans x 518 to 618. At 650 it is over Overlay and
    // Below but outside Above, so that click tests the overlay image alone.
    auto* group = overlay->AddComponent<CanvasGroup>();

    Click({568, 320});
    EXPECT_EQ(above, 1);
    Click({650, 320});
    EXPECT_EQ(below, 0) << "the overlay image catches the click";

    group->blocksRaycasts = false;
    Click({568, 320});
    Click({650, 320});
    EXPECT_EQ(above, 1);
    // Both clicks now fall through. The setting on Overlay also covers its child Above, whose
    // count stays at 1 although the first click is right on it.
    EXPECT_EQ(below, 2);
}

TEST_F(EventSystemTest, AGroupThatIsNotInteractableStopsItsButtonsButStillCatchesThePointer) {
    int below = 0, inside = 0;
    CountingButton("Below", {568, 320}, {300, 300}, below);
    GameObject* panel = Box("Panel", {568, 320}, {200, 200});
    Button* button = CountingButton("Inside", {568, 320}, {100, 100}, inside, panel);
    auto* group = panel->AddComponent<CanvasGroup>();
    group->interactable = false;
    Click({568, 320});
    // Two separate facts: the inner button ignores the click, and the click does not travel on to
    // Below, because interactable has no effect on what the raycast hits.
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(below, 0);
    EXPECT_FALSE(button->IsInteractable());

    // This group sits on the button itself, below the panel's group, and cuts off the panel's
    // false.
    button->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_TRUE(button->IsInteractable()) << "a group that ignores its parents starts afresh";
    Click({568, 320});
    EXPECT_EQ(inside, 1);
}

TEST_F(EventSystemTest, APointerHeldOverAButtonClicksOnceOnRelease) {
    int clicks = 0;
    GameObject* go = CountingButton("Play", {300, 200}, {160, 60}, clicks)->gameObject();
    Logged(go);
    Input::InjectPointerDown(0, {300, 200});
    Step();
    // The long hold has to add neither clicks nor log entries; the full log is compared at the
    // end.
    Step(30);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(go->GetComponent<Button>()->currentSelectionState(), Selectable::SelectionState::Pressed);
    // The release is a few pixels off the press but still inside the button, so it counts as a
    // click.
    Input::InjectPointerUp(0, {302, 201});
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Play:enter", "Play:down", "Play:up", "Play:click"}));
}

TEST_F(EventSystemTest, APressThatSlidesOffTheButtonExitsAndDoesNotClick) {
    int clicks = 0;
    GameObject* go = CountingButton("Nitro", {300, 200}, {160, 60}, clicks)->gameObject();
    Logged(go);
    Input::InjectPointerDown(0, {300, 200});
    Step();
    // This move stays inside the button, which spans x 220 to 380 and y 170 to 230, and so leaves
    // no entry in the log.
    Input::InjectPointerMove(0, {330, 210});
    Step();
    Input::InjectPointerMove(0, {600, 400});
    Step();
    // Checked before the release, to show that the exit comes from the move itself. The up event
    // still goes to the pressed button afterwards, though the pointer has left it.
    EXPECT_EQ(log.back(), "Nitro:exit");
    Input::InjectPointerUp(0, {600, 400});
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Nitro:enter", "Nitro:down", "Nitro:exit", "Nitro:up"}));
}

TEST_F(EventSystemTest, ADownAndUpWithinOneFrameStillClicks) {
    int clicks = 0;
    CountingButton("Quick", {300, 200}, {100, 100}, clicks);
    // Both events wait in the queue for the same Step. Looking only at the pointer's state at the
    // end of the frame would miss the press.
    Input::InjectPointerDown(0, {300, 200});
    Input::InjectPointerUp(0, {300, 200});
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandler) {
    int clicks = 0;
    GameObject* button = CountingButton("Buy", {568, 320}, {200, 80}, clicks)->gameObject();
    GameObject* label = GameObject::CreateUI("Label", button);
    // Anchors at the parent's corners and a zero size delta stretch the label over the whole
    // button, so it covers the point that is clicked.
    Rt(label).SetAnchors({0, 0}, {1, 1});
    Rt(label).SetSizeDelta({0, 0});
    label->AddComponent<Text>()->SetText("Buy");
    // The test means something only if the label, which has no click handler, is what the pointer
    // hits; otherwise the button would get the click directly.
    ASSERT_EQ(EventSystem::current()->Raycast({568, 320}), label);
    Click({568, 320});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, MovingOntoAChildDoesNotExitTheParent) {
    GameObject* parent = Box("Parent", {568, 320}, {400, 400});
    GameObject* child = Box("Child", {568, 320}, {100, 100}, parent);
    Logged(parent);
    Logged(child);
    // Parent spans x 368 to 768 and Child 518 to 618, so the path is parent only, child, parent
    // only, then off both. The parent's enter and exit must each appear once, as the pointer
    // counts as inside it while over the child.
    Input::InjectPointerMove(0, {450, 320});
    Step();
    Input::InjectPointerMove(0, {568, 320});
    Step();
    Input::InjectPointerMove(0, {450, 320});
    Step();
    Input::InjectPointerMove(0, {1000, 320});
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Parent:enter", "Child:enter", "Child:exit", "Parent:exit"}));
}

TEST_F(EventSystemTest, TwoFingersPressTwoButtonsAtOnce) {
    int left = 0, right = 0;
    Button* a = CountingButton("Left", {200, 200}, {100, 100}, left);
    Button* b = CountingButton("Right", {900, 200}, {100, 100}, right);
    // Press state is kept per pointer id. Lifting finger 2 must click Right and leave the press of
    // finger 1 untouched.
    Input::InjectPointerDown(1, {200, 200});
    Input::InjectPointerDown(2, {900, 200});
    Step(5);
    EXPECT_TRUE(a->isPointerDown());
    EXPECT_TRUE(b->isPointerDown());
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(1));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(2));
    Input::InjectPointerUp(2, {900, 200});
    Step();
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(a->isPointerDown());
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(2)) << "a lifted finger is over nothing";
    Input::InjectPointerUp(1, {200, 200});
    Step();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
}

TEST_F(EventSystemTest, AReleaseOverAnotherButtonClicksNeither) {
    int first = 0, second = 0;
    CountingButton("First", {200, 200}, {100, 100}, first);
    CountingButton("Second", {400, 200}, {100, 100}, second);
    Input::InjectPointerDown(0, {200, 200});
    Step();
    // A click needs press and release on the same button, so First loses it by the release and
    // Second never had the press.
    Input::InjectPointerUp(0, {400, 200});
    Step();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
}

TEST_F(EventSystemTest, AMaskClipsWhatLiesOutsideIt) {
    int clicks = 0;
    GameObject* window = Box("Window", {568, 320}, {200, 200});
    window->AddComponent<RectMask2D>();
    CountingButton("Partly", {668, 320}, {200, 100}, clicks, window);
    // The mask ends at x 668 while the button runs from 568 to 768. The point at 700 is inside the
    // button but clipped; 640 is inside both.
    Click({700, 320});
    EXPECT_EQ(clicks, 0) << "outside the mask";
    Click({640, 320});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndEndsOnRelease) {
    GameObject* handle = Box("Handle", {568, 320}, {300, 300});
    Logged<DragLog>(handle);
    Input::InjectPointerDown(0, {568, 320});
    Step();
    Input::InjectPointerMove(0, {574, 320});
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Handle:enter", "Handle:down"})) << "6 px is no drag yet";
    // This move is again 6 px from the last one but 12 px from the press, so the drag starts on
    // the distance from where the pointer went down. The same step delivers begindrag and the
    // first drag; the move to 590 gives the second.
    Input::InjectPointerMove(0, {580, 320});
    Step();
    Input::InjectPointerMove(0, {590, 320});
    Step();
    Input::InjectPointerUp(0, {590, 320});
    Step();
    // A drag does not cancel the click here, since the release is still over the handle, and
    // enddrag comes after both up and click.
    EXPECT_EQ(log, (std::vector<std::string>{"Handle:enter", "Handle:down", "Handle:begindrag", "Handle:drag",
                                             "Handle:drag", "Handle:up", "Handle:click", "Handle:enddrag"}));
}

TEST_F(EventSystemTest, ClicksFocusSelectablesAndClickingNothingClearsTheSelection) {
    int clicks = 0;
    Button* b = CountingButton("Select", {200, 200}, {100, 100}, clicks);
    EventSystem& events = *EventSystem::current();
    Click({200, 200});
    EXPECT_EQ(events.currentSelectedGameObject(), b->gameObject());
    // No graphic lies at this point, so the click clears the selection instead of moving it.
    Click({800, 500});
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, DestroyingThePressedButtonMidPressIsHarmless) {
    int clicks = 0;
    Button* b = CountingButton("Doomed", {200, 200}, {100, 100}, clicks);
    Input::InjectPointerDown(0, {200, 200});
    Step();
    // The step after this runs with the pointer still down on an object that is going away. The
    // later release must neither click it nor leave the pointer counted as over it.
    Destroy(b->gameObject());
    Step();
    Input::InjectPointerUp(0, {200, 200});
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(0));
}

}  // namespace
}  // namespace engine::testing
