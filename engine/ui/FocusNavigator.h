#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Rect.h"

namespace engine {

class FocusScope;
class Selectable;

// Keyboard and game-pad focus for the interface: every screen gets it without code of its own.
//
// The ring: the controls (Selectable) that are active, enabled, interactable and drawn on screen, found in the
// canvas system's draw list from the top down, stopping at the first raycast target that covers the whole
// screen (a popup's mask, a full-screen page): what the mouse cannot reach under a popup, the keys cannot
// either. The arrows, the pad's d-pad and its left stick (past kStickDeadZone, repeating while held) move the
// focus to the nearest control in that direction; Tab and Shift+Tab go round in reading order. Enter, Space and
// the pad's A press the focused control as a click does (pointer down, up and click on it: a Button's onClick,
// a Toggle's switch; an InputField without a click handler is selected, which starts the text entry). Esc,
// Backspace and the pad's B press the screen's back button: FocusScope::backButton, else the first control of
// the ring named in kBackNames. While an InputField takes text the navigator leaves every key to it.
//
// The first key shows the focus on a sensible control (the last one focused that is still in the ring, the
// screen's FocusScope::firstSelected, the first of kDefaultNames, else the top-left control other than the back
// button) without acting; Esc acts at once. A mouse move, click or touch hides the focus until the next key.
// While the keys are in use the focus follows the ring every frame: a control that goes (its popup closed,
// hidden, destroyed) hands the focus to one in its place on the same screen, else to the last used, else the
// default; the navigator's own choice is made again every frame until the player moves. A FocusScope with
// navigation off on top (the race HUD) switches the navigator off there.
//
// The focused control is framed by an overlay canvas of its own (sorting order kHighlightOrder) that takes no
// pointer events.
class FocusNavigator : public WorldSystem {
public:
    static constexpr int kOrder = -890;  // after the event system has dispatched the pointer
    static constexpr int kHighlightOrder = 32000;

    // The conventional names, in order of preference: the back (or close) button of a screen, and the control
    // a screen is entered at.
    static constexpr std::string_view kBackNames[] = {"Button_Back",   "Btn_Back",   "Button_Close", "Btn_Close",
                                                      "Button_Cancel", "Btn_Cancel", "Button_OK",    "Btn_OK"};
    static constexpr std::string_view kDefaultNames[] = {"Button_Play", "Btn_Play",      "Button_OK",
                                                         "Btn_OK",      "Button_Accept", "Button_Any"};

    static constexpr KeyCode kUpKeys[] = {KeyCode::UpArrow, KeyCode::DPadUp};
    static constexpr KeyCode kDownKeys[] = {KeyCode::DownArrow, KeyCode::DPadDown};
    static constexpr KeyCode kLeftKeys[] = {KeyCode::LeftArrow, KeyCode::DPadLeft};
    static constexpr KeyCode kRightKeys[] = {KeyCode::RightArrow, KeyCode::DPadRight};
    static constexpr KeyCode kSubmitKeys[] = {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Space, KeyCode::GamepadA};
    static constexpr KeyCode kCancelKeys[] = {KeyCode::Escape, KeyCode::Backspace, KeyCode::GamepadB};

    static constexpr float kStickDeadZone = 0.5f;
    // A held direction moves again after kRepeatDelay, then every kRepeatInterval seconds (real time).
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatInterval = 0.12f;
    // The pointer id of the presses the navigator makes.
    static constexpr int kPointerId = -1;

    enum class Direction { Up, Down, Left, Right };

    explicit FocusNavigator(World& world);
    ~FocusNavigator() override;

    // The navigator of the current world, or null; never creates it.
    static FocusNavigator* Find();

    int Order() const override { return kOrder; }
    void OnBeginFrame() override;
    void OnRender() override;

    // Switched off, the navigator reads no keys and hides the focus.
    bool enabled = true;

    // The focused control (kept while hidden), or null.
    Selectable* focused() const;
    // Whether the focus is shown (the keys are in use and the focused control is in the ring).
    bool highlightVisible() const;
    // The overlay that frames the focused control; null until first shown.
    GameObject* highlightObject() const { return highlight_.get(); }
    // Focuses a control and shows the focus (as if the keys were in use).
    void Focus(Selectable* control);
    void Hide();

    // The ring as it stands now, topmost first.
    std::vector<Selectable*> Ring() const;
    // The control that Esc would press now, or null.
    Selectable* BackButton() const;
    // Whether a FocusScope with navigation off is on top now.
    bool navigationOff() const;
    // Whether this frame's Esc (Backspace, pad B) pressed a back button: that press is spent, and a screen that
    // answers the key itself must not act on it too.
    bool backPressedThisFrame() const { return backPressedFrame_ == currentFrame_; }

    // The candidate nearest `from` in the direction, or -1: its centre must lie beyond `from`'s; the cost is the
    // distance along the direction plus four times the gap across it (0 for a control in line) and a fifth of the
    // centre offset across it, so controls in line win.
    static int FindNeighbour(const Rect& from, std::span<const Rect> candidates, Direction direction);
    // Whether the object's name is one of these.
    static bool NamedOneOf(const GameObject& object, std::span<const std::string_view> names);

private:
    long long backPressedFrame_ = -1;
    long long currentFrame_ = 0;
    struct Entry {
        Ref<Selectable> control;
        Rect rect;
    };
    struct Scan {
        std::vector<Entry> ring;              // topmost first
        std::vector<Ref<FocusScope>> scopes;  // met on the way down, topmost first
        bool navigationOff = false;
    };

    Scan Collect() const;
    static int IndexOf(const Scan& scan, const Selectable* control);
    // `remembered`: the choice is the player's (a control used before), not a guess of the navigator's.
    Selectable* ChooseInitial(const Scan& scan, bool& remembered) const;
    static Selectable* BackButtonOf(const Scan& scan);
    // `known`: the navigator chose a control the player used before (a key may act on it at once).
    void SetFocus(Selectable* control, bool chosenByPlayer, bool known = false);
    void Move(const Scan& scan, Direction direction);
    void Cycle(const Scan& scan, int step);
    static void Press(Selectable& control);
    static void ScrollIntoView(Selectable& control);
    void ShowHighlight();
    void HideHighlight();
    void PlaceHighlight();

    // Keys and stick: a direction newly pressed, or repeating, this frame.
    bool ReadDirection(Direction& out);

    Ref<Selectable> focus_;
    bool picked_ = false;                   // the player moved to (or pressed) the focused control
    bool known_ = false;                    // ... or used it before
    std::vector<Ref<Selectable>> history_;  // controls the player focused before, most recent last
    bool keyboard_ = false;                 // the keys are in use: the focus is shown
    bool shown_ = false;                    // the focus was shown at the end of the last frame
    Rect focusRect_;                        // where the focused control was last seen
    Ref<GameObject> lostPage_;              // the screen of a control the player used that went
    Rect lostRect_;
    Ref<GameObject> highlight_;
    Ref<GameObject> glow_, frame_;

    bool held_ = false;
    Direction heldDirection_ = Direction::Up;
    float nextRepeat_ = 0;
};

}  // namespace engine
