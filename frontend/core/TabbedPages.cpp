/*
 * Runs a two-tab frame over one scroll view, where a page change goes from a toggle's listener or
 * Select to ShowPage, and from there to the owner's callback. Init must run first: it looks up the
 * parts by path and leaves both lists hidden, so the owner has to select a page afterwards. Parts
 * missing from the template stay null and are skipped where they are used. Update needs a call
 * every frame for the Tab key and the scroll bar.
 */
#include "frontend/core/TabbedPages.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/ItemBase.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UITweens.h"
#include "frontend/core/UIUtils.h"

namespace cargame {

using engine::GameObject;
namespace paths = ui::TabbedPages;

namespace {

// Start values of the entry animation: offsets from the resting anchored position (0, 0), then
// durations in seconds. The card's 1.1 is a scale factor.
constexpr float kTopFrom = 100;
constexpr float kTogglesFrom = -155;
constexpr float kSlideSeconds = 0.4f;
constexpr float kCardFrom = 1.1f;
constexpr float kCardSeconds = 0.3f;
constexpr float kRowFadeSeconds = 0.1f;

// Null when the path is missing or the object has a plain transform; ShowTween checks for both
// through the one pointer.
engine::RectTransform* RectOf(GameObject* root, std::string_view path) {
    GameObject* go = UIUtils::getChildObject(root, path);
    return go ? dynamic_cast<engine::RectTransform*>(&go->transform()) : nullptr;
}

void SetText(GameObject* root, std::string_view path, const std::string& value) {
    if (auto* text = UIUtils::getComponent<engine::Text>(root, path)) text->SetText(value);
}

}  // namespace

void TabbedPages::Init(GameObject* panel, const std::array<STR, PAGE_COUNT>& pageNames, STR caption,
                       std::function<void(int)> onPageShown) {
    panel_ = panel;
    onPageShown_ = std::move(onPageShown);
    buttonBack = UIUtils::getComponent<engine::Button>(panel, paths::Info_Top_Button_Back);
    scrollRect = UIUtils::getComponent<engine::ScrollRect>(panel, paths::Info_Items_Scroll_View);
    scrollBar_ = UIUtils::getChildObject(panel, paths::Info_Items_Scroll_View_Scrollbar);
    tweenTop_ = RectOf(panel, paths::Info_Top);
    tweenToggle_ = RectOf(panel, paths::Info_Toggles);
    tweenBG_ = RectOf(panel, paths::Info_Image_BG);
    SetText(panel, paths::Info_Top_Text_Title, StrData::GetStr(caption));
    SetText(panel, paths::Info_Top_Button_Back_Text, StrData::GetStr(STR::BACK));

    const std::array<std::string_view, PAGE_COUNT> toggles{paths::Info_Toggles_Toggle_0, paths::Info_Toggles_Toggle_1};
    const std::array<std::string_view, PAGE_COUNT> lit{paths::Info_Toggles_Toggle_0_On_Lit,
                                                       paths::Info_Toggles_Toggle_1_On_Lit};
    const std::array<std::string_view, PAGE_COUNT> dimTexts{paths::Info_Toggles_Toggle_0_Dim_Text,
                                                            paths::Info_Toggles_Toggle_1_Dim_Text};
    const std::array<std::string_view, PAGE_COUNT> litTexts{paths::Info_Toggles_Toggle_0_On_Lit_Text,
                                                            paths::Info_Toggles_Toggle_1_On_Lit_Text};
    const std::array<std::string_view, PAGE_COUNT> badges{paths::Info_Toggles_Toggle_0_Item_Remind,
                                                          paths::Info_Toggles_Toggle_1_Item_Remind};
    const std::array<std::string_view, PAGE_COUNT> contents{paths::Info_Items_Scroll_View_Viewport_0,
                                                            paths::Info_Items_Scroll_View_Viewport_1};
    // Each page's parts share one index across all the arrays, so the path tables above must keep
    // the same order as `pageNames`.
    for (int i = 0; i < PAGE_COUNT; ++i) {
        const std::string name = StrData::GetStr(pageNames[i]);
        SetText(panel, dimTexts[i], name);
        SetText(panel, litTexts[i], name);
        SetText(panel, paths::Titles[i], name);
        titles_[i] = UIUtils::getChildObject(panel, paths::Titles[i]);
        lit_[i] = UIUtils::getChildObject(panel, lit[i]);
        contents_[i] = UIUtils::getChildObject(panel, contents[i]);
        if (contents_[i]) contents_[i]->SetActive(false);
        badges_[i] = UIUtils::addComponent<ItemBase>(panel, badges[i]);
        toggles_[i] = UIUtils::getComponent<engine::Toggle>(panel, toggles[i]);
        // The listener captures `this`, so this object must stay at its address for as long as the
        // toggle can fire. A second Init on the same panel would add a second listener and show
        // each page twice.
        if (engine::Toggle* toggle = toggles_[i]) {
            // Turning a tab off does nothing: the tab turned on shows its page.
            toggle->onValueChanged.AddListener([this, i](bool on) {
                if (on) ShowPage(i);
            });
        }
    }
}

void TabbedPages::Select(int index) {
    if (index < 0 || index >= PAGE_COUNT) return;
    engine::Toggle* toggle = toggles_[index];
    // Switching the toggle on reaches ShowPage through the listener set in Init. A toggle already
    // on has no change to report, and a missing one has no listener, so those two cases call
    // ShowPage directly.
    if (toggle && !toggle->isOn()) {
        toggle->SetIsOn(true);
    } else {
        ShowPage(index);
    }
}

void TabbedPages::ShowPage(int index) {
    if (index < 0 || index >= PAGE_COUNT) return;
    pageIndex_ = index;
    // If the page has no list object the content stays null; Update then hides the bar and
    // ScrollIntoView returns early.
    if (scrollRect) scrollRect->content = nullptr;
    for (int i = 0; i < PAGE_COUNT; ++i) {
        if (contents_[i]) contents_[i]->SetActive(false);
        if (lit_[i]) lit_[i]->SetActive(false);
    }
    if (GameObject* page = contents_[index]) {
        page->SetActive(true);
        if (scrollRect) {
            scrollRect->content = dynamic_cast<engine::RectTransform*>(&page->transform());
            // Stops leftover movement from the previous list, which would otherwise carry the new
            // one away from its top. Position 1 is the top, 0 the bottom.
            scrollRect->StopMovement();
            scrollRect->SetVerticalNormalizedPosition(1);
        }
    }
    if (lit_[index]) lit_[index]->SetActive(true);
    // The tabs follow the page also while the panel is hidden, when their group cannot keep them in step.
    if (toggles_[index]) toggles_[index]->SetIsOnWithoutNotify(true);
    // Set without notifying, so that syncing the tabs does not re-enter ShowPage through their
    // listeners.
    for (int i = 0; i < PAGE_COUNT; ++i) {
        if (toggles_[i] && i != index) toggles_[i]->SetIsOnWithoutNotify(false);
        if (titles_[i]) titles_[i]->SetActive(i == index);
    }
    // Comes last, so the callback already finds the new page index, the active list and the scroll
    // position in place. It also runs when the same page is shown again.
    if (onPageShown_) onPageShown_(index);
}

GameObject* TabbedPages::Page(int index) const {
    return index >= 0 && index < PAGE_COUNT ? contents_[index] : nullptr;
}

void TabbedPages::ShowTween() {
    if (tweenTop_) UITweens::MoveAnchored(*tweenTop_, {0, kTopFrom}, {0, 0}, kSlideSeconds);
    if (tweenToggle_) UITweens::MoveAnchored(*tweenToggle_, {kTogglesFrom, 0}, {0, 0}, kSlideSeconds);
    if (tweenBG_) UITweens::ScaleFrom(*tweenBG_, kCardFrom, 1, kCardSeconds);
}

void TabbedPages::FadeInRow(engine::CanvasGroup* group, int position, float stagger) {
    // The delay grows with the position: at a stagger of 0.05, row 0 starts at once and row 3
    // after 0.15 seconds.
    if (group) UITweens::FadeGroup(*group, 0, 1, kRowFadeSeconds, static_cast<float>(position) * stagger);
}

void TabbedPages::ScrollIntoView(GameObject* row) {
    if (!scrollRect || !row || !scrollRect->content || !scrollRect->viewport) return;
    engine::RectTransform& content = *scrollRect->content;
    // Rows added this frame have no final place until the layout runs, and both the corners and
    // the content height below depend on it.
    if (auto* layout = content.gameObject()->GetComponent<engine::VerticalLayoutGroup>()) {
        layout->FitToContent();
        layout->SetLayout();
    }
    const auto corners = dynamic_cast<engine::RectTransform&>(row->transform()).GetWorldCorners();
    engine::Vector3 centre(0);
    // A quarter of each of the four corners adds up to the row's centre, whatever its pivot. The
    // next step takes it into the content's own space, where the content's rect is measured.
    for (const engine::Vector3& c : corners) centre += c * 0.25f;
    const float rowY = (content.worldToLocalMatrix() * engine::Vector4(centre, 1)).y;
    const engine::Rect contentRect = content.rect();
    const float viewHeight = scrollRect->viewport->rect().height;
    const float hidden = contentRect.height - viewHeight;
    // A list no taller than its view cannot scroll; going on would give the clamp a negative upper
    // limit or divide by zero.
    if (hidden <= 0) return;
    // Local y grows upward, so the content's top edge is y + height and the difference is the
    // row's depth below it.
    const float fromTop = contentRect.y + contentRect.height - rowY;
    // With a content of 1000 and a view of 400, 600 is hidden. A row centred 700 down gives 500,
    // so the position becomes 1 - 500/600, about 0.17. A row 100 down gives -100, clamped to 0,
    // and the list stays at its top.
    const float top = std::clamp(fromTop - viewHeight / 2, 0.0f, hidden);
    scrollRect->StopMovement();
    scrollRect->SetVerticalNormalizedPosition(1 - top / hidden);
}

void TabbedPages::Update() {
    if (scrollRect) {
        // A list that fits its view has nothing to scroll: no bar.
        const engine::RectTransform* content = scrollRect->content.get();
        const engine::RectTransform* view = scrollRect->viewport.get();
        // One unit of slack keeps rounding from showing the bar: for a view of 400, a content of
        // 401 still fits and 402 scrolls.
        const bool scrolls = content && view && content->rect().height > view->rect().height + 1;
        if (scrollBar_ && scrollBar_->activeSelf() != scrolls) scrollBar_->SetActive(scrolls);
    }
    // The panel check must come before Covered, which dereferences the panel.
    if (!panel_ || !engine::Input::GetKeyDown(engine::KeyCode::Tab) || Covered()) return;
    // The modulo wraps around: page 0 leads to 1, and page 1 back to 0.
    Select((pageIndex_ + 1) % PAGE_COUNT);
}

bool TabbedPages::Covered() const {
    // Popups are the panel's later siblings in the interface layer; the notices float over everything.
    GameObject* layer = panel_->parent();
    if (!layer) return false;
    // Starts just after the panel, so popups earlier in the layer do not count. An inactive popup
    // is ignored too, as is the message popup, which leaves the Tab key working.
    for (int i = panel_->GetSiblingIndex() + 1; i < layer->childCount(); ++i) {
        const GameObject* other = layer->GetChild(i);
        if (other->activeSelf() && other->name().starts_with("Popup_") && other->name() != UIConst::POPUP_MESSAGE)
            return true;
    }
    return false;
}

}  // namespace cargame
