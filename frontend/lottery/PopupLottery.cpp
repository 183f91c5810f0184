/*
 * Drives the lottery from the draw to the stored chest through state_: Waiting, Running, Won,
 * Taken. Show makes a new LotteryDraw and rebuilds the cells; Draw fixes the result at once, and
 * the Run coroutine only plays the light up to it before opening the upgrade panel. Upgrade then
 * goes by video or gems, and both ways end in OnUpgraded; Take hands the chest over and closes the
 * popup. Draw, Upgrade and Take check state_ first, so presses out of turn change nothing. The
 * waits use unscaled time, because the popup can run over a frozen race.
 */
#include "frontend/lottery/PopupLottery.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/ItemBase.h"
#include "frontend/core/LocalizedText.h"
#include "frontend/core/SpriteManager.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIEffect.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UITweens.h"
#include "frontend/core/UIUtils.h"
#include "frontend/lottery/ItemLottery.h"
#include "platform/ads/AdsManager.h"
#include "platform/sound/SoundManager.h"
#include "progression/chests/ChestData.h"
#include "progression/items/CurrencyData.h"
#include "progression/lottery/LotteryData.h"
#include "progression/lottery/LotteryDraw.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PopupLottery);

namespace {

// Summed frame times land a hair below a step's time; a step due within this counts as due.
constexpr float kDueTolerance = 1e-4f;

void PlaySound(SoundType type) {
    if (MyGame::soundManager) MyGame::soundManager->playSound(type);
}

void PlayButtonSound() {
    if (MyGame::soundManager) MyGame::soundManager->playButtonDefault();
}

std::shared_ptr<engine::Sprite> SpriteNamed(const std::string& name) {
    SpriteManager* sprites = SpriteManager::Instance();
    return sprites && !name.empty() ? sprites->GetSprite(name) : nullptr;
}

void ShowObject(engine::Component* c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}

}  // namespace

void PopupLottery::Init(engine::GameObject* root) {
    // Kept because the cell roots are looked up again on each Show.
    root_ = root;
    textPlay = UIUtils::getComponent<engine::Text>(root, ui::Popup_Lottery::Lottery_Button_Play_Text);
    buttonPlay = UIUtils::getComponent<engine::Button>(root, ui::Popup_Lottery::Lottery_Button_Play);
    upgradeRoot = UIUtils::getChildObject(root, ui::Popup_Lottery::Upgrade);
    info = UIUtils::getChildObject(root, ui::Popup_Lottery::Upgrade_Info);
    textTitle = UIUtils::getComponent<engine::Text>(root, ui::Popup_Lottery::Upgrade_Info_Text_Title);
    textOK = UIUtils::getComponent<engine::Text>(root, ui::Popup_Lottery::Upgrade_Info_Button_OK_Text);
    buttonClose = UIUtils::getComponent<engine::Button>(root, ui::Popup_Lottery::Upgrade_Info_Button_Close);
    buttonUpgrade = UIUtils::getComponent<engine::Button>(root, ui::Popup_Lottery::Upgrade_Info_Button_Upgrade);
    buttonOK = UIUtils::getComponent<engine::Button>(root, ui::Popup_Lottery::Upgrade_Info_Button_OK);
    itemChest = UIUtils::addComponent<ItemBase>(root, ui::Popup_Lottery::Upgrade_Info_Item_Chest);
    itemGem = UIUtils::addComponent<ItemBase>(root, ui::Popup_Lottery::Upgrade_Info_Button_Upgrade_Item_Gem);
    itemVideo = UIUtils::addComponent<ItemBase>(root, ui::Popup_Lottery::Upgrade_Info_Button_Upgrade_Item_Video);
    particleUpgrade =
        UIUtils::getComponent<UIEffect>(root, ui::Popup_Lottery::Upgrade_Effect_Upgrade_Root_Effect_ui_Chest_Upgrade);
    particleGetChest =
        UIUtils::getComponent<UIEffect>(root, ui::Popup_Lottery::Upgrade_Effect_Upgrade_Root_Effect_ui_GetChest);
    particleChestBGRoot = UIUtils::getChildObject(root, ui::Popup_Lottery::Upgrade_Info_Effect_BG_Root);
    particleChestFGRoot = UIUtils::getChildObject(root, ui::Popup_Lottery::Upgrade_Info_Effect_FG_Root);

    Localize(textPlay, STR::GET_CHEST);
    Localize(textTitle, STR::CONGRATULATIONS);
    Localize(textOK, STR::OK);
    if (buttonPlay) buttonPlay->onClick.AddListener([this] { Draw(); });
    // Closing keeps the chest just as OK does; only the button sound differs here.
    if (buttonClose) buttonClose->onClick.AddListener([this] { Take(); });
    if (buttonUpgrade) {
        buttonUpgrade->onClick.AddListener([this] {
            PlayButtonSound();
            Upgrade();
        });
    }
    if (buttonOK) {
        buttonOK->onClick.AddListener([this] {
            PlayButtonSound();
            Take();
        });
    }
}

