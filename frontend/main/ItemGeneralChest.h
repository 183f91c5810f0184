#pragma once

#include <functional>

#include "foundation/db/Enums.h"
#include "frontend/core/IScreen.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

namespace cargame {

// One general chest slot of the main menu ("Item_GeneralChest"): empty; holding a chest that can be set
// unlocking (while no other slot unlocks); unlocking, with its countdown and a quick open; or ready to open.
class ItemGeneralChest : public IScreen {
public:
    struct Data : ScreenData {
        ChestID id;
        int index;
        Data(ChestID id, int index) : id(id), index(index) {}
    };
    // Animator triggers of the icon's shake and of the activate button's pulse.
    static constexpr const char* kPlay = "Play";
    static constexpr const char* kStop = "Stop";

    void Init(engine::GameObject* item) override;
    // Requires an ItemGeneralChest::Data; shows the slot's state at this moment.
    void InitValue(const ScreenData* data) override;
    void Show() override {}
    void Hide() override {}

    // Each replaces the single stored callback.
    void AddOnActiveEvent(std::function<void(int)> action) { onActive = std::move(action); }
    void AddOnOpenEvent(std::function<void(int, ChestID)> action) { onOpen = std::move(action); }
    void AddOnQuickEvent(std::function<void(int, ChestID)> action) { onQuick = std::move(action); }

    engine::GameObject* countdown = nullptr;
    engine::Button* buttonActive = nullptr;
    engine::Button* buttonOpen = nullptr;
    engine::Button* buttonQuick = nullptr;
    engine::Image* imageIcon = nullptr;
    engine::Text* textCountDown = nullptr;
    engine::Text* textOpenNow = nullptr;
    engine::Text* textQuick = nullptr;
    ChestID id = ChestID::NONE;
    int index = 0;
    engine::GameObject* effectActive = nullptr;
    engine::Animator* animShake = nullptr;
    engine::Animator* animActive = nullptr;
    std::function<void(int)> onActive;
    std::function<void(int, ChestID)> onOpen;
    std::function<void(int, ChestID)> onQuick;
};

}  // namespace cargame
