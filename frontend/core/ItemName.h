#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace cargame {

// The name plate of a rival car (template "UI/Items/Item_Name"). It lives on the interface's name layer and
// follows the screen position of its car, seen through the main (race) camera; it hides while the car is
// behind the camera and goes when the car goes.
class ItemName : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<ItemName>& f);

    // Where the plates go: "Canvas/Layer_Names" (under every panel), else the layer itself.
    static constexpr const char* kNamesLayer = "Canvas/Layer_Names";

    // A plate for `target` showing `name`; null (logged) without an interface layer or template.
    static ItemName* Create(engine::GameObject* target, const std::string& name);

    engine::Text* text = nullptr;
    // Height of the plate above the car's origin, in metres.
    float heightOffset = 1.6f;

    // Shows `name`; the plate grows wider than its template when the name needs the room.
    void SetName(const std::string& name);
    // Width in pixels of `name` in the plate's bold face at `fontSize`.
    static float NameWidth(const std::string& name, int fontSize);
    void Follow(engine::GameObject* target);
    engine::GameObject* target() const { return target_.get(); }
    // Puts the plate at its car's place on the screen.
    void UpdateRotate();
    // Whether the plate is showing now (its car is in front of the camera).
    bool IsShowing() const;

    void Awake() override;
    void LateUpdate() override;

private:
    // Puts every plate of `layer` at its car, then moves the plates of farther cars up where they would cover a
    // nearer car's plate, and draws nearer plates over farther ones.
    static void LayOutPlates(engine::Transform& layer);

    engine::Ref<engine::GameObject> target_;
    bool following_ = false;
    float templateWidth_ = -1;  // the plate's width as the template made it
    float distance_ = 0;        // of its car from the camera, when last seen
};

}  // namespace cargame
