#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "foundation/db/Enums.h"
#include "foundation/items/CommonItemData.h"

namespace cargame {

class CardController;
class CameraController;
class ChestController;
class LightController;

// The chest stage (template "ChestShow/ChestStage" in the first scene, kept for the run): a copy of the chest
// model of the opened kind comes on stage, opens with light and camera moves, deals one reward card per item,
// one per Next, and closes; then the stage switches itself off and onShowFinished is raised.
//
// The models in `chests` are inactive objects of the stage; each showing works on a copy under `chestRoot`.
class ChestShowManager : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<ChestShowManager>& f);

    static ChestShowManager* Instance;

    std::function<void()> onShowFinished;
    std::vector<engine::Ref<ChestController>> chests;
    engine::Ref<engine::GameObject> chestRoot;
    engine::Ref<ChestController> currentChest;
    std::map<ChestID, engine::Ref<ChestController>> chestMap;
    engine::Ref<LightController> lightController;
    engine::Ref<CardController> cardController;
    std::vector<CommonItemData> rewards;
    int cardIndex = 0;
    engine::Ref<CameraController> cameraController;

    // Starts the presentation of `rewards` (already given to the player). The first card is dealt by itself at
    // the end of the chest's arrival.
    void Show(ChestID id, std::vector<CommonItemData> rewards, std::function<void()> onShowFinished);
    // A tap: the next card, or after the last one the chest closes.
    void Next();
    bool IsShowing() const { return showing_; }

    void ReaetCard();
    void CreateChest(ChestID id);
    void OpenChest();
    void CloseChest();
    void OpenCard();
    void OpenLightAndCamera();
    void OpenLight();
    void OpenCamera();
    void CloseLightAndCamera();
    void CloseLight();
    void CloseCamera();
    void ShowFinished();
    void InitChest();

    void Awake() override;
    void OnDestroy() override;

private:
    bool showing_ = false;
    bool closing_ = false;
};

}  // namespace cargame
