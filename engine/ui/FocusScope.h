#pragma once

#include "engine/core/Component.h"

namespace engine {

template <class T>
class Fields;
class GameObject;
class Selectable;

// What a screen tells the focus navigator (FocusNavigator) about itself. Put on the screen's root, or on any
// object above its controls: the nearest one above a control counts. A screen without one gets the
// conventions (FocusNavigator::kBackNames, kDefaultNames).
class FocusScope : public Behaviour {
public:
    static void Reflect(Fields<FocusScope>& f);

    // The scope on `root`, added when it has none.
    static FocusScope* On(GameObject* root);
    // Names the back button of the screen at `root` (where the convention does not find it).
    static void SetBackButton(GameObject* root, Selectable* button);
    // The race HUD's way: the screen at `root` reads its keys itself.
    static void TurnNavigationOff(GameObject* root);
    // The screen at `root` answers Esc, Backspace and the pad's B itself (a pause that resumes, a question that
    // cancels); the arrows and Enter still move and press as on any screen.
    static void LeaveBackKeysToScreen(GameObject* root);

    // Off: the navigator leaves the keys alone while this screen is on top and draws no highlight (a race
    // HUD reads the arrows, Space and Esc itself).
    bool navigation = true;
    // Off: Esc, Backspace and the pad's B are the screen's own while it is on top; nothing is pressed for them.
    bool backKeys = true;
    // What Esc, Backspace and the pad's B press; null: the first control named by the convention.
    Ref<Selectable> backButton;
    // The control focused when the screen first gets the keys; null: the convention, else the top-left one.
    Ref<Selectable> firstSelected;
};

}  // namespace engine
