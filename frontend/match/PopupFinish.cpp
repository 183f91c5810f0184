/*
 * Settles a finished race and shows the outcome. Init finds the widgets below the root once, and
 * InitValue then does the real work in a fixed order: it reads the lottery counter, pays the
 * reward, draws the rank progress from the new balance and counts the race last. Show only
 * animates the card, so showing it again pays nothing. OnOK decides which screen follows and
 * closes the popup, relying on InitValue having counted the race already.
 */
#include "frontend/match/PopupFinish.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/boot/MyGame.h"
#include "foundation/db/Rows.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/ItemBase.h"
#include "frontend/core/ItemProgressSlider.h"
#include "frontend/core/LocalizedText.h"
#include "frontend/core/SpriteManager.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UITweens.h"
#include "frontend/core/UIUtils.h"
#include "frontend/rank/ItemRankIcon.h"
#include "online/net/Messager.h"
#include "platform/sound/SoundManager.h"
#include "progression/cars/CarData.h"
#include "progression/lottery/LotteryData.h"
#include "progression/ranks/RankData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PopupFinish);

namespace {

constexpr float kCardInDuration = 0.25f;
// Also the bound of the draw in Reward, whose result is cast straight to a CarID, so the ids 0 to
// 14 must all be real cars.
constexpr int kCarCount = 15;
constexpr int kMaxFragments = 2;

// The data lives on this function's stack, so the pointer passed to InitValue is valid only during
// that call. A missing widget is skipped.
void SetItem(ItemBase* item, std::shared_ptr<engine::Sprite> icon, std::string info, std::string title = {}) {
    if (!item) return;
    const ItemBase::Data data(std::move(icon), std::move(info), std::move(title), false);
    item->InitValue(&data);
}

// Takes a component but switches its whole game object, so children disappear with it.
template <class T>
void SetShown(T* element, bool shown) {
    if (element) element->gameObject()->SetActive(shown);
}

// Places count from 0: place 0 takes the first localized number, while place 4 lies beyond the
// table and falls back to the plain digits "5".
std::string PlaceText(int place) {
    static constexpr std::array<STR, 4> kPlaces{STR::NUMBER_ONE, STR::NUMBER_TWO, STR::NUMBER_THREE, STR::NUMBER_FOUR};
    const std::string number = place >= 0 && place < static_cast<int>(kPlaces.size())
                                   ? StrData::GetStr(kPlaces[static_cast<size_t>(place)])
                                   : std::to_string(place + 1);
    return StrData::GetStr(STR::RANK_TITLE, number);
}

// Won amounts read "+30"; a loss reads "-10", not "+-10".
std::string Signed(int value) {
    // Zero counts as a gain and reads "+0".
    return value < 0 ? std::to_string(value) : "+" + std::to_string(value);
}

// Returns null while the car data or the sprite manager is missing; the reward item then gets no
// icon.
std::shared_ptr<engine::Sprite> CarIcon(CarID id) {
    if (!MyGame::cars || !SpriteManager::Instance()) return nullptr;
    return SpriteManager::Instance()->GetSprite(MyGame::cars->GetIcon(id));
}

}  // namespace

void PopupFinish::Init(engine::GameObject* item) {
    root = UIUtils::getChildObject(item, ui::Popup_Finish::Root);
    buttonOK = UIUtils::getComponent<engine::Button>(root, ui::Popup_Finish_Root::Button_OK);
    textOK = UIUtils::getComponent<engine::Text>(root, ui::Popup_Finish_Root::Button_OK_Text);
    textNextRank = UIUtils::getComponent<engine::Text>(root, ui::Popup_Finish_Root::CupNext_Text_Next);
    textChest = UIUtils::getComponent<engine::Text>(root, ui::Popup_Finish_Root::Text_Chest);
    itemRanking = UIUtils::addComponent<ItemBase>(root, ui::Popup_Finish_Root::Ranking);
    itemCup = UIUtils::addComponent<ItemBase>(root, ui::Popup_Finish_Root::Cup);
    itemCoin = UIUtils::addComponent<ItemBase>(root, ui::Popup_Finish_Root::Coin);
    itemCar = UIUtils::addComponent<ItemBase>(root, ui::Popup_Finish_Root::Car);
    itemCupAll = UIUtils::addComponent<ItemBase>(root, ui::Popup_Finish_Root::CupAll);
    itemRaceCount = UIUtils::addComponent<ItemBase>(root, ui::Popup_Finish_Root::RaceCount);
    itemRankNow = UIUtils::addComponent<ItemRankIcon>(root, ui::Popup_Finish_Root::CupNext_Item_Rank_Now);
    itemRankNext = UIUtils::addComponent<ItemRankIcon>(root, ui::Popup_Finish_Root::CupNext_Item_Rank_Next);
    slider = UIUtils::addComponent<ItemProgressSlider>(root, ui::Popup_Finish_Root::CupNext_ProgressSlider);
    Localize(textOK, STR::OK);
    Localize(textChest, STR::LOTTERY_READY);
    Localize(UIUtils::getComponent<engine::Text>(root, ui::Popup_Finish_Root::RaceCount_Caption),
             STR::RACES_TO_LOTTERY);
    // Each Init adds another listener, so it must run once per popup, or one click would run OnOK
    // and grant its star twice.
    if (buttonOK) buttonOK->onClick.AddListener([this] { OnOK(); });
}