const DBLottery* PopupLottery::lottery() const {
    return draw_ ? draw_->GetLottery() : nullptr;
}

ChestID PopupLottery::lotteryChestID() const {
    return draw_ ? draw_->GetLotteryChestID() : ChestID::NONE;
}

void PopupLottery::Show() {
    // A showing while a run or an upgrade is under way starts over: their timed steps end here.
    StopAllCoroutines();
    state_ = State::Waiting;
    shownChestID_ = ChestID::NONE;
    offerVideo_ = false;
    // Run and RevealUpgrade use draw_ without a null check, so it may only be dropped once the
    // coroutines above have been stopped.
    draw_.reset();
    if (MyGame::lottery && MyGame::data && MyGame::currencys && MyGame::chests) {
        draw_ = std::make_shared<LotteryDraw>(*MyGame::lottery, *MyGame::data, *MyGame::currencys, *MyGame::chests);
    } else {
        engine::Log::Error("the lottery needs the game's data services");
    }
    RebuildCells();
    if (upgradeRoot) upgradeRoot->SetActive(false);
    // Without the data services there is no draw, and the button stays off.
    if (buttonPlay) buttonPlay->SetInteractable(draw_ != nullptr);
}

void PopupLottery::FindRoots() {
    roots.clear();
    const auto& cells = ui::Popup_Lottery::Lottery_Items_Cells;
    const int count = MyGame::lottery ? MyGame::lottery->GetCount() : 0;
    for (int i = 0; i < count && i < static_cast<int>(cells.size()); ++i) {
        engine::GameObject* cellRoot = UIUtils::getChildObject(root_, cells[i]);
        // Stops at the first gap, so roots[i] stays the place of row i.
        if (!cellRoot) break;
        roots.push_back(cellRoot);
    }
}

void PopupLottery::RebuildCells() {
    for (const engine::Ref<ItemLottery>& item : items) {
        if (item) engine::Destroy(item->gameObject());
    }
    items.clear();
    FindRoots();
    if (!MyGame::lottery) return;
    const std::vector<DBLottery>& rows = MyGame::lottery->GetLotteryList();
    for (size_t i = 0; i < roots.size(); ++i) {
        const ItemLottery::Data data(rows[i].chestID);
        // One entry per root, in row order: Run uses the row index from the draw as an index into
        // items.
        items.emplace_back(UIManager::loadItem<ItemLottery>(roots[i], UIConst::ITEM_LOTTERY, &data));
    }
}

void PopupLottery::Draw() {
    if (state_ != State::Waiting || !draw_) return;
    PlayButtonSound();
    state_ = State::Running;
    if (buttonPlay) buttonPlay->SetInteractable(false);
    // The chest is decided here, before the light moves; the coroutine gets only the row's index.
    StartCoroutine(Run(draw_->Draw().index));
}

