/*
 * Checks that markup is split into runs of text, each with its colour, weight and size, and that
 * markup which does not parse is kept as literal text. A table drives the parser directly, and a
 * separate test goes through the Text component, which supplies the base colour and can turn
 * parsing off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Differs from the tag colours used below, so a run that wrongly keeps or loses a tag's colour
// shows up.
const Color kBase(0.2f, 0.2f, 0.2f, 1);
const Color kRed(1, 0, 0, 1);
const Color kBlue(0, 0, 1, 1);
const Color kYellow(1, 1, 0, 1);

// The defaults describe text outside any tag; size 0 means that no size tag applies.
struct Expected {
    std::string text;
    Color color = kBase;
    bool bold = false;
    int size = 0;
};

struct Case {
    const char* input;
    std::vector<Expected> runs;
};

class RichTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextTest, SplitsIntoStyledRuns) {
    const Case& c = GetParam();
    const std::vector<TextRun> runs = ParseRichText(c.input, kBase);
    // Fatal on purpose: the loop indexes both lists by the same i and would run past the shorter
    // one.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.input;
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << c.input << " run " << i);
        EXPECT_EQ(runs[i].text, c.runs[i].text);
        // The tolerance is finer than one step of an 8-bit channel (about 0.0039), so a colour off
        // by one is still caught.
        EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-3f);
        EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-3f);
        EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-3f);
        EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-3f);
        EXPECT_EQ(runs[i].bold, c.runs[i].bold);
        EXPECT_EQ(runs[i].size, c.runs[i].size);
    }
}

// Closing an inner colour returns to the outer one, and tags around nothing yield no run. In the
// crossed case the closing b falls inside the colour span, so both b tags stay literal while the
// colour still applies to "x</b>".
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTest,
    ::testing::Values(
        Case{"", {}}, Case{"plain words", {{"plain words"}}},
        Case{"Win <color=#ff0000>500</color> coins", {{"Win "}, {"500", kRed}, {" coins"}}},
        Case{"<color=#FF0000>caps</color>", {{"caps", kRed}}},
        Case{"<color=#0000ff80>half</color>", {{"half", Color(0, 0, 1, 128.0f / 255.0f)}}},
        Case{"<color=#ff0000>r<color=#0000ff>b</color>r</color>", {{"r", kRed}, {"b", kBlue}, {"r", kRed}}},
        Case{"<color=yellow>gold</color>", {{"gold", kYellow}}},
        Case{"<color=\"#ff0000\">quoted</color>", {{"quoted", kRed}}},
        Case{"<b>Bold</b> and <size=20>big</size>", {{"Bold", kBase, true}, {" and "}, {"big", kBase, false, 20}}},
        Case{"<color=#ff0000></color>", {}},
        // Malformed markup is shown as written.
        Case{"<color=#ff00>short</color>", {{"<color=#ff00>short</color>"}}},
        Case{"<color=#gg0000>hex</color>", {{"<color=#gg0000>hex</color>"}}},
        Case{"<color=#ff0000>never closed", {{"<color=#ff0000>never closed"}}},
        Case{"stray</color> close", {{"stray</color> close"}}},
        Case{"<color=#ff0000 unterminated", {{"<color=#ff0000 unterminated"}}},
        Case{"1 < 2 and 3 > 2", {{"1 < 2 and 3 > 2"}}}, Case{"<>", {{"<>"}}},
        Case{"<size=-3>x</size>", {{"<size=-3>x</size>"}}}, Case{"<blink>x</blink>", {{"<blink>x</blink>"}}},
        Case{"<b><color=#ff0000>x</b></color>", {{"<b>"}, {"x</b>", kRed}}}));

TEST(TextTest, RunsTakeTheTextColourAndRichTextCanBeOff) {
    World world;
    GameObject* go = GameObject::CreateUI("Label");
    Text* text = go->AddComponent<Text>();
    text->color = kBlue;
    text->SetText("a<color=#ff0000>b</color>");
    ASSERT_EQ(text->runs().size(), 2u);
    EXPECT_EQ(text->runs()[0].color, kBlue);
    EXPECT_EQ(text->plainText(), "ab");
    // A bare field write with no SetText after it, so runs() and plainText() must reflect the flag
    // when they are next read.
    text->richText = false;
    ASSERT_EQ(text->runs().size(), 1u);
    EXPECT_EQ(text->plainText(), "a<color=#ff0000>b</color>");
}

}  // namespace
}  // namespace engine
