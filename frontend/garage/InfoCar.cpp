/*
 * Fills the garage card of one car from the car tables and the player's data. Init finds the text
 * fields and adds one bar component per attribute, and has to run before InitValue, which writes
 * the name, the level and each bar for the car it is given. A bar's place in items is also its
 * CarAttributeID, which ties the two methods together.
 */
#include "frontend/garage/InfoCar.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "frontend/garage/ItemCarAttribute.h"
#include "frontend/main/MenuUI.h"
#include "progression/cars/CarData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(InfoCar);

void InfoCar::Init(engine::GameObject* item) {
    textName = UIUtils::getComponent<engine::Text>(item, ui::Info_Car::Name_Text);
    textLevelTitle = UIUtils::getComponent<engine::Text>(item, ui::Info_Car::Level_Text_Name);
    textLevelValue = UIUtils::getComponent<engine::Text>(item, ui::Info_Car::Level_Text_Value);
    static_assert(ui::Info_Car::Attributes.size() == static_cast<size_t>(CarAttributeID::COUNT),
                  "one bar per car attribute");
    // A second Init starts from an empty list instead of appending the bars again.
    items.clear();
    const int count = MyGame::cars ? MyGame::cars->GetAttributeCount() : static_cast<int>(CarAttributeID::COUNT);
    for (int i = 0; i < count && i < static_cast<int>(ui::Info_Car::Attributes.size()); ++i)
        items.push_back(UIUtils::addComponent<ItemCarAttribute>(item, ui::Info_Car::Attributes[i]));
}

void InfoCar::InitValue(const ScreenData* aData) {
    // Stored before the data check, so carID() answers for the new car even when nothing can be
    // drawn.
    carID_ = DataAs<Data>(aData).carID;
    const CarData* cars = MyGame::cars;
    const GameData* data = MyGame::data;
    if (!cars || !data) return;
    MenuUI::SetText(textName, cars->GetCarName(carID_));
    // Levels are stored from 0, so a stored 0 reads as level 1.
    MenuUI::SetText(textLevelValue, std::to_string(data->GetCarLevel(carID_) + 1));
    MenuUI::SetText(textLevelTitle, StrData::GetStr(STR::LEVEL));
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        // An empty slot is skipped but keeps its place, so later bars still match their attribute.
        if (!items[i]) continue;
        const auto attribute = static_cast<CarAttributeID>(i);
        // With no addon and a minimum of 0, the bar shows value over maximum: 30 of 120 fills 25
        // percent.
        const ItemCarAttribute::Data row(cars->GetAttributeName(attribute), cars->GetAttributeValue(carID_, attribute),
                                         0, 0, cars->GetAttributeMax(attribute));
        items[i]->InitValue(&row);
    }
}

}  // namespace cargame