engine::Coroutine PopupLottery::Run(int stopIndex) {
    const int n = static_cast<int>(items.size());
    if (n > 0 && (stopIndex < 0 || stopIndex >= n)) {
        engine::Log::Warning("lottery row " + std::to_string(stopIndex) + " has no cell among " + std::to_string(n));
        // Folds the index into 0 to n - 1, also a negative one: with n = 8, -1 gives (-1 + 8) % 8
        // = 7 and 10 gives (2 + 8) % 8 = 2. Only the light's end changes, not the chest drawn.
        stopIndex = (stopIndex % n + n) % n;
    }
    // The light ends on cell (steps - 1) % n, so the step count has to make that equal stopIndex:
    // with n = 8 and stopIndex = 3, 20 steps would end on 19 % 8 = 3. Without cells there are no
    // steps, and the panel opens after the delay alone.
    const int steps = n > 0 ? LotteryData::GetWheelSteps(n, stopIndex) : 0;
    float elapsed = 0;
    int step = 0;
    while (step < steps) {
        co_await engine::NextFrame{};
        // Steps are measured against the total time rather than a timer reset per step, so no
        // remainder is lost: at step 0 with 0.1 s elapsed, the steps due at 0.03, 0.06 and 0.09
        // run, and the one at 0.12 waits.
        elapsed += engine::Time::unscaledDeltaTime();
        // Every step due by now, so a slow frame skips no cell and the light keeps its pace.
        while (step < steps && static_cast<float>(step + 1) * kStepInterval <= elapsed + kDueTolerance) {
            // The reference is empty once its cell is destroyed; the step still counts, so the
            // timing holds.
            if (ItemLottery* cell = items[static_cast<size_t>(step % n)].get())
                cell->Highlight(kHighlightHideTime, step == steps - 1);
            ++step;
        }
    }
    co_await engine::WaitForSecondsRealtime{kPanelDelay};
    ShowUpgradePanel();
    // The state is Won by now, so Draw ignores a press until the next Show.
    if (buttonPlay) buttonPlay->SetInteractable(true);
}

void PopupLottery::ShowUpgradePanel() {
    state_ = State::Won;
    if (upgradeRoot) upgradeRoot->SetActive(true);
    PlaySound(SoundType::LotteryPopup);
    if (info) UITweens::ScaleFrom(info->transform(), 0, 1, kInfoInDuration).SetUpdate(true);
    // Copied rather than read live, because an upgrade changes the draw's chest at once while the
    // panel follows later.
    shownChestID_ = draw_->GetLotteryChestID();
    ShowChest(shownChestID_);
    ShowUpgradeOffer();
    if (particleGetChest) particleGetChest->Play();
}

void PopupLottery::ShowUpgradeOffer() {
    const bool canUpgrade = draw_ && draw_->CanUpgrade();
    ShowObject(buttonUpgrade, canUpgrade);
    ShowObject(buttonOK, !canUpgrade);
    if (!canUpgrade) return;
    // Remembered so that Upgrade acts on what the button shows, even if a video becomes available
    // after the gem price was shown.
    offerVideo_ = AdsManager::CanShow();
    ShowObject(itemVideo, offerVideo_);
    ShowObject(itemGem, !offerVideo_);
    const std::string caption = StrData::GetStr(STR::UPGRADE);
    if (offerVideo_) {
        if (itemVideo) {
            const ItemBase::Data data(nullptr, caption, "");
            itemVideo->InitValue(&data);
        }
    } else if (itemGem) {
        const std::string gemIcon = MyGame::currencys ? MyGame::currencys->GetIcon(CurrencyID::GEM) : std::string();
        const ItemBase::Data data(SpriteNamed(gemIcon), caption, std::to_string(draw_->GetUpgradePrice()), false);
        itemGem->InitValue(&data);
    }
}

