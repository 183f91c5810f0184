/*
 * Shows short notices from a fixed pool of text slots. Init records how each slot looks at rest
 * and hides it; AddNotify claims a free slot and queues its whole animation at once as delayed
 * tweens. The last step of that timeline calls Free, which hides the slot and makes it available
 * again. The used flag is the shared state: it decides which slot may be claimed and what
 * HasNotify and SlotText report.
 */
#include "frontend/popups/PopupMessage.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/core/UIUtils.h"

namespace cargame {

using engine::Text;
using engine::Tween;

ENGINE_REGISTER_COMPONENT(PopupMessage);

namespace {

engine::RectTransform* RectOf(Text* text) { return text ? text->rectTransform() : nullptr; }

}  // namespace

void PopupMessage::Init(engine::GameObject* root) {
    for (int i = 0; i < kSlotCount; ++i) {
        Slot& slot = slots_[i];
        slot.text = UIUtils::getComponent<Text>(root, std::to_string(i));
        if (!slot.text) {
            // A missing slot is logged and keeps a null text, which AddNotify takes as not
            // available; the other slots still work.
            engine::Log::Error("Popup_Message has no text slot '" + std::to_string(i) + "'");
            continue;
        }
        slot.startScale = slot.text->transform().localScale();
        slot.plate = slot.text->gameObject()->GetComponent<engine::Image>();
        // The resting alpha must be read before the first notice, because SetAlpha overwrites the
        // plate's color from then on.
        if (slot.plate) slot.plateAlpha = slot.plate->color.a;
        slot.text->gameObject()->SetActive(false);
    }
    // Every notice starts from the place of slot 0, whichever slot it takes. Without slot 0 the
    // start stays at 0, 0.
    if (engine::RectTransform* first = RectOf(slots_[0].text)) {
        textPos_x = first->anchoredPosition().x;
        textPos_y = first->anchoredPosition().y;
    }
}

void PopupMessage::AddNotify(const std::string& message) {
    int index = -1;
    for (int i = 0; i < kSlotCount; ++i) {
        if (!slots_[i].used && slots_[i].text) {
            index = i;
            break;
        }
    }
    if (index < 0) return;  // six notices at once are plenty: the seventh is dropped
    Slot& slot = slots_[index];
    Text* text = slot.text;
    engine::RectTransform* rt = RectOf(text);
    slot.used = true;
    text->SetText(message);
    text->gameObject()->SetActive(true);
    SetAlpha(slot, 0);
    // Sizes are relative to the slot's own scale: a slot laid out at scale 2 starts at 0.6 and
    // grows back to 2.
    text->transform().SetLocalScale(slot.startScale * kStartScale);
    if (rt) rt->SetAnchoredPosition({textPos_x, textPos_y});

    // Unscaled time: notices run while the game is paused.
    auto getAlpha = [text] { return text->color.a; };
    // Holding a reference to the slot works because slots_ is a fixed array whose elements do not
    // move.
    auto setAlpha = [&slot](float a) { SetAlpha(slot, a); };
    Tween::Float(*text, getAlpha, setAlpha, 1, kInDuration).SetUpdate(true);
    Tween::Scale(text->transform(), slot.startScale, kInDuration).SetUpdate(true);
    // The delay places the fade after growing and holding: it runs from 1.3 to 1.6 seconds.
    Tween::Float(*text, getAlpha, setAlpha, 0, kFadeDuration).SetDelay(kInDuration + kHoldDuration).SetUpdate(true);
    if (rt) {
        Tween::To([rt] { return rt->anchoredPosition(); }, [rt](engine::Vector2 p) { rt->SetAnchoredPosition(p); },
                  engine::Vector2(textPos_x, textPos_y + kRiseDistance), kRiseDuration)
            .SetTarget(*text)
            .SetDelay(kInDuration + kHoldDuration)
            .SetUpdate(true)
            .OnComplete([this, index] { Free(index); });
    } else {
        // With no rect to move, a plain timer frees the slot at the same 1.8 seconds.
        Tween::DelayedCall(kInDuration + kHoldDuration + kRiseDuration, [this, index] { Free(index); })
            .SetTarget(*text)
            .SetUpdate(true);
    }
}

void PopupMessage::SetAlpha(Slot& slot, float alpha) {
    slot.text->color.a = alpha;
    // The plate fades in proportion to its resting alpha: at 0.6 and half faded in it gets 0.3.
    // The text must exist here; AddNotify picks only slots that have one.
    if (slot.plate) slot.plate->color.a = alpha * slot.plateAlpha;
}

void PopupMessage::Free(int index) {
    Slot& slot = slots_[index];
    slot.used = false;
    if (slot.text) slot.text->gameObject()->SetActive(false);
}

bool PopupMessage::HasNotify() const {
    for (const Slot& slot : slots_) {
        if (slot.used) return true;
    }
    return false;
}

std::string PopupMessage::SlotText(int index) const {
    if (index < 0 || index >= kSlotCount) return {};
    const Slot& slot = slots_[index];
    // Free leaves the old string in the text component, so the used flag decides whether it
    // counts.
    return slot.used && slot.text ? slot.text->text() : std::string();
}

void PopupMessage::Hide() {
    for (int i = 0; i < kSlotCount; ++i) {
        if (!slots_[i].text) continue;
        Tween::Kill(*slots_[i].text->gameObject());
        Free(i);
    }
}

}  // namespace cargame
