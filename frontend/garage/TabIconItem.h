#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frontend/core/IScreen.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace cargame {

// One tab of a strip (a TabGroupItem): an icon with the marks of its state, and a toggle of the strip's
// exclusive group. In the garage a tab is a car ("Item_Car"), its id the car's index.
class TabIconItem : public IScreen {
public:
    enum class Status : int {
        Locked = 0,  // not unlocked by rank yet
        NotOwn = 1,  // unlocked, not owned
        Owned = 2,   // owned, not in use
        Using = 3,   // the car in use
    };

    struct Data : ScreenData {
        int id = 0;
        std::shared_ptr<engine::Sprite> spriteIcon;
        std::optional<std::string> text;
        engine::ToggleGroup* toggleGroup = nullptr;
        Status status = Status::Owned;
        Data(int id, std::shared_ptr<engine::Sprite> spriteIcon, std::optional<std::string> text,
             engine::ToggleGroup* toggleGroup, Status status)
            : id(id),
              spriteIcon(std::move(spriteIcon)),
              text(std::move(text)),
              toggleGroup(toggleGroup),
              status(status) {}
        Data(int id, engine::ToggleGroup* toggleGroup) : id(id), toggleGroup(toggleGroup) {}
    };

    // Raised with the tab's id when its toggle turns on (by a click or by SetSelected); set by the strip.
    std::function<void(int)> OnTabSelected;

    void Init(engine::GameObject* item) override;
    // Requires a TabIconItem::Data: the id, the icon at its own size, the info text when given, the status, and
    // the toggle joined to the group.
    void InitValue(const ScreenData* data) override;
    void Show() override {}
    void Hide() override {}

    // The icon greyed for Locked and NotOwn; "Image_Selected" for Using, "Image_Lock" for Locked, "Image_Owned"
    // for Owned and Using.
    void SetStatus(Status s);
    Status GetStatus() const { return status_; }
    void SetInfo(const std::string& info);
    void ShowGrayIcon(bool isShow);
    void ShowSelectedIcon(bool isShow);
    void ShowLock(bool isShow);
    void ShowOwned(bool isShow);
    // The badge of a car that can be upgraded now.
    void UpdateRemind(bool isShow);
    int GetId() const { return id; }
    // Turns the toggle on or off; turning it on raises OnTabSelected.
    void SetSelected(bool selected);
    bool IsSelected() const;

    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Toggle* toggle = nullptr;
    int id = 0;
    engine::Image* imageBG = nullptr;
    engine::Image* imageIcon = nullptr;
    engine::Image* imageSelected = nullptr;
    engine::Image* imageLock = nullptr;
    engine::Image* imageOwned = nullptr;
    engine::Text* textInfo = nullptr;
    engine::GameObject* itemRemind = nullptr;

private:
    Status status_ = Status::Owned;
};

}  // namespace cargame