void PopupLottery::ShowChest(ChestID id) {
    // Without a chest the card and its effects stay as they were.
    if (!MyGame::chests || ChestData::IsNone(id)) return;
    const ChestData& chests = *MyGame::chests;
    if (itemChest) {
        const ItemBase::Data data(SpriteNamed(chests.GetIcon(id)), "", chests.GetName(id));
        itemChest->InitValue(&data);
    }
    if (particleChestBG) engine::Destroy(particleChestBG.get());
    if (particleChestFG) engine::Destroy(particleChestFG.get());
    // Cleared even when the new chest names no effect, so neither reference is left on the old
    // chest's effect.
    particleChestBG = nullptr;
    particleChestFG = nullptr;
    const DBChest& row = chests.GetChestByID(id);
    if (particleChestBGRoot && !row.effectBG.empty())
        particleChestBG = UIManager::loadEffect(particleChestBGRoot, row.effectBG);
    if (particleChestFGRoot && !row.effectFG.empty())
        particleChestFG = UIManager::loadEffect(particleChestFGRoot, row.effectFG);
}

void PopupLottery::Upgrade() {
    if (state_ != State::Won || !draw_ || !draw_->CanUpgrade()) return;
    if (offerVideo_) {
        if (!AdsManager::CanShow()) {
            // The offered video is gone: show the gem price rather than charge for what the button did not say.
            ShowUpgradeOffer();
            return;
        }
        // A video closed before its reward calls nothing, so the offer simply stays for another try.
        AdsManager::Show([self = engine::Ref<PopupLottery>(this), draw = draw_] {
            if (self) self->OnVideoWatched(draw);
        });
        // Nothing is upgraded yet: that happens in OnVideoWatched when the reward comes, and the
        // gem branch must not run as well.
        return;
    }
    switch (draw_->UpgradeWithGems()) {
        case LotteryUpgradeResult::Upgraded:
            OnUpgraded();
            break;
        case LotteryUpgradeResult::InsufficientGem:
            // State and offer stay, so the player can press again or take the chest as it is.
            if (UIManager* manager = MyGame::uiManager.get())
                manager->ShowMessage(StrData::GetStr(STR::INSUFFICIENT_GEM));
            break;
        case LotteryUpgradeResult::NotOffered:
            ShowUpgradeOffer();
            break;
    }
}

void PopupLottery::OnVideoWatched(const std::shared_ptr<LotteryDraw>& draw) {
    // The reward can arrive after a new Show, after Take or on a hidden popup; each case is
    // dropped here. The callback keeps its own draw alive, so a new draw cannot reuse that address
    // and pass the comparison by chance.
    if (draw != draw_ || state_ != State::Won || !gameObject()->activeInHierarchy()) return;
    if (draw_->UpgradeForVideo() == LotteryUpgradeResult::Upgraded) OnUpgraded();
}

void PopupLottery::OnUpgraded() {
    // The buttons switch before the better chest appears, as the draw already holds it and Take
    // would store it.
    ShowObject(buttonUpgrade, false);
    ShowObject(buttonOK, true);
    if (particleUpgrade) particleUpgrade->Play();
    PlaySound(SoundType::LotteryUpgrade);
    StartCoroutine(RevealUpgrade());
}

engine::Coroutine PopupLottery::RevealUpgrade() {
    co_await engine::WaitForSecondsRealtime{kUpgradeRevealDelay};
    // Read again after the wait: the draw now gives the upgraded kind, and ShowChest swaps the
    // effects along with the icon.
    shownChestID_ = draw_->GetLotteryChestID();
    ShowChest(shownChestID_);
}

void PopupLottery::Take() {
    if (state_ != State::Won || !draw_) return;
    // Set before the chest is handed over, so a second press of either button stops at the check
    // above.
    state_ = State::Taken;
    // The wheel is offered only while a slot is free; a debug run may still find the queue full.
    if (!draw_->Take()) engine::Log::Warning("every general chest slot is full: the lottery chest is not kept");
    if (UIManager* manager = MyGame::uiManager.get()) manager->BackMainMenu();
    Remove();
}

}  // namespace cargame
