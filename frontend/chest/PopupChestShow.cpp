/*
 * Runs the opening of one chest from request to close. InitValue settles which rewards to show,
 * dealing them through the chest rules only when the request brings none, and hands them to the
 * chest stage. From then on taps on the full button go to the stage, which keeps its own place in
 * the sequence, and the stage's finish callback removes the popup. With no stage the popup gives
 * way to the plain item list.
 */
#include "frontend/chest/PopupChestShow.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/strings/StrData.h"
#include "frontend/chest/ChestShowManager.h"
#include "frontend/core/LocalizedText.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UITweens.h"
#include "frontend/core/UIUtils.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/sound/SoundManager.h"
#include "progression/chests/ChestData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PopupChestShow);

namespace {

constexpr float kMaskAlpha = 0.72f;
constexpr float kMaskFadeSeconds = 0.3f;

}  // namespace

void PopupChestShow::Init(engine::GameObject* item) {
    buttonAny = UIUtils::getComponent<engine::Button>(item, ui::Popup_ChestShow::Button_Any);
    imageMask = UIUtils::getComponent<engine::Image>(item, ui::Popup_ChestShow::Mask);
    Localize(UIUtils::getComponent<engine::Text>(item, ui::Popup_ChestShow::Text_Hint), STR::TAP_TO_CONTINUE);
    if (buttonAny) {
        buttonAny->onClick.AddListener([] {
            if (MyGame::soundManager) MyGame::soundManager->playButtonDefault();
            if (ChestShowManager* stage = ChestShowManager::Instance) stage->Next();
        });
    }
}

// Runs on every enabling, so the mask starts clear again each time the popup comes up.
void PopupChestShow::OnEnable() {
    if (imageMask) UITweens::FadeGraphic(*imageMask, 0, kMaskAlpha, kMaskFadeSeconds).SetUpdate(true);
}

void PopupChestShow::InitValue(const ScreenData* data) {
    const Data& request = DataAs<Data>(data);
    const ChestID id = request.id;
    // Rewards given earlier need no service, so only a chest still to be dealt gives up here.
    if (!request.dealt && !MyGame::chests) {
        engine::Log::Error("PopupChestShow: no chest service to open " + std::string(engine::EnumToName(id)));
        Remove();
        return;
    }
    const std::vector<CommonItemData> rewards = request.dealt ? *request.dealt : MyGame::chests->DealRewards(id);
    if (ChestShowManager* stage = ChestShowManager::Instance) {
        // The stage calls back many taps later, when the popup may be destroyed; the Ref then
        // reads as null, where a plain pointer would dangle.
        stage->Show(id, rewards, [self = engine::Ref<PopupChestShow>(this)] {
            if (self) self->Remove();
        });
    } else {
        ShowWithoutStage(rewards);
    }
    // Reported for dealt and undealt chests alike, with or without a stage.
    AnalyticsManager::OpenChest(id);
}

void PopupChestShow::ShowWithoutStage(const std::vector<CommonItemData>& rewards) {
    engine::Log::Warning("PopupChestShow: no chest stage; the rewards are listed instead");
    Remove();
    if (UIManager* manager = UIManager::Instance()) manager->ShowGetItems(rewards);
}

}  // namespace cargame
