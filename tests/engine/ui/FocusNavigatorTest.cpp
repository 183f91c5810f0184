/*
 * Drives the keyboard, pad and mouse through the input system and checks which control the focus
 * navigator picks, shows and presses. The fixture lays out eight buttons whose click counts reveal
 * any unwanted press, and the tests inject input, step frames and read the focus back by object
 * name. Two states matter throughout: which control has the focus, and whether the highlight is
 * shown, because the first key while it is hidden only brings it up. Popups, scopes and text
 * fields then decide which controls the keys may reach. A second fixture covers focus inside a
 * scroll view.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestWorld.h"

namespace engine::testing {
namespace {

// A page of buttons built in code, on a 1136 x 640 screen (canvas units are pixels):
//
//     A (200, 500)      B (568, 500)      C (936, 500)
//     D (200, 320)      E (568, 320)      F (936, 320)
//     G (200, 140)                        H (900, 140)
//
// every button 120 x 60, counting its clicks.
class FocusNavigatorTest : public UiTest {
protected:
    FocusNavigatorTest() {
        page = GameObject::CreateUI("Page", canvasObject);
        // Stretched over the whole canvas with no size difference, so positions inside the page
        // are also screen pixels.
        Rt(page).SetAnchors({0, 0}, {1, 1});
        Rt(page).SetSizeDelta({0, 0});
        const struct {
            const char* name;
            Vector2 at;
        } layout[] = {{"A", {200, 500}}, {"B", {568, 500}}, {"C", {936, 500}}, {"D", {200, 320}},
                      {"E", {568, 320}}, {"F", {936, 320}}, {"G", {200, 140}}, {"H", {900, 140}}};
        for (const auto& b : layout) {
            // The entry must exist before the button takes a reference to its counter. A std::map
            // keeps references valid while more entries are added; a container that moves its
            // elements would leave the earlier buttons counting into freed memory.
            clicks[b.name] = 0;
            buttons[b.name] = CountingButton(b.name, b.at, {120, 60}, clicks[b.name], page);
        }
        Step();
        nav = FocusNavigator::Find();
    }

    // Takes two frames, one with the key down and one with it up. Without the release the key
    // would stay held: an arrow would start repeating, and a second Press of the same key would
    // not count as a new one.
    void Press(KeyCode key) {
        Input::InjectKey(key, true);
        Step();
        Input::InjectKey(key, false);
        Step();
    }

    std::string FocusedName() const {
        Selectable* s = nav->focused();
        return s ? s->gameObject()->name() : std::string("(none)");
    }

    // A popup over the page: a full-screen mask that takes the pointer and one button.
    GameObject* Popup(const std::string& buttonName, int& buttonClicks) {
        GameObject* popup = GameObject::CreateUI("Popup", canvasObject);
        Rt(popup).SetAnchors({0, 0}, {1, 1});
        Rt(popup).SetSizeDelta({0, 0});
        // Covers the full screen and comes after the page among the canvas's children, so it lies
        // over every button there. The popup's own button is added after it and stays within
        // reach.
        GameObject* mask = Box("Mask", {568, 320}, {1136, 640}, popup);
        mask->GetComponent<Image>()->color = Color(0, 0, 0, 0.5f);
        CountingButton(buttonName, {568, 200}, {200, 70}, buttonClicks, popup);
        return popup;
    }

    GameObject* page = nullptr;
    std::map<std::string, int> clicks;
    // Keyed by the layout letter, which stays the same when a test renames the object, while
    // FocusedName returns the object's current name.
    std::map<std::string, Button*> buttons;
    FocusNavigator* nav = nullptr;
};

TEST_F(FocusNavigatorTest, TheNavigatorComesWithTheInterface) {
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->focused(), nullptr);
    EXPECT_FALSE(nav->highlightVisible());
    EXPECT_EQ(nav->Ring().size(), 8u);
}

TEST_F(FocusNavigatorTest, ArrowsMoveToTheNearestControlInTheirDirection) {
    struct Case {
        const char* from;
        KeyCode key;
        const char* to;
    };
    // From E, centred at x 568, H is 332 across and G is 368, so Down picks H. From G, Right picks
    // H, 700 away but level with it, over E, which is closer but 180 higher. H and F are not
    // exactly aligned, but their widths overlap, and that is enough to go up and down between
    // them.
    const Case cases[] = {
        {"E", KeyCode::UpArrow, "B"},    {"E", KeyCode::LeftArrow, "D"},  {"E", KeyCode::RightArrow, "F"},
        {"E", KeyCode::DownArrow, "H"},  // nothing right below: the nearer of the two across
        {"A", KeyCode::RightArrow, "B"}, {"A", KeyCode::DownArrow, "D"},  {"A", KeyCode::LeftArrow, "A"},
        {"A", KeyCode::UpArrow, "A"},                                      // nothing there: the focus stays
        {"D", KeyCode::DownArrow, "G"},  {"G", KeyCode::RightArrow, "H"},  // the one in line beats a nearer one off it
        {"H", KeyCode::UpArrow, "F"},    {"H", KeyCode::LeftArrow, "G"},  {"C", KeyCode::LeftArrow, "B"},
        {"F", KeyCode::DownArrow, "H"},  {"B", KeyCode::DownArrow, "E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + std::string(EnumToName(c.key)));
        // Focusing from code also shows the highlight, so the key that follows moves at once
        // instead of only revealing the focus.
        nav->Focus(buttons[c.from]);
        Press(c.key);
        EXPECT_EQ(FocusedName(), c.to);
        EXPECT_TRUE(nav->highlightVisible());
    }
    for (const auto& [name, n] : clicks) EXPECT_EQ(n, 0) << name << ": moving presses nothing";
}

TEST_F(FocusNavigatorTest, TheNeighbourSearchWorksOnRectangles) {
    // The search returns an index into the list, or -1 when nothing lies that way, and the
    // starting rectangle may be in the list itself.
    const std::vector<Rect> rects{{0, 0, 100, 50}, {200, 0, 100, 50}, {120, 300, 50, 50}, {400, 60, 100, 50}};
    EXPECT_EQ(FocusNavigator::FindNeighbour(rects[0], rects, FocusNavigator::Direction::Right), 1);
    // Rect 3 begins only 10 above rect 0 but 300 to its side; rect 2 is 250 above and just 20 to
    // the side, and it wins.
    EXPECT_EQ(FocusNavigator::FindNeighbour(rects[0], rects, FocusNavigator::Direction::Up), 2);
    EXPECT_EQ(FocusNavigator::FindNeighbour(rects[0], rects, FocusNavigator::Direction::Left), -1);
    EXPECT_EQ(FocusNavigator::FindNeighbour(rects[1], rects, FocusNavigator::Direction::Right), 3);
    // Rects 0 and 1 are both lower and neither lies straight below; rect 1 is the closer one, 100
    // to the side against 300.
    EXPECT_EQ(FocusNavigator::FindNeighbour(rects[3], rects, FocusNavigator::Direction::Down), 1);
    EXPECT_EQ(FocusNavigator::FindNeighbour(rects[2], rects, FocusNavigator::Direction::Up), -1);
}

TEST_F(FocusNavigatorTest, TheFirstKeyShowsTheFocusWithoutActingThenEnterPressesOnce) {
    Press(KeyCode::Return);
    EXPECT_TRUE(nav->highlightVisible());
    EXPECT_EQ(FocusedName(), "A") << "no conventional default: the top-left control";
    EXPECT_EQ(clicks["A"], 0) << "the first key only shows the focus";
    ASSERT_NE(nav->highlightObject(), nullptr);
    EXPECT_TRUE(nav->highlightObject()->activeInHierarchy());

    Press(KeyCode::Return);
    EXPECT_EQ(clicks["A"], 1);
    Press(KeyCode::Space);
    EXPECT_EQ(clicks["A"], 2);
    Press(KeyCode::KeypadEnter);
    EXPECT_EQ(clicks["A"], 3);
    for (const auto& [name, n] : clicks) EXPECT_EQ(n, name == "A" ? 3 : 0) << name;
}

TEST_F(FocusNavigatorTest, TheFirstKeyPicksTheConventionalDefaultOrTheScreensOwn) {
    // The name alone makes F the default, ahead of A, which would be chosen as the top-left
    // control.
    buttons["F"]->gameObject()->SetName("Button_Play");
    Press(KeyCode::DownArrow);
    EXPECT_EQ(FocusedName(), "Button_Play") << "the first press does not move yet";
    // Hiding makes the next key a first key again, so the choice is made anew.
    nav->Hide();

    // A control named by the scope beats both the conventional name and the control that had the
    // focus before.
    FocusScope::On(page)->firstSelected = buttons["G"];
    Press(KeyCode::DownArrow);
    EXPECT_EQ(FocusedName(), "G");
}

TEST_F(FocusNavigatorTest, EnterSwitchesAToggleAndFocusesATextField) {
    GameObject* toggleObject = Box("Sound", {568, 140}, {80, 40}, page);
    auto* toggle = toggleObject->AddComponent<Toggle>();
    int changes = 0;
    toggle->onValueChanged.AddListener([&changes](bool) { ++changes; });
    GameObject* fieldObject = Box("Name", {568, 600}, {300, 40}, page);
    auto* field = fieldObject->AddComponent<InputField>();
    // The field shows its text through this component, which has to be set before typing starts.
    field->textComponent = GameObject::CreateUI("Text", fieldObject)->AddComponent<Text>();
    Step();

    nav->Focus(toggle);
    Press(KeyCode::Return);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes, 1);

    nav->Focus(field);
    Press(KeyCode::Return);
    ASSERT_TRUE(field->isFocused()) << "Enter starts the text entry, as a click does";
    // The typed text goes to the field being edited, so it only arrives because Enter has started
    // the entry.
    Input::InjectText("Ann");
    Step();
    Press(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "An") << "Backspace edits the text";
    Press(KeyCode::DownArrow);
    EXPECT_EQ(nav->focused(), field) << "arrows belong to the field while it takes text";
    // While the field takes text, Enter ends the entry and keeps what was typed; it does not start
    // the entry over again.
    Press(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "An");
}

TEST_F(FocusNavigatorTest, EscPressesTheConventionalBackButton) {
    buttons["C"]->gameObject()->SetName("Button_Close");
    // A counter of its own beside the fixture's, raised by each press of C by whichever key.
    int back = 0;
    buttons["C"]->onClick.AddListener([&back] { ++back; });
    EXPECT_EQ(nav->BackButton(), buttons["C"]);
    Press(KeyCode::Escape);
    EXPECT_EQ(back, 1) << "Esc acts at once, the focus hidden or not";
    Press(KeyCode::GamepadB);
    EXPECT_EQ(back, 2);
    Press(KeyCode::Backspace);
    EXPECT_EQ(back, 3);

    // "Button_Back" comes before "Button_Close" in the convention.
    buttons["G"]->gameObject()->SetName("Button_Back");
    EXPECT_EQ(nav->BackButton(), buttons["G"]);
    // A screen names its own.
    FocusScope::SetBackButton(page, buttons["E"]);
    EXPECT_EQ(nav->BackButton(), buttons["E"]);
    Press(KeyCode::Escape);
    EXPECT_EQ(clicks["E"], 1);
    EXPECT_EQ(back, 3);
}

TEST_F(FocusNavigatorTest, BackspaceDoesNotGoBackWhileATextFieldIsEdited) {
    buttons["C"]->gameObject()->SetName("Button_Back");
    GameObject* fieldObject = Box("Name", {568, 600}, {300, 40}, page);
    auto* field = fieldObject->AddComponent<InputField>();
    field->textComponent = GameObject::CreateUI("Text", fieldObject)->AddComponent<Text>();
    Step();
    Click({568, 600});
    ASSERT_TRUE(field->isFocused());
    Input::InjectText("Bo");
    Step();
    // The same key has two meanings: during the edit it deletes a letter, "Bo" to "B", and does
    // not press Button_Back.
    Press(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "B");
    EXPECT_EQ(clicks["C"], 0);
    // One Esc does one thing. It leaves the field and is used up by that, so the back button stays
    // unpressed until the next key.
    Press(KeyCode::Escape);
    EXPECT_FALSE(field->isFocused()) << "Esc ends the edit first";
    EXPECT_EQ(clicks["C"], 0);
    Press(KeyCode::Backspace);
    EXPECT_EQ(clicks["C"], 1) << "with the edit over, Backspace goes back";
}

TEST_F(FocusNavigatorTest, APopupOverThePageTrapsTheFocus) {
    // Gives the navigator a control to come back to once the popup has closed.
    nav->Focus(buttons["E"]);
    Step();
    int ok = 0;
    GameObject* popup = Popup("Button_OK", ok);
    Step();
    const std::vector<Selectable*> ring = nav->Ring();
    ASSERT_EQ(ring.size(), 1u) << "the page under the popup's mask is out of reach";
    EXPECT_EQ(ring[0]->gameObject()->name(), "Button_OK");
    EXPECT_EQ(FocusedName(), "Button_OK") << "the focus went to the popup at once";

    // With a single control in reach, the arrows find no neighbour and Tab comes round to the same
    // button.
    for (KeyCode k : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Tab})
        Press(k);
    EXPECT_EQ(FocusedName(), "Button_OK");
    Press(KeyCode::Escape);
    EXPECT_EQ(ok, 1) << "Esc presses the popup's OK";
    for (const auto& [name, n] : clicks) EXPECT_EQ(n, 0) << name;

    // Pressing OK only counts here, so the popup is closed by hand. The highlight is still shown,
    // which is why one Enter is enough to press E afterwards.
    popup->SetActive(false);
    Step();
    EXPECT_EQ(FocusedName(), "E") << "the popup gone, the focus is back where the player left it";
    Press(KeyCode::Return);
    EXPECT_EQ(clicks["E"], 1);
}

TEST_F(FocusNavigatorTest, TheControlUsedLastWinsWhenItComesInLate) {
    nav->Focus(buttons["B"]);
    // Moving by key leaves B and then E as the controls used last, and the steps below depend on
    // that order.
    Press(KeyCode::DownArrow);
    ASSERT_EQ(FocusedName(), "E");
    int ok = 0;
    GameObject* popup = Popup("Button_OK", ok);
    Step();
    ASSERT_EQ(FocusedName(), "Button_OK");
    // The popup closes while the page comes back in parts (a group fading in after another).
    popup->SetActive(false);
    buttons["E"]->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(FocusedName(), "B") << "the one used before E, while E is not there";
    buttons["E"]->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(FocusedName(), "E");
    Press(KeyCode::Return);
    EXPECT_EQ(clicks["E"], 1);
    EXPECT_EQ(clicks["B"], 0);
}

TEST_F(FocusNavigatorTest, AMouseMoveHidesTheFocusAndTheMouseWorksAsBefore) {
    Press(KeyCode::DownArrow);
    ASSERT_TRUE(nav->highlightVisible());
    Input::InjectPointerMove(0, {20, 20});
    Step();
    EXPECT_FALSE(nav->highlightVisible());
    // The highlight object is kept and only switched off, so it can be checked while hidden.
    ASSERT_NE(nav->highlightObject(), nullptr);
    EXPECT_FALSE(nav->highlightObject()->activeInHierarchy());

    Click({936, 320});
    EXPECT_EQ(clicks["F"], 1);
    Click({200, 500});
    EXPECT_EQ(clicks["A"], 1);
    EXPECT_FALSE(nav->highlightVisible());
    // The highlight takes no pointer events: a click on a framed control reaches it.
    nav->Focus(buttons["B"]);
    Step();
    // B's centre lies under the highlight; the ray has to give the button itself, or clicks on a
    // focused control would be lost.
    EXPECT_EQ(EventSystem::current()->Raycast({568, 500}), buttons["B"]->gameObject());
}

TEST_F(FocusNavigatorTest, ADestroyedFocusedControlHandsTheFocusOn) {
    nav->Focus(buttons["E"]);
    Step();
    // The pointer in buttons["E"] must not be used after this; the checks below go by name and by
    // the counters.
    Destroy(buttons["E"]->gameObject());
    Step(2);
    ASSERT_NE(nav->focused(), nullptr);
    EXPECT_NE(FocusedName(), "E");
    EXPECT_TRUE(nav->highlightVisible());
    Press(KeyCode::RightArrow);
    Press(KeyCode::Return);
    int total = 0;
    for (const auto& [name, n] : clicks) total += n;
    // Which control takes over is left open, so the clicks are added up: one Enter must press
    // exactly one button, wherever the focus went.
    EXPECT_EQ(total, 1);

    // A hidden page takes the focus with it; nothing is left to focus.
    page->SetActive(false);
    Step();
    EXPECT_EQ(nav->focused(), nullptr);
    EXPECT_FALSE(nav->highlightVisible());
    // With nothing to focus this key must do nothing, and it must not count against the page when
    // it returns.
    Press(KeyCode::Return);
    page->SetActive(true);
    Step();
    EXPECT_TRUE(nav->highlightVisible()) << "the keys are still in use: the page that comes back shows the focus";
}

TEST_F(FocusNavigatorTest, AControlThatGoesIsReplacedByTheOneInItsPlace) {
    nav->Focus(buttons["E"]);
    Press(KeyCode::Return);
    ASSERT_EQ(clicks["E"], 1);
    // The control turns into another one in the same place (a chest slot's Unlock turns into Open).
    buttons["E"]->gameObject()->SetActive(false);
    int open = 0;
    // Nearly the same place and size as E: x 515 to 625 against 508 to 628. That overlap is what
    // marks it as the replacement, since neither the object nor its name is the same.
    CountingButton("Open", {570, 322}, {110, 60}, open, page);
    Step(2);
    EXPECT_EQ(FocusedName(), "Open");
}

TEST_F(FocusNavigatorTest, AScreenWithNavigationOffKeepsItsKeys) {
    buttons["C"]->gameObject()->SetName("Button_Back");
    // Switches off every key for the page, Esc included, although C now carries a conventional
    // back name.
    FocusScope::TurnNavigationOff(page);
    for (KeyCode k : {KeyCode::Space, KeyCode::UpArrow, KeyCode::RightArrow, KeyCode::Return, KeyCode::Escape,
                      KeyCode::GamepadA, KeyCode::GamepadB})
        Press(k);
    EXPECT_FALSE(nav->highlightVisible());
    for (const auto& [name, n] : clicks) EXPECT_EQ(n, 0) << name;

    // A popup over it (with its own mask) gets the keys again.
    int ok = 0;
    // The popup hangs on the canvas and not inside the page, so the page's setting does not reach
    // it.
    Popup("Button_OK", ok);
    Step();
    Press(KeyCode::Return);
    // Two presses for one click: the highlight was not shown while navigation was off, so the
    // first only reveals the focus.
    Press(KeyCode::Return);
    EXPECT_EQ(ok, 1);
}

TEST_F(FocusNavigatorTest, ThePadMovesWithTheDPadAndTheStickAndPressesWithA) {
    Press(KeyCode::GamepadA);
    EXPECT_EQ(FocusedName(), "A");
    Press(KeyCode::DPadRight);
    EXPECT_EQ(FocusedName(), "B");
    Press(KeyCode::DPadDown);
    EXPECT_EQ(FocusedName(), "E");

    // The stick: inside the dead zone nothing, past it one step, held it repeats.
    Input::InjectAxis(GamepadAxis::LeftX, FocusNavigator::kStickDeadZone * 0.8f);
    // Three frames below the threshold, so a move that came late would show as well.
    Step(3);
    EXPECT_EQ(FocusedName(), "E");
    Input::InjectAxis(GamepadAxis::LeftX, -1.0f);
    Step();
    EXPECT_EQ(FocusedName(), "D");
    Input::InjectAxis(GamepadAxis::LeftX, 0);
    // Both axes change before the next step, so the stick goes straight from left to down without
    // a centred frame in between, and that still counts as a new move.
    Input::InjectAxis(GamepadAxis::LeftY, -1.0f);
    Step();
    EXPECT_EQ(FocusedName(), "G");
    Input::InjectAxis(GamepadAxis::LeftY, 0);
    Input::InjectAxis(GamepadAxis::LeftX, 1.0f);
    Step();
    EXPECT_EQ(FocusedName(), "H");
    // Positive is up and negative is down on this axis: from H the focus goes up to F.
    Input::InjectAxis(GamepadAxis::LeftY, 1.0f);
    Input::InjectAxis(GamepadAxis::LeftX, 0);
    Step();
    EXPECT_EQ(FocusedName(), "F");
    // The delay in seconds becomes frames at 60 a second, with two more so that the repeat is
    // surely due. C is in the top row, so a further repeat would find nothing above and leave the
    // result unchanged.
    Step(static_cast<int>(FocusNavigator::kRepeatDelay * 60) + 2);
    EXPECT_EQ(FocusedName(), "C") << "held past the repeat delay, the stick moves again";
    Input::InjectAxis(GamepadAxis::LeftY, 0);
    Step();

    Press(KeyCode::GamepadA);
    EXPECT_EQ(clicks["C"], 1);
    EXPECT_EQ(Input::GetAxis(GamepadAxis::LeftY), 0.0f);
}

TEST_F(FocusNavigatorTest, AHeldArrowRepeats) {
    nav->Focus(buttons["G"]);
    Input::InjectKey(KeyCode::UpArrow, true);
    Step();
    EXPECT_EQ(FocusedName(), "D");
    // Held from G the focus goes to D at once and to A after the delay. A is the top of the
    // column, so the exact number of repeats does not matter.
    Step(static_cast<int>(FocusNavigator::kRepeatDelay * 60) + 2);
    EXPECT_EQ(FocusedName(), "A");
    Input::InjectKey(KeyCode::UpArrow, false);
    Step();
}

TEST_F(FocusNavigatorTest, TabGoesRoundInReadingOrder) {
    nav->Focus(buttons["A"]);
    std::string order;
    // The name is noted before each Tab, so nine rounds record all eight buttons and the return to
    // the first. Reading order means row by row from the top, left to right in a row.
    for (int i = 0; i < 9; ++i) {
        order += FocusedName();
        Press(KeyCode::Tab);
    }
    EXPECT_EQ(order, "ABCDEFGHA");
}

TEST_F(FocusNavigatorTest, DisabledAndHiddenControlsAreNotInTheRing) {
    // Three ways for a control to drop out: not interactable, inactive, and outside the 1136 wide
    // screen. A, D, E, G and H remain, the five counted at the end.
    buttons["B"]->SetInteractable(false);
    buttons["C"]->gameObject()->SetActive(false);
    Rt(buttons["F"]->gameObject()).SetPosition({2000, 320, 0});  // off screen
    Step();
    nav->Focus(buttons["A"]);
    Press(KeyCode::RightArrow);
    EXPECT_EQ(FocusedName(), "E") << "B is disabled and C hidden: the nearest off the line";
    EXPECT_EQ(nav->Ring().size(), 5u);
}

// A list in a scroll view: moving onto an item the view cuts scrolls it into view.
class FocusInScrollViewTest : public UiTest {};

TEST_F(FocusInScrollViewTest, FocusingAnItemTheViewCutsScrollsItIn) {
    GameObject* view = Box("View", {568, 320}, {300, 300});  // y 170 .. 470
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* list = GameObject::CreateUI("Content", view);
    RectTransform& content = Rt(list);
    // Anchored and pivoted at the top edge, the list hangs down from y 470, and a positive
    // anchored y moves it up. It is 1000 tall in a view of 300, so there is room to scroll.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 1000});
    scroll->content = &content;
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Without inertia the list stops where it was put, so the position can be compared closely
    // below.
    scroll->inertia = false;
    std::vector<Button*> items;
    // Sized up front because the buttons keep references to the elements; growing it later could
    // move them.
    std::vector<int> itemClicks(5, 0);
    for (int i = 0; i < 5; ++i)
        items.push_back(CountingButton("Item" + std::to_string(i), {568, 425.0f - 90.0f * static_cast<float>(i)},
                                       {260, 80}, itemClicks[static_cast<size_t>(i)], list));
    Step();
    FocusNavigator* nav = FocusNavigator::Find();
    // The items are 80 high with centres 90 apart. The fourth covers y 115 to 195 and still shows
    // above the view's lower edge at 170; the fifth covers 25 to 105 and does not.
    EXPECT_EQ(nav->Ring().size(), 4u) << "the fifth item is wholly outside the view";

    nav->Focus(items[2]);
    Input::InjectKey(KeyCode::DownArrow, true);
    Step();
    Input::InjectKey(KeyCode::DownArrow, false);
    Step();
    ASSERT_EQ(nav->focused(), items[3]);
    const Rect r = Rt(items[3]->gameObject()).screenRect();
    EXPECT_GE(r.yMin(), 170 - 0.5f) << "the list scrolled the item into the view";
    EXPECT_NEAR(content.anchoredPosition().y, 55, 0.5f) << "by just enough: the item (115 .. 195) now starts at 170";
}

}  // namespace
}  // namespace engine::testing
