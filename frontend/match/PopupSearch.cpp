/*
 * Plays a timed search as a coroutine and then hands control to the callback of whoever opened the
 * popup. InitValue must store that callback before the sequence started by Show ends, since it is
 * read only at the end.
 */
#include "frontend/match/PopupSearch.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "platform/sound/SoundManager.h"
#include "race/util/Rotate.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PopupSearch);

namespace {

void PlaySound(SoundType type) {
    if (MyGame::soundManager) MyGame::soundManager->playSound(type);
}

}  // namespace

void PopupSearch::Init(engine::GameObject* item) {
    textTitle = UIUtils::getComponent<engine::Text>(item, ui::Popup_Search::Content_Text);
    spinner = UIUtils::getComponent<Rotate>(item, ui::Popup_Search::Content_Round);
    imageCheck = UIUtils::getComponent<engine::Image>(item, ui::Popup_Search::Content_Check);
}

void PopupSearch::InitValue(const ScreenData* data) {
    // Stores its own copy of the callback, so the data need not outlive this call.
    onSearched = DataAs<Data>(data).onSearched;
}

void PopupSearch::Show() {
    // Shown again while a search runs: that search is over, the new one starts from the beginning.
    StopCoroutine(searchRoutine_);
    searchRoutine_ = StartCoroutine(Search());
}

engine::Coroutine PopupSearch::Search() {
    // Sets all three widgets again, because an earlier run leaves the spinner stopped and the
    // check mark visible.
    if (spinner) spinner->SetEnabled(true);
    if (textTitle) textTitle->SetText(StrData::GetStr(STR::SEARCHING_OPPONENT));
    if (imageCheck) imageCheck->gameObject()->SetActive(false);
    // A draw of 2 seconds makes the whole popup last 2 + 0.2 + 0.8 = 3 seconds.
    co_await engine::WaitForSeconds{engine::Random::Global().Range(kSearchMin, kSearchMax)};

    PlaySound(SoundType::Searched);
    if (textTitle) textTitle->SetText(StrData::GetStr(STR::GAME_START));
    if (spinner) spinner->SetEnabled(false);
    if (imageCheck) imageCheck->gameObject()->SetActive(true);
    co_await engine::WaitForSeconds{kPlayDelay};
    PlaySound(SoundType::Play);
    co_await engine::WaitForSeconds{kCloseDelay};

    // Taken first: the callback may show this popup again with a callback of its own.
    const std::function<void()> searched = onSearched;
    // Removed before the callback runs, so a screen opened or a race started there does not find
    // this popup still up.
    Remove();
    // Calling an empty std::function would throw, so a missing callback just ends the search.
    if (searched) searched();
}

}  // namespace cargame
