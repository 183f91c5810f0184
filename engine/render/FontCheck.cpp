#include "engine/render/FontCheck.h"

#include <exception>
#include <memory>

#include "engine/assets/AssetCheck.h"
#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterFontCheck() {
    static const bool registered = [] {
        // One library for the whole check, as the renderer keeps one: each family is looked up once.
        auto fonts = std::make_shared<FontLibrary>();
        RegisterObjectCheck([fonts](const GameObject& object, const std::function<void(const std::string&)>& error) {
            const Text* text = object.GetComponent<Text>();
            if (!text) return;
            try {
                fonts->Get(text->font);
            } catch (const std::exception& e) {
                error(std::string("Text: font '") + text->font + "': " + e.what());
            }
        });
        return true;
    }();
    (void)registered;
}

}  // namespace engine
