/*
 * Binds a text to a function that makes its string and reruns that function on each language
 * change. Localize finds or adds the component on the text's object, stores the source and
 * refreshes at once; later refreshes come from the subscription.
 */
#include "frontend/core/LocalizedText.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/strings/StrData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(LocalizedText);

// The subscription lives as long as the component: the list is static and outlives every text.
LocalizedText::LocalizedText() : subscription_(StrData::onLanguageChanged.Add([this] { Refresh(); })) {}

LocalizedText::~LocalizedText() {
    // The registered callback holds `this`, so it must not outlive the component.
    StrData::onLanguageChanged.Remove(subscription_);
}

void LocalizedText::Refresh() {
    engine::GameObject* go = gameObject();
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    if (text && source) text->SetText(source());
}

void Localize(engine::Text* text, STR key) {
    Localize(text, [key] { return StrData::GetStr(key); });
}

void Localize(engine::Text* text, std::function<std::string()> source) {
    if (!text) return;
    engine::GameObject* go = text->gameObject();
    LocalizedText* localized = go->GetComponent<LocalizedText>();
    // Reusing the component keeps one subscription per object; a second one would keep writing its
    // old source.
    if (!localized) localized = go->AddComponent<LocalizedText>();
    localized->source = std::move(source);
    localized->Refresh();
}

}  // namespace cargame
