/*
 * Holds a label's string and turns it into styled runs on request. Nothing is cached: runs() and
 * plainText() work from the current text, colour and richText flag at each call.
 */
#include "engine/ui/Text.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Text);

void Text::Reflect(Fields<Text>& f) {
    f.Inherit<Graphic>().Property("text", &Text::text, &Text::SetText)("font", &Text::font)(
        "fontSize", &Text::fontSize)("fontStyle", &Text::fontStyle)("lineSpacing", &Text::lineSpacing)(
        "richText", &Text::richText)("alignment", &Text::alignment)("horizontalOverflow", &Text::horizontalOverflow)(
        "verticalOverflow", &Text::verticalOverflow)("resizeTextForBestFit", &Text::resizeTextForBestFit)(
        "resizeTextMinSize", &Text::resizeTextMinSize)("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

// Dark grey reads on the light panels of the interface.
Text::Text() {
    color = Color(0.196f, 0.196f, 0.196f, 1);
}

void Text::SetText(std::string text) {
    text_ = std::move(text);
}

std::vector<TextRun> Text::runs() const {
    if (!richText) {
        // Plain mode gives no runs for empty text, otherwise one run in the text's colour.
        if (text_.empty()) return {};
        return {TextRun{text_, color}};
    }
    return ParseRichText(text_, color);
}

std::string Text::plainText() const {
    // Built from runs(), so with richText off any tags stay in the result as literal characters.
    return PlainText(runs());
}

}  // namespace engine
