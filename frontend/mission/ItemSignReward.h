#pragma once

#include <array>
#include <string>

#include "engine/core/Object.h"
#include "foundation/db/Enums.h"
#include "foundation/items/CommonItemData.h"
#include "frontend/core/IScreen.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace cargame {

class UIEffect;

// One day of the sign-in week (template "Item_SignReward"): its label, its gift and the gift's caption. Today's
// gift, not yet collected, is framed and glows; a collected day is dimmed under a check; tomorrow's carries a
// tag. Day 7 is the large tile.
class ItemSignReward : public IScreen {
public:
    struct Data : ScreenData {
        int day;
        CommonItemData commonItem;
        bool isChecked;
        bool isSelected;
        std::string name;
        Data(int day, CommonItemData commonItem, bool isChecked, bool isSelected, std::string name)
            : day(day),
              commonItem(std::move(commonItem)),
              isChecked(isChecked),
              isSelected(isSelected),
              name(std::move(name)) {}
    };
    static constexpr int LAST_DAY = 6;
    static const std::array<STR, LAST_DAY + 1> DAY_LABELS;

    void Init(engine::GameObject* item) override;
    // Requires an ItemSignReward::Data.
    void InitValue(const ScreenData* data) override;
    void Show() override {}
    void Hide() override {}

    void SetChecked(bool checked);
    void SetSelected(bool selected);
    // Tomorrow's gift.
    void SetNext(bool next);
    // The stamp of a gift just collected.
    void PlayCollected();

    engine::Image* ImageIcon = nullptr;
    engine::Text* textCount = nullptr;
    engine::Text* textDay = nullptr;
    engine::Text* textName = nullptr;
    engine::GameObject* imageSelected = nullptr;
    engine::GameObject* imageMask = nullptr;
    engine::GameObject* imageNext = nullptr;
    engine::GameObject* effectBG = nullptr;
    engine::GameObject* effectFG = nullptr;
    int day = 0;

private:
    void Decorate(engine::GameObject* holder, const std::string& effect);

    engine::Ref<engine::GameObject> effectSelected;
    UIEffect* effectCollect = nullptr;
};

}  // namespace cargame
