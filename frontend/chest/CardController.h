#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Animator.h"
#include "foundation/db/Enums.h"

namespace engine {
class Camera;
class Image;
class Material;
class MeshRenderer;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace cargame {

// The reward card of the chest stage. "Chuka" deals it out of the chest and ends with OnFinished, which shows
// its icon and count; "Reset" puts it away. The card itself is 3D; its icon and count are interface elements
// on the stage's own canvas, kept over the card's place on the screen.
class CardController : public engine::Behaviour, public engine::IAnimationEventReceiver {
public:
    static void Reflect(engine::Fields<CardController>& f);

    engine::Ref<engine::Animator> animator;
    // The card's look per item quality, indexed by ItemQualityID (GREEN, BLUE, PURPLE).
    std::vector<std::shared_ptr<engine::Material>> materials;
    engine::Ref<engine::MeshRenderer> mesh;
    engine::Ref<engine::Image> imageIcon;
    engine::Ref<engine::Text> textCount;
    bool showGetCarSound = false;

    // The interface element holding the icon and the count, and the camera the card is seen through.
    engine::Ref<engine::RectTransform> face;
    engine::Ref<engine::Camera> viewCamera;
    // The card's width in metres at scale 1; the face is scaled so its width covers it on the screen.
    float cardWidth = 1;

    void Open(std::shared_ptr<engine::Sprite> icon, float scale, ItemQualityID quality, int count, bool getCarSound);
    // Puts the card away, its icon and count with it.
    void Reset();
    // The end of "Chuka".
    void OnFinished();

    void OnAnimationEvent(std::string_view function, std::string_view param) override;
    void LateUpdate() override;

private:
    void PlaceFace();
};

}  // namespace cargame
