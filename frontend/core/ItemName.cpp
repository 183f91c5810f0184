#include "frontend/core/ItemName.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIUtils.h"

namespace cargame {

using engine::GameObject;

ENGINE_REGISTER_COMPONENT(ItemName);

void ItemName::Reflect(engine::Fields<ItemName>& f) { f("heightOffset", &ItemName::heightOffset); }

ItemName* ItemName::Create(GameObject* target, const std::string& name) {
    GameObject* layer = GameObject::FindInScenes(kNamesLayer, true);
    if (!layer) layer = GameObject::FindInScenes("Canvas", true);
    if (!layer) {
        engine::Log::Error("no interface layer for the name plate of '" + name + "'");
        return nullptr;
    }
    GameObject* plate = UIManager::loadUIInstance(layer, std::string(UIConst::ITEM_ROOT) + "/" + UIConst::ITEM_NAME);
    ItemName* item = plate ? plate->GetComponent<ItemName>() : nullptr;
    if (!item) {
        engine::Log::Error("the template Items/Item_Name carries no ItemName");
        // A plate without the component is destroyed, so a failed call leaves nothing on the
        // layer.
        if (plate) engine::Destroy(plate);
        return nullptr;
    }
    if (!item->text) item->Awake();  // built under an inactive layer: look the text up now
    item->SetName(name);
    item->Follow(target);
    return item;
}

void ItemName::Awake() { text = UIUtils::getComponent<engine::Text>(gameObject(), "Canvas/Text"); }

namespace {

// Room the plate keeps beside the name: the rank badge on the left, a margin on the right.
constexpr float kPlateBesideName = 40 + 14;
// A plate shows at full size up to this distance from the camera and shrinks beyond it, down to kFarthestScale,
// so the plates of cars strung out ahead stack by distance instead of covering each other at one size.
constexpr float kFullSizeDistance = 14;
constexpr float kFarthestScale = 0.55f;
// Screen pixels between plates stacked so as not to cover each other.
constexpr float kPlateGap = 2;

}  // namespace

float ItemName::NameWidth(const std::string& name, int fontSize) {
    const std::u32string codePoints = engine::DecodeUtf8(name);
    const float size = static_cast<float>(fontSize);
    try {
        engine::FontLibrary fonts;
        // Names are Latin; a character the face lacks counts as a full em instead of loading the CJK fallback.
        fonts.SetFallbackFamilies({});
        const std::shared_ptr<const engine::Font> face = fonts.Get("", engine::FontWeight::Bold);
        float width = 0;
        int previous = -1;
        for (char32_t c : codePoints) {
            if (!face->HasGlyph(c)) {
                width += size;
                previous = -1;
                continue;
            }
            const int glyph = face->GlyphIndex(c);
            if (previous >= 0) width += face->Kerning(previous, glyph, size);
            width += face->Advance(glyph, size);
            previous = glyph;
        }
        return width;
    } catch (const std::exception&) {
        // No font on this machine (the message names the package): about two thirds of an em a letter.
        return 0.65f * size * static_cast<float>(codePoints.size());
    }
}

void ItemName::SetName(const std::string& name) {
    if (!text) return;
    text->SetText(name);
    auto* plate = dynamic_cast<engine::RectTransform*>(&transform());
    if (!plate) return;
    if (templateWidth_ < 0) templateWidth_ = plate->sizeDelta().x;
    const float needed = NameWidth(name, text->fontSize) + kPlateBesideName;
    plate->SetSizeDelta({std::max(templateWidth_, needed), plate->sizeDelta().y});
}

void ItemName::Follow(GameObject* target) {
    target_ = target;
    // A null target_ can mean that none was given or that the car was destroyed; this flag tells
    // them apart, and only the second removes the plate.
    following_ = target != nullptr;
    UpdateRotate();
}

void ItemName::UpdateRotate() {
    GameObject* plate = UIUtils::getChildObject(gameObject(), "Canvas");
    GameObject* car = target_.get();
    engine::Camera* camera = engine::Camera::main();
    bool visible = false;
    if (car && camera) {
        const engine::Vector3 world = car->transform().position() + engine::Vector3(0, heightOffset, 0);
        const engine::Vector3 screen = camera->WorldToScreenPoint(world);
        // z is the distance in front of the camera: a car behind it has no place on the screen.
        visible = screen.z > camera->nearClipPlane;
        if (visible) {
            distance_ = screen.z;
            transform().SetPosition(engine::Vector3(screen.x, screen.y, 0));
            const float scale = std::clamp(kFullSizeDistance / screen.z, kFarthestScale, 1.0f);
            transform().SetLocalScale(engine::Vector3(scale, scale, 1));
        }
    }
    if (plate && plate->activeSelf() != visible) plate->SetActive(visible);
}

bool ItemName::IsShowing() const {
    // Unlike the activeSelf test in UpdateRotate, this is also false when a parent, such as the
    // layer, is inactive.
    const GameObject* plate = UIUtils::getChildObject(gameObject(), "Canvas");
    return plate && plate->activeInHierarchy();
}

void ItemName::LateUpdate() {
    if (following_ && !target_) {
        // The car went (wrecked and removed, or the race scene unloaded): so does its plate.
        engine::Destroy(gameObject());
        following_ = false;
        return;
    }
    // Placing the plates over their cars on the screen matters only to a screen.
    if (!engine::World::Presenting()) return;
    engine::Transform* layer = transform().parent();
    if (!layer) {
        UpdateRotate();
        return;
    }
    // The first plate to update in a frame lays out every plate of its layer.
    static int laidOutFrame = -1;
    static const engine::Transform* laidOutLayer = nullptr;
    if (laidOutFrame == engine::Time::frameCount() && laidOutLayer == layer) return;
    laidOutFrame = engine::Time::frameCount();
    laidOutLayer = layer;
    LayOutPlates(*layer);
}

void ItemName::LayOutPlates(engine::Transform& layer) {
    std::vector<ItemName*> plates;
    for (int i = 0; i < layer.childCount(); ++i) {
        ItemName* plate = layer.GetChild(i)->gameObject()->GetComponent<ItemName>();
        if (!plate || !plate->target_) continue;
        plate->UpdateRotate();
        if (plate->IsShowing()) plates.push_back(plate);
    }
    // Nearest first: a nearer car's plate keeps its place, a farther one that would cover it moves up above it,
    // and draws under it.
    std::stable_sort(plates.begin(), plates.end(),
                     [](const ItemName* a, const ItemName* b) { return a->distance_ < b->distance_; });
    std::vector<engine::Rect> placed;
    for (ItemName* plate : plates) {
        auto* rect = dynamic_cast<engine::RectTransform*>(&plate->transform());
        if (!rect) continue;
        engine::Rect r = rect->screenRect();
        const float bottom = r.y;
        for (size_t pass = 0; pass <= placed.size(); ++pass) {
            bool moved = false;
            for (const engine::Rect& other : placed) {
                if (!r.Overlaps(other)) continue;
                r.y = other.yMax() + kPlateGap;
                moved = true;
            }
            if (!moved) break;
        }
        if (r.y != bottom) plate->transform().SetPosition(plate->transform().position() + engine::Vector3(0, r.y - bottom, 0));
        placed.push_back(r);
    }
    // Farthest first, so nearer plates draw over farther ones; a plate already in its place is not moved.
    int index = 0;
    for (auto it = plates.rbegin(); it != plates.rend(); ++it) (*it)->transform().SetSiblingIndex(index++);
}

}  // namespace cargame
