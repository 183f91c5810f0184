/*
 * Holds an editable UTF-8 string and mirrors it into a label and a placeholder. Setters and typing
 * both go through Set, which cuts the text to the limit, refreshes the display and notifies only
 * when the stored text really changed. Selection drives focus: OnSelect starts an edit and
 * OnDeselect ends it. Update feeds each frame's typed characters through Accepts while focused,
 * and on Return or Escape ends the edit itself before clearing the event system's selection.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(InputField);

namespace {

// Splits UTF-8 into code points; a broken sequence yields U+FFFD for its first byte.
template <class F>
void ForEachCodePoint(std::string_view s, F&& f) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the sequence length; a stray continuation byte such
        // as 0x80 matches no pattern and gets 0, which fails the check below.
        int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        // Checked before the loop so that a sequence cut off at the end of the string is never
        // read past it.
        bool ok = length > 0 && i + static_cast<size_t>(length) <= s.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: for C3 A9, c starts as 0x03 and becomes 0xE9.
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok) {
            // The callback gets the original byte, not an encoded U+FFFD, so copying through it
            // keeps broken bytes unchanged. Advancing by one byte lets decoding pick up at the
            // next valid character.
            f(U'\uFFFD', s.substr(i, 1));
            ++i;
            continue;
        }
        f(c, s.substr(i, static_cast<size_t>(length)));
        i += static_cast<size_t>(length);
    }
}

int CountCodePoints(std::string_view s) {
    int n = 0;
    ForEachCodePoint(s, [&n](char32_t, std::string_view) { ++n; });
    return n;
}

// The text cut to its first `limit` characters.
std::string Truncate(const std::string& s, int limit) {
    if (limit <= 0) return s;
    std::string out;
    int n = 0;
    ForEachCodePoint(s, [&](char32_t, std::string_view bytes) {
        if (n++ < limit) out += bytes;
    });
    return out;
}

// Pops continuation bytes until the lead byte has gone too, so C3 A9 is removed whole; an empty
// string stays empty.
void RemoveLastCodePoint(std::string& s) {
    while (!s.empty()) {
        const auto b = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((b & 0xC0) != 0x80) break;
    }
}

EventSystem* Events() {
    World* world = World::Current();
    return world ? world->FindSystem<EventSystem>() : nullptr;
}

}  // namespace

// Loading "text" raises no onValueChanged. The limit and the text may be loaded in either order,
// since setting the limit cuts the text again.
void InputField::Reflect(Fields<InputField>& f) {
    f.Inherit<Selectable>()("textComponent", &InputField::textComponent)("placeholder", &InputField::placeholder)(
         "contentType", &InputField::contentType)("readOnly", &InputField::readOnly)
        .Property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit)
        .Property("text", &InputField::text, &InputField::SetTextWithoutNotify);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    Set(text_, false);
}

void InputField::Set(std::string text, bool notify) {
    std::string cut = Truncate(text, characterLimit_);
    // Compared after the cut: with limit 3 and "abc" stored, setting "abcd" changes nothing and
    // notifies nobody. The label is still refreshed.
    if (cut == text_) {
        ShowText();
        return;
    }
    text_ = std::move(cut);
    ShowText();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::ShowText() {
    if (Text* label = textComponent.get()) {
        // Typed text is shown as typed, never read as markup.
        label->richText = false;
        // One asterisk per code point, so a two-byte character does not show as two.
        label->SetText(contentType == ContentType::Password
                           ? std::string(static_cast<size_t>(CountCodePoints(text_)), '*')
                           : text_);
    }
    if (Graphic* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}

// `current` includes characters already taken this frame, so "-1.5" passes while a later '-' or a
// second '.' is refused. Only typed characters are checked here; SetText does not filter.
bool InputField::Accepts(const std::string& current, char32_t c) const {
    if (c < 0x20 || c == 0x7F) return false;
    const bool digit = c >= '0' && c <= '9';
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::IntegerNumber:
            return digit || (c == '-' && current.empty());
        case ContentType::DecimalNumber:
            return digit || (c == '-' && current.empty()) || (c == '.' && current.find('.') == std::string::npos);
        case ContentType::Alphanumeric:
            return digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    return false;
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable() || readOnly) return;
    focused_ = true;
    focusedFrame_ = Time::frameCount();
    textWhenFocused_ = text_;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the callback, so a listener that ends the edit again returns early and
    // onEndEdit is not repeated.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::Awake() {
    Selectable::Awake();
    ShowText();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    ShowText();
}

// Switched off (or torn down) mid-edit, the edit just stops: listeners may be going away too.
void InputField::OnDisable() {
    focused_ = false;
    Selectable::OnDisable();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_ || focusedFrame_ == Time::frameCount()) return;
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Notifies if the edit had changed the text, so listeners to onValueChanged see the old
        // text return before onEndEdit.
        Set(textWhenFocused_, true);
    } else {
        // Edits are collected in a copy, so one frame's typing and Backspace cause at most one
        // notification. Backspace applies after the typed characters: "ab" with "c" and Backspace
        // in the same frame stays "ab".
        std::string edited = text_;
        int count = CountCodePoints(edited);
        ForEachCodePoint(Input::inputString(), [&](char32_t c, std::string_view bytes) {
            if (characterLimit_ > 0 && count >= characterLimit_) return;
            if (!Accepts(edited, c)) return;
            edited += bytes;
            ++count;
        });
        if (Input::GetKeyDown(KeyCode::Backspace)) RemoveLastCodePoint(edited);
        Set(std::move(edited), true);
        if (!Input::GetKeyDown(KeyCode::Return) && !Input::GetKeyDown(KeyCode::KeypadEnter)) return;
    }
    // Ending the edit first means a deselect caused by the lines below finds the field unfocused.
    // The selection is cleared only if it is still this object, as a listener may have moved it.
    DeactivateInputField();
    if (EventSystem* es = Events(); es && es->currentSelectedGameObject() == gameObject())
        es->SetSelectedGameObject(nullptr);
}

}  // namespace engine
