#pragma once

#include <array>
#include <functional>

#include "foundation/db/Enums.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;
}  // namespace engine

namespace cargame {

class ItemBase;

// The frame the rank and the mission panels share (tools/tabbed_page.py): two tabs over two lists in one scroll
// view, each list with its title, the back button and the entry animation. Turning a tab on shows its page; the
// Tab key turns on the other one while the panel is the topmost screen.
class TabbedPages {
public:
    static constexpr int PAGE_COUNT = 2;

    // Looks the frame up under the panel's object, hides both pages and captions the tabs and titles with the
    // pages' names. `onPageShown(index)` runs each time a page has become the shown one.
    void Init(engine::GameObject* panel, const std::array<STR, PAGE_COUNT>& pageNames, STR caption,
              std::function<void(int)> onPageShown);
    // Turns tab `index` on, which shows its page; the page is shown again when its tab already is on.
    void Select(int index);
    // The scroll view's content becomes page `index`, which alone shows, scrolled to its top, with its tab lit
    // and its title shown.
    void ShowPage(int index);
    int pageIndex() const { return pageIndex_; }
    // The list object of a page (null when the template lacks it).
    engine::GameObject* Page(int index) const;

    // The entry animation: the top slides down, the tabs in from the left, the card settles from a larger size.
    void ShowTween();
    // Scrolls the shown page so that `row`, one of its rows, sits in the middle of the view (as far as the list
    // goes). Lays the page out first, so rows made this frame are in place.
    void ScrollIntoView(engine::GameObject* row);
    // A row's entry: its group fades in over a tenth of a second, `position` × `stagger` seconds from now.
    static void FadeInRow(engine::CanvasGroup* group, int position, float stagger);
    // The Tab key, and the scroll bar shown only when the list is longer than its view: every frame.
    void Update();

    // The badge on a tab (ItemBase), attached by Init.
    ItemBase* Badge(int index) const { return badges_[index]; }
    engine::Button* buttonBack = nullptr;
    engine::ScrollRect* scrollRect = nullptr;

private:
    // A popup over the panel has the keyboard.
    bool Covered() const;

    engine::GameObject* panel_ = nullptr;
    engine::GameObject* scrollBar_ = nullptr;
    std::array<engine::Toggle*, PAGE_COUNT> toggles_{};
    std::array<engine::GameObject*, PAGE_COUNT> lit_{};
    std::array<engine::GameObject*, PAGE_COUNT> titles_{};
    std::array<engine::GameObject*, PAGE_COUNT> contents_{};
    std::array<ItemBase*, PAGE_COUNT> badges_{};
    engine::RectTransform* tweenTop_ = nullptr;
    engine::RectTransform* tweenToggle_ = nullptr;
    engine::RectTransform* tweenBG_ = nullptr;
    int pageIndex_ = 0;
    std::function<void(int)> onPageShown_;
};

}  // namespace cargame
