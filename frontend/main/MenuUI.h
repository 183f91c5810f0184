#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "foundation/db/Enums.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace cargame {

class ItemBase;

// Small steps the main menu and its chest widgets share; each accepts a missing element (a template without
// that child) and then does nothing.
struct MenuUI {
    // Switches the object only when its own flag differs, so a once-per-second refresh wakes nothing.
    static void SetShown(engine::GameObject* go, bool shown);
    static void SetShown(engine::Button* button, bool shown);
    static void SetText(engine::Text* text, const std::string& value);
    // A reminder badge shows its count, and only while there is something to collect.
    static void ShowBadge(ItemBase* badge, int count);
    // The chest kind's sprite at its own size.
    static void SetChestIcon(engine::Image* image, ChestID id);
    static void PlayButtonSound();
    static void OnClick(engine::Button* button, std::function<void()> action);
    // Raises `on` after clearing `off`: a trigger left set would otherwise fire the moment the state machine
    // comes back to where it waits for it.
    static void SetTrigger(engine::Animator* animator, std::string_view on, std::string_view off);
    // Whether the page of that screen id has its screen class built into the game; pages of later features
    // are not, and their buttons then do nothing.
    static bool ScreenExists(std::string_view screenId);
};

}  // namespace cargame
