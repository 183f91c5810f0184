#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "foundation/db/Enums.h"
#include "foundation/state/ListenerList.h"

namespace engine {
class Text;
}

namespace cargame {

// Keeps a text in the player's language: it shows what its source makes (a string key's text, or a text made
// from several) and sets it again whenever the language changes (StrData::onLanguageChanged), shown or not.
// Screens do not attach it themselves; they call Localize for each text they set once, at Init.
class LocalizedText : public engine::Behaviour {
public:
    LocalizedText();
    ~LocalizedText() override;

    std::function<std::string()> source;
    void Refresh();

private:
    ListenerList<>::Handle subscription_ = 0;
};

// Shows `key` (or what `source` makes) in `text` now and in every later language. A text localized again takes
// the new source. Nothing for a missing text.
void Localize(engine::Text* text, STR key);
void Localize(engine::Text* text, std::function<std::string()> source);

}  // namespace cargame