// Each call pays and counts a race, so it must be called exactly once per finish.
void PopupFinish::InitValue(const ScreenData* data) {
    const int place = DataAs<Data>(data).rank;
    GameData* player = MyGame::data;
    SetItem(itemRanking, nullptr, PlaceText(place));
    // Without player data the popup shows just the place; nothing is paid, uploaded or counted.
    if (!player) return;

    // The day's race count before this race decides how many races are left in the lottery cycle.
    const int left = player->GetWorldCupMax() - player->GetWorldCupIndex() - 1;
    // A place without a reward row pays nothing, but the race still counts below.
    if (const DBGameReward* reward = player->GetGameReward(place)) {
        Reward(*reward);
        player->AddStatistics(StatisticsID::DailyCupCount, reward->cup);
    }
    // Must follow Reward, as the progress and the uploaded score are meant to include the cups
    // just won or lost.
    ShowRankProgress();
    if (GameDebug::Instance && GameDebug::Instance->switches().IsOnline()) UploadRank();

    // One of the two widgets shows, never both. With a cycle of 5 and an index of 2, left is 5 - 2
    // - 1 = 2 and the counter shows; with an index of 4 it is 0 and the lottery text shows.
    SetShown(textChest, left <= 0);
    SetShown(itemRaceCount, left > 0);
    if (left > 0) SetItem(itemRaceCount, nullptr, std::to_string(left));

    if (place == 0) {
        player->UpdateStatistics(StatisticsID::DailyRankFirstCount);
        player->UpdateStatistics(StatisticsID::TotalRankFirstCount);
    }
    // Stays last, because left was worked out from the count before this race.
    player->UpdateStatistics(StatisticsID::DailyRacingCount);
}

void PopupFinish::Reward(const DBGameReward& reward) {
    engine::Random& random = engine::Random::Global();
    // The upper bound of an integer Range is exclusive: this draws 0 to 14, and the next line
    // draws 1 or 2.
    rewardCar = static_cast<CarID>(random.Range(0, kCarCount));
    rewardFragments = random.Range(1, kMaxFragments + 1);
    if (GameData* player = MyGame::data) {
        player->AddCurrency(CurrencyID::CUP, reward.cup);
        player->AddCurrency(CurrencyID::COIN, reward.coin);
        player->AddCarFragment(rewardCar, rewardFragments);
    }
    SetItem(itemCup, nullptr, Signed(reward.cup));
    SetItem(itemCoin, nullptr, Signed(reward.coin));
    SetItem(itemCar, CarIcon(rewardCar), Signed(rewardFragments));
    // Read after the payment above, so the total shown agrees with the amounts beside it.
    const int cups = MyGame::ranks ? MyGame::ranks->GetCupCount() : 0;
    SetItem(itemCupAll, nullptr, std::to_string(cups), StrData::GetStr(STR::CUP));
}

void PopupFinish::UploadRank() {
    // The balance after this race's cups, as the world ranking's points; nobody waits for the answer.
    const int cups = MyGame::data ? MyGame::data->GetCurrency(CurrencyID::CUP) : 0;
    Messager::Get().UploadRank(RANK_POINT_TYPE, cups, {}, {});
}

void PopupFinish::ShowRankProgress() {
    // Without rank data or a current rank the widgets stay as they are.
    const RankData* ranks = MyGame::ranks;
    const DBRank* current = ranks ? ranks->GetCurrentRank() : nullptr;
    if (!current) return;
    if (itemRankNow) {
        const ItemRankIcon::Data now(current->id);
        itemRankNow->InitValue(&now);
    }
    // At the top rank there is no next one, so its icon and text are hidden and the progress steps
    // below are skipped.
    const DBRank* next = ranks->IsMax() ? nullptr : ranks->GetNextRank();
    SetShown(itemRankNext, next != nullptr);
    SetShown(textNextRank, next != nullptr);
    if (!next) return;
    if (itemRankNext) {
        const ItemRankIcon::Data upcoming(next->id);
        itemRankNext->InitValue(&upcoming);
    }
    // In 64 bits: the stored cups can be any int.
    const std::int64_t cups = ranks->GetCupCount();
    // A percentage measured from zero cups, not from the current rank's threshold. With 150 cups
    // and a next rank at 400, 15000 / 400 gives 37, the fraction dropped, and the text below
    // reports 250 missing. The check on cupCount prevents a division by zero.
    if (slider && next->cupCount > 0) slider->setProgress(static_cast<float>(cups * 100 / next->cupCount));
    if (textNextRank) textNextRank->SetText(StrData::GetStr(STR::NEXT_RANK, std::int64_t{next->cupCount} - cups));
}

void PopupFinish::Show() {
    if (root) UITweens::ScaleFrom(root->transform(), 0, 1, kCardInDuration);
}

void PopupFinish::OnOK() {
    if (MyGame::soundManager) MyGame::soundManager->playButtonDefault();
    GameData* player = MyGame::data;
    if (player) player->AddRacerChest();
    if (UIManager* ui = UIManager::Instance()) {
        // A completed cycle of the day's races earns a spin, unless no chest slot is free to take the win.
        if (player && LotteryData::IsLotteryOffered(*player)) {
            ui->ShowPopup(UIConst::POPUP_LOTTERY);
        } else {
            ui->BackMainMenu();
        }
    }
    // Closes the popup on either path, even when there is no UIManager to open a next screen.
    Remove();
}

}  // namespace cargame
