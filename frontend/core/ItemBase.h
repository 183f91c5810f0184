#pragma once

#include <memory>
#include <string>

#include "frontend/core/IScreen.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace cargame {

// The generic item: an icon, a title and an info text (badges, counters, price tags). Each of the three
// may be missing from a template.
class ItemBase : public IScreen {
public:
    struct Data : ScreenData {
        std::shared_ptr<engine::Sprite> icon;
        std::string info;
        std::string title;
        bool setIconNativeSize = true;
        Data(std::shared_ptr<engine::Sprite> icon, std::string info, std::string title, bool setIconNativeSize = true)
            : icon(std::move(icon)), info(std::move(info)), title(std::move(title)),
              setIconNativeSize(setIconNativeSize) {}
    };

    void Init(engine::GameObject* item) override;
    // Requires an ItemBase::Data. A null icon keeps the image as it was; the texts are always written.
    void InitValue(const ScreenData* aData) override;
    void Show() override {}
    void Hide() override {}

    engine::Image* imageIcon = nullptr;
    engine::Text* textTitle = nullptr;
    engine::Text* textInfo = nullptr;
};

}  // namespace cargame
