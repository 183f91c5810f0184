/*
 * Tests a text field from focus to the end of an edit: what it accepts, what it shows and which
 * callbacks it makes. The fixture builds one field with a text and a placeholder child and records
 * both callbacks in lists. A test normally clicks at {300, 300} to focus it before using Type or
 * Press, because an unfocused field takes no input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestWorld.h"

namespace engine::testing {
namespace {

class InputFieldTest : public UiTest {
protected:
    // The box covers x 150 to 450 and y 275 to 325, so a click at {300, 300} lands on the field
    // and one at {900, 500} misses it. The closing Step lets the new components run once before
    // the test body.
    InputFieldTest() {
        GameObject* go = Box("Nickname", {300, 300}, {300, 50});
        field = go->AddComponent<InputField>();
        GameObject* label = GameObject::CreateUI("Text", go);
        field->textComponent = label->AddComponent<Text>();
        GameObject* hint = GameObject::CreateUI("Placeholder", go);
        field->placeholder = hint->AddComponent<Text>();
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        field->onValueChanged.AddListener([this](const std::string& s) { changed.push_back(s); });
        Step();
    }

    // The whole string arrives in one step, which is why typing a word gives a single
    // onValueChanged entry.
    void Type(const std::string& text) {
        Input::InjectText(text);
        Step();
    }
    void Press(KeyCode key) {
        Input::InjectKey(key, true);
        Input::InjectKey(key, false);
        Step();
    }

    InputField* field = nullptr;
    std::vector<std::string> ended, changed;
};

TEST_F(InputFieldTest, TakesTextOnlyWhileFocusedByAClick) {
    // Text typed without focus is dropped, not saved up: it does not turn up after the click
    // below.
    Type("ignored");
    EXPECT_EQ(field->text(), "");
    Click({300, 300});
    EXPECT_TRUE(field->isFocused());
    Type("Racer");
    EXPECT_EQ(field->text(), "Racer");
    EXPECT_EQ(field->textComponent->text(), "Racer");
    EXPECT_FALSE(field->placeholder->enabled()) << "the hint hides once there is text";
    EXPECT_EQ(changed, (std::vector<std::string>{"Racer"}));
}

TEST_F(InputFieldTest, TheCharacterLimitCountsCharactersNotBytes) {
    field->SetCharacterLimit(5);
    Click({300, 300});
    Type("hello world");
    EXPECT_EQ(field->text(), "hello");
    Press(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "hell");
    Type("\xe8\xbd\xa6\xe7\x8e\x8b");  // two Chinese characters, three bytes each
    // Four of the five places are taken, so just the first of the two characters fits, and it is
    // kept whole.
    EXPECT_EQ(field->text(), "hell\xe8\xbd\xa6");
    Press(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "hell") << "backspace removes a whole character";
    // The limit holds for text set from code as well, and the space counts: "far t" is five
    // characters.
    field->SetText("far too long");
    EXPECT_EQ(field->text(), "far t");
}

TEST_F(InputFieldTest, ReturnEndsTheEditOnce) {
    Click({300, 300});
    Type("Ace");
    Press(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Ace"}));
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
    // The field lost focus with the first Return, so neither this text nor the second Return
    // reaches it and the callback count stays at one.
    Type("more");
    Press(KeyCode::Return);
    EXPECT_EQ(field->text(), "Ace");
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(InputFieldTest, AClickElsewhereEndsTheEdit) {
    Click({300, 300});
    Type("Drift");
    Click({900, 500});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Drift"}));
}

TEST_F(InputFieldTest, EscapePutsBackTheTextItHadWhenFocused) {
    field->SetText("Old");
    Click({300, 300});
    Type("er");
    EXPECT_EQ(field->text(), "Older");
    Press(KeyCode::Escape);
    EXPECT_EQ(field->text(), "Old");
    // Cancelling still reports the end of the edit, with the restored text and not the typed
    // "Older".
    EXPECT_EQ(ended, (std::vector<std::string>{"Old"}));
}

TEST_F(InputFieldTest, ContentTypesFilterWhatIsTyped) {
    struct Case {
        InputField::ContentType type;
        const char* typed;
        const char* kept;
        const char* shown;
    };
    // A minus is kept only at the front and a decimal point only once. Alphanumeric drops the
    // space, the underscore and the accented letter. The password has six characters in seven
    // bytes and shows six stars, so masking counts characters.
    const Case cases[] = {
        {InputField::ContentType::Standard, "a b\tc", "a bc", "a bc"},
        {InputField::ContentType::IntegerNumber, "-12a-3.4", "-1234", "-1234"},
        {InputField::ContentType::DecimalNumber, "-1.2.3x", "-1.23", "-1.23"},
        {InputField::ContentType::Alphanumeric, "ab c_1\xc3\xa9", "abc1", "abc1"},
        {InputField::ContentType::Password, "s3cr\xc3\xa9t", "s3cr\xc3\xa9t", "******"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->contentType = c.type;
        field->SetTextWithoutNotify("");
        Click({300, 300});
        Type(c.typed);
        EXPECT_EQ(field->text(), c.kept);
        EXPECT_EQ(field->textComponent->text(), c.shown);
        // Ends the edit, so the next case focuses the field anew under its own content type.
        Press(KeyCode::Return);
    }
}

TEST_F(InputFieldTest, TypedMarkupIsShownAsTyped) {
    Click({300, 300});
    Type("<color=#ff0000>x</color>");
    // Had the tags been parsed, plainText would be just "x"; a single run holding the full string
    // shows they were not.
    ASSERT_EQ(field->textComponent->runs().size(), 1u);
    EXPECT_EQ(field->textComponent->plainText(), "<color=#ff0000>x</color>");
}

TEST_F(InputFieldTest, SwitchingTheFieldOffDropsTheEditWithoutACall) {
    Click({300, 300});
    Type("Half");
    field->gameObject()->SetActive(false);
    EXPECT_FALSE(field->isFocused());
    // Unlike Return, Escape or a click elsewhere, deactivation makes no onEndEdit call, yet the
    // typed text stays in the field.
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(field->text(), "Half");
}

TEST_F(InputFieldTest, ANonInteractableFieldCannotBeFocused) {
    field->SetInteractable(false);
    Click({300, 300});
    EXPECT_FALSE(field->isFocused());
    Type("x");
    EXPECT_EQ(field->text(), "");
}

}  // namespace
}  // namespace engine::testing
