#pragma once

#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A label. With richText the text may carry colour, bold, italic and size tags (see ParseRichText);
// runs() gives the styled pieces for drawing.
class Text : public Graphic {
public:
#define ENGINE_TEXT_FONT_STYLES(X) X(Normal) X(Bold) X(Italic) X(BoldAndItalic)
    enum class FontStyle { ENGINE_TEXT_FONT_STYLES(ENGINE_ENUMERATOR) };
#define ENGINE_TEXT_HORIZONTAL_WRAP_MODES(X) X(Wrap) X(Overflow)
    enum class HorizontalWrapMode { ENGINE_TEXT_HORIZONTAL_WRAP_MODES(ENGINE_ENUMERATOR) };
#define ENGINE_TEXT_VERTICAL_WRAP_MODES(X) X(Truncate) X(Overflow)
    enum class VerticalWrapMode { ENGINE_TEXT_VERTICAL_WRAP_MODES(ENGINE_ENUMERATOR) };

    static void Reflect(Fields<Text>& f);

    Text();

    // A font name under Fonts/ ("" is the interface's default font).
    std::string font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Shrinks (or grows) the size between the two limits so the text fits its rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    const std::string& text() const { return text_; }
    void SetText(std::string text);

    // The styled pieces of the text, in order; colours not set by tags are the text's colour.
    std::vector<TextRun> runs() const;
    // The text as read, without markup.
    std::string plainText() const;

private:
    std::string text_;
};

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::Text::FontStyle, ENGINE_TEXT_FONT_STYLES);
ENGINE_ENUM_NAMES_OF(engine::Text::HorizontalWrapMode, ENGINE_TEXT_HORIZONTAL_WRAP_MODES);
ENGINE_ENUM_NAMES_OF(engine::Text::VerticalWrapMode, ENGINE_TEXT_VERTICAL_WRAP_MODES);
