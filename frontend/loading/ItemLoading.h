#pragma once

#include "foundation/db/Enums.h"
#include "frontend/core/IScreen.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace cargame {

// One page of the loading screen's guide ("Item_Loading"): the picture and texts of a loading-guide row.
class ItemLoading : public IScreen {
public:
    struct Data : ScreenData {
        LoadingGuideID id;
        explicit Data(LoadingGuideID id) : id(id) {}
    };

    void Init(engine::GameObject* item) override;
    // Requires an ItemLoading::Data; a guide id without a row leaves the page as it was.
    void InitValue(const ScreenData* data) override;
    void Show() override {}
    void Hide() override {}

    engine::Image* imageBG = nullptr;
    engine::Text* textInfo = nullptr;
    engine::Text* textNitro = nullptr;
    engine::Text* textLeft = nullptr;
    engine::Text* textRight = nullptr;
};

}  // namespace cargame
