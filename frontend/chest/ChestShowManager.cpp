/*
 * Runs one chest showing in steps that are pushed forward from two sides: taps come in through
 * Next, and the chest model's animation events come back through the callbacks handed over in
 * CreateChest. The end of the arrival leads to OpenChest, the lid's card event to OpenCard, and
 * the end of the closing to ShowFinished. When no model is on stage, OpenChest and CloseChest call
 * the following step themselves, so the cards do not depend on a chest. The flags showing_ and
 * closing_ decide whether a tap counts.
 */
#include "frontend/chest/ChestShowManager.h"

#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"
#include "foundation/boot/MyGame.h"
#include "frontend/chest/CameraController.h"
#include "frontend/chest/CardController.h"
#include "frontend/chest/ChestController.h"
#include "frontend/chest/LightController.h"
#include "frontend/core/SpriteManager.h"
#include "platform/sound/GameSound.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ChestShowManager);

ChestShowManager* ChestShowManager::Instance = nullptr;

void ChestShowManager::Reflect(engine::Fields<ChestShowManager>& f) {
    f("chests", &ChestShowManager::chests)("chestRoot", &ChestShowManager::chestRoot)(
        "lightController", &ChestShowManager::lightController)("cardController", &ChestShowManager::cardController)(
        "cameraController", &ChestShowManager::cameraController);
}

void ChestShowManager::Awake() {
    if (Instance && Instance != this) {
        engine::Log::Error("a second ChestShowManager on '" + gameObject()->name() + "' is ignored");
        return;
    }
    gameObject()->DontDestroyOnLoad();
    Instance = this;
    if (!chests.empty()) InitChest();
    // The stage registers itself before it is switched off, so it can be reached through Instance
    // while inactive.
    gameObject()->SetActive(false);
}

void ChestShowManager::OnDestroy() {
    // Only the registered stage clears the pointer; destroying a rejected second one leaves
    // Instance as it was.
    if (Instance == this) Instance = nullptr;
}

void ChestShowManager::InitChest() {
    chestMap.clear();
    for (const engine::Ref<ChestController>& chest : chests) {
        // If two models carry the same id, the later one in the list wins.
        if (chest) chestMap[chest->id] = chest;
    }
}

void ChestShowManager::Show(ChestID id, std::vector<CommonItemData> items, std::function<void()> finished) {
    rewards = std::move(items);
    onShowFinished = std::move(finished);
    // The rewards and the index must be set before CreateChest, because without a model the first
    // card is already dealt inside this call.
    cardIndex = 0;
    showing_ = true;
    closing_ = false;
    gameObject()->SetActive(true);
    GameSound::Play(SoundType::OpenBox);
    ReaetCard();
    CreateChest(id);
    // A kind without a model still shows its cards, without the chest around them.
    if (!currentChest) OpenChest();
}

void ChestShowManager::Next() {
    if (!showing_ || closing_) return;
    // cardIndex counts the cards already dealt. With three rewards the first comes without a tap,
    // taps at 1 and 2 deal the others, and the tap at 3 closes the chest.
    if (cardIndex < static_cast<int>(rewards.size())) {
        OpenChest();
    } else {
        CloseChest();
    }
}

void ChestShowManager::ReaetCard() {
    if (CardController* card = cardController.get()) card->Reset();
}

void ChestShowManager::CreateChest(ChestID id) {
    // ShowFinished only deactivates the stage, so the copy from the previous showing lives until
    // here.
    if (ChestController* previous = currentChest.get()) engine::Destroy(previous->gameObject());
    // Cleared ahead of the early returns, so that Show sees a null chest and starts the cards
    // itself.
    currentChest = nullptr;
    if (chestMap.empty() || !chestRoot) return;
    auto it = chestMap.find(id);
    if (it == chestMap.end() || !it->second) {
        engine::Log::Warning("the chest stage has no model for " + std::string(engine::EnumToName(id)));
        return;
    }
    engine::GameObject* copy = engine::Instantiate(*it->second->gameObject(), chestRoot.get());
    copy->SetActive(true);
    ChestController* chest = copy->GetComponent<ChestController>();
    currentChest = chest;
    chest->Show([this] { OpenLightAndCamera(); }, [this] { CloseLightAndCamera(); }, [this] { OpenCard(); },
                [this] { OpenChest(); }, [this] { ShowFinished(); });
}

// With a model no card is dealt here; it waits for the event in the lid's clip.
void ChestShowManager::OpenChest() {
    GameSound::Play(SoundType::CardFly);
    if (ChestController* chest = currentChest.get()) {
        chest->OpenOnce();
    } else {
        OpenCard();
    }
}

void ChestShowManager::CloseChest() {
    // From here until ShowFinished further taps are ignored, so the closing cannot be started
    // twice.
    closing_ = true;
    // The last card goes as the lid shuts, rather than hanging in the air while the chest leaves.
    ReaetCard();
    if (ChestController* chest = currentChest.get()) {
        chest->Close();
    } else {
        ShowFinished();
    }
}

void ChestShowManager::OpenCard() {
    CardController* card = cardController.get();
    // A card event that comes after the last reward is ignored.
    if (!card || cardIndex >= static_cast<int>(rewards.size())) return;
    const CommonItemData& item = rewards[static_cast<size_t>(cardIndex)];
    ++cardIndex;
    std::shared_ptr<engine::Sprite> icon;
    if (MyGame::GameDB && SpriteManager::instance) {
        const std::string name = item.GetIcon(*MyGame::GameDB);
        if (!name.empty()) icon = SpriteManager::instance->GetSprite(name);
    }
    const bool fragment = item.itemType == ItemType::CarFragment;
    card->Open(std::move(icon), item.GetSizeScale(), item.itemQuality, item.count, fragment);
}

void ChestShowManager::OpenLightAndCamera() {
    OpenLight();
    OpenCamera();
}

void ChestShowManager::OpenLight() {
    if (LightController* light = lightController.get()) light->Light1();
}

void ChestShowManager::OpenCamera() {
    if (CameraController* camera = cameraController.get()) camera->Camera1();
}

void ChestShowManager::CloseLightAndCamera() {
    CloseLight();
    CloseCamera();
}

void ChestShowManager::CloseLight() {
    if (LightController* light = lightController.get()) light->Light2();
}

void ChestShowManager::CloseCamera() {
    if (CameraController* camera = cameraController.get()) camera->Camera2();
}

void ChestShowManager::ShowFinished() {
    showing_ = false;
    closing_ = false;
    gameObject()->SetActive(false);
    // Moved to a local and called last, so the callback may start a new showing: its Show can
    // assign onShowFinished without replacing the running function, and its state is not reset
    // afterwards.
    if (auto finished = std::move(onShowFinished)) finished();
}

}  // namespace cargame
