#pragma once

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/ui/Callbacks.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Text;

// A one-line text entry. A click focuses it; while focused it takes the text typed each frame and
// Backspace; Return (or a click elsewhere) ends the edit and calls onEndEdit, Escape puts back the text it
// had when focused and ends the edit too. Switching the field off drops the edit without a call. The keys of the
// frame it is focused in are not read (the Enter or Space of a keyboard press that focused it is not typed).
class InputField : public Selectable {
public:
    // Which characters the field takes; Password takes any and shows asterisks.
#define ENGINE_INPUT_FIELD_CONTENT_TYPES(X) X(Standard) X(IntegerNumber) X(DecimalNumber) X(Alphanumeric) X(Password)
    enum class ContentType { ENGINE_INPUT_FIELD_CONTENT_TYPES(ENGINE_ENUMERATOR) };
    class OnChangeEvent : public CallbackList<const std::string&> {};
    class SubmitEvent : public CallbackList<const std::string&> {};

    static void Reflect(Fields<InputField>& f);

    Ref<Text> textComponent;
    // Shown while the text is empty.
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    OnChangeEvent onValueChanged;
    SubmitEvent onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to characterLimit, as typing would be.
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    // Characters (not bytes) the text may hold; 0 means no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnSelect() override;
    void OnDeselect() override;

private:
    void Set(std::string text, bool notify);
    bool Accepts(const std::string& current, char32_t c) const;
    void ShowText();

    std::string text_;
    std::string textWhenFocused_;
    int characterLimit_ = 0;
    bool focused_ = false;
    int focusedFrame_ = -1;
};

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::InputField::ContentType, ENGINE_INPUT_FIELD_CONTENT_TYPES);
