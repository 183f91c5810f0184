/*
 * Runs a reward card in two phases. Open fills in the icon, count and material while icon and
 * count are still hidden, then fires the dealing animation; that clip's "OnFinished" event comes
 * back through OnAnimationEvent and reveals them. Separately, LateUpdate projects the 3D card onto
 * the screen and fits the interface face over it.
 */
#include "frontend/chest/CardController.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "frontend/chest/AnimatorTriggers.h"
#include "platform/sound/GameSound.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(CardController);

namespace {

void SetShown(engine::Component* element, bool shown) {
    if (element) element->gameObject()->SetActive(shown);
}

}  // namespace

void CardController::Reflect(engine::Fields<CardController>& f) {
    f("animator", &CardController::animator)("materials", &CardController::materials)("mesh", &CardController::mesh)(
        "imageIcon", &CardController::imageIcon)("textCount", &CardController::textCount)(
        "face", &CardController::face)("viewCamera", &CardController::viewCamera)("cardWidth",
                                                                                  &CardController::cardWidth);
}

void CardController::Open(std::shared_ptr<engine::Sprite> icon, float scale, ItemQualityID quality, int count,
                          bool getCarSound) {
    // Kept for later: the sound is not played here but in OnFinished, when the icon and count
    // appear.
    showGetCarSound = getCarSound;
    if (engine::Image* image = imageIcon.get()) {
        SetShown(image, false);
        image->sprite = std::move(icon);
        image->transform().SetLocalScale({scale, scale, scale});
        image->SetNativeSize();
    }
    if (engine::Text* text = textCount.get()) {
        text->SetText(std::to_string(count));
        SetShown(text, false);
    }
    const auto index = static_cast<size_t>(quality);
    if (!materials.empty() && mesh) {
        // A quality beyond the list leaves the mesh with the material it had and logs a warning;
        // an empty list or a missing mesh skips the step silently.
        if (index < materials.size()) {
            mesh->SetSharedMaterial(materials[index]);
        } else {
            engine::Log::Warning("CardController: no card material for quality " + std::to_string(index));
        }
    }
    FireTrigger(animator, "Chuka");
}

void CardController::Reset() {
    SetShown(imageIcon.get(), false);
    SetShown(textCount.get(), false);
    FireTrigger(animator, "Reset");
}

void CardController::OnFinished() {
    SetShown(imageIcon.get(), true);
    SetShown(textCount.get(), true);
    if (showGetCarSound) GameSound::Play(SoundType::GetCar);
}

void CardController::OnAnimationEvent(std::string_view function, std::string_view /*param*/) {
    // The name has to match the event text in the clip exactly; any other name only logs a
    // warning.
    if (function == "OnFinished") {
        OnFinished();
        return;
    }
    engine::Log::Warning("CardController on '" + gameObject()->GetPath() + "': no event '" + std::string(function) +
                         "'");
}

void CardController::LateUpdate() {
    PlaceFace();
}

void CardController::PlaceFace() {
    engine::RectTransform* rect = face.get();
    const engine::Camera* camera = viewCamera.get();
    // The face's own width is the divisor further down, so a zero or negative width must leave
    // here.
    if (!rect || !camera || rect->sizeDelta().x <= 0) return;
    const engine::Vector3 centre = camera->WorldToScreenPoint(transform().position());
    // The card's half width is projected from its local x axis, so distance and rotation both
    // change the result. With the centre at x 400 and the edge at 450, the card is 100 pixels
    // wide; a canvas scale of 2 makes that 50 units, and a face 200 units wide gets scale 0.25.
    const engine::Vector3 edge = camera->WorldToScreenPoint(transform().TransformPoint({cardWidth * 0.5f, 0, 0}));
    const engine::Canvas* canvas = rect->rootCanvas();
    const float canvasScale = canvas ? canvas->scaleFactor() : 1.0f;
    // Behind the camera the projection mirrors: the card cannot be seen there, so neither is its face.
    const float width = centre.z > 0 ? 2 * std::abs(edge.x - centre.x) / canvasScale : 0;
    const float s = width / rect->sizeDelta().x;
    // The position is passed on as projected; only the width above is divided by the canvas scale.
    rect->SetPosition({centre.x, centre.y, 0});
    rect->SetLocalScale({s, s, 1});
}

}  // namespace cargame
