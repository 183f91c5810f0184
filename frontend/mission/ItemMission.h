#pragma once

#include <functional>

#include "frontend/core/IScreen.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace cargame {

class ItemBase;

// One mission (template "Item_Mission"): its icon and description, the progress of its counter toward the
// target, and its reward. A completed mission offers "Collect"; a collected one says so.
class ItemMission : public IScreen {
public:
    struct Data : ScreenData {
        int missionID;
        explicit Data(int missionID) : missionID(missionID) {}
    };

    void Init(engine::GameObject* item) override;
    // Requires an ItemMission::Data.
    void InitValue(const ScreenData* data) override;
    void Show() override {}
    void Hide() override {}

    engine::Image* ImageIcon = nullptr;
    engine::GameObject* imageGot = nullptr;
    engine::Text* textName = nullptr;
    engine::Text* textValue = nullptr;
    engine::Text* textReward = nullptr;
    engine::Image* imageProgress = nullptr;
    ItemBase* itemGem = nullptr;
    engine::Button* btnFinish = nullptr;
    engine::CanvasGroup* groupRoot = nullptr;
    int missionID = 0;
    std::function<void(int)> OnGotReward;
};

}  // namespace cargame
