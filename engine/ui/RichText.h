#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A stretch of text drawn in one style.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool italic = false;
    int size = 0;  // 0: the text's own font size
    bool operator==(const TextRun&) const = default;
};

// Splits marked-up text into runs. Understood tags, which nest:
//     <color=#rrggbb>, <color=#rrggbbaa>, <color=red> (the usual colour names) ... </color>
//     <b> ... </b>, <i> ... </i>, <size=N> ... </size>
// Anything else, a tag that is never closed, and a closing tag that does not match the innermost open one
// are kept as literal text. Adjacent runs of the same style are merged; no run is empty.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor);

// The text without its markup, as the player reads it.
std::string PlainText(const std::vector<TextRun>& runs);

}  // namespace engine
