#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/assets/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

constexpr size_t kHistoryLength = 8;
// The frame around the focused control: how far it stands out from the control's edge, in reference pixels,
// and its colours.
constexpr float kFrameGap = 3;
// The inset of each sprite's frame edge from its outside, in sprite texels (= reference pixels).
constexpr float kFrameInset = 9;
constexpr float kGlowInset = 20;
const Color kFrameColor{1.0f, 0.97f, 0.86f, 1.0f};
const Color kGlowColor{1.0f, 0.72f, 0.08f, 1.0f};
// A full-screen raycast target may miss the screen's edge by this fraction and still cover it.
constexpr float kCoverTolerance = 0.01f;

bool AnyDown(std::span<const KeyCode> keys) {
    return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return Input::GetKeyDown(k); });
}

bool AnyHeld(std::span<const KeyCode> keys) {
    return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return Input::GetKey(k); });
}

template <class T>
T* NearestEnabled(GameObject* object) {
    for (GameObject* g = object; g; g = g->parent()) {
        for (const auto& c : g->components()) {
            auto* t = dynamic_cast<T*>(c.get());
            if (t && t->isActiveAndEnabled()) return t;
        }
    }
    return nullptr;
}

bool IsUnder(const GameObject* object, const GameObject* root) {
    for (const GameObject* g = object; g; g = g->parent())
        if (g == root) return true;
    return false;
}

// The screen an object belongs to: the child of its root canvas that holds it (a page or popup).
GameObject* PageOf(GameObject* object) {
    for (GameObject* g = object; g; g = g->parent()) {
        GameObject* parent = g->parent();
        if (!parent) return g;
        if (auto* canvas = parent->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) return g;
    }
    return nullptr;
}

Rect ScreenRectOf(const Selectable& control) {
    const auto* rt = dynamic_cast<const RectTransform*>(&control.gameObject()->transform());
    return rt ? rt->screenRect() : Rect{};
}

// Whether any of `r` lies on the screen (a rectangle shrunk to nothing by a tween counts by its centre).
bool OnScreen(const Rect& r, const Rect& screen) {
    return r.xMax() >= screen.xMin() && r.xMin() <= screen.xMax() && r.yMax() >= screen.yMin() &&
           r.yMin() <= screen.yMax();
}

bool CoversScreen(const Rect& r, const Rect& screen) {
    const float tx = screen.width * kCoverTolerance, ty = screen.height * kCoverTolerance;
    return r.xMin() <= screen.xMin() + tx && r.yMin() <= screen.yMin() + ty && r.xMax() >= screen.xMax() - tx &&
           r.yMax() >= screen.yMax() - ty;
}

// A rounded frame, or the soft glow around it, as a sliced sprite: white, tinted by the image's colour.
std::shared_ptr<Sprite> MakeFrameSprite(bool glow) {
    constexpr int kSize = 64;
    constexpr float kBorder = 24;
    constexpr float kRadius = 14;
    // The frame's edge lies `inset` texels inside the sprite's outside.
    const float inset = glow ? kGlowInset : kFrameInset;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(kSize * kSize * 4));
    const float half = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Signed distance to the rounded rectangle that is the control's edge (negative inside).
            const float px = std::abs(static_cast<float>(x) + 0.5f - half);
            const float py = std::abs(static_cast<float>(y) + 0.5f - half);
            const float box = half - inset;
            const float r = std::min(kRadius, box);
            const float qx = px - (box - r), qy = py - (box - r);
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            const float d = outside + std::min(std::max(qx, qy), 0.0f) - r;
            float a = 0, shade = 1;
            if (glow) {
                // Soft light outside the edge, none inside.
                const float beyond = std::max(0.0f, d - 6.0f);
                a = d < 0 ? 0.0f : std::exp(-(beyond * beyond) / 45.0f) * std::clamp(d / 1.5f, 0.0f, 1.0f);
            } else {
                // A light band of six texels outside the edge, between two thin dark lines, so that the frame
                // reads on light buttons as well as on dark ones.
                const float band = std::clamp(std::min(d + 0.5f, 6.5f - d), 0.0f, 1.0f);
                const float outline = std::clamp(std::min(d + 2.0f, 8.0f - d), 0.0f, 1.0f);
                a = std::max(band, outline * 0.65f);
                shade = band >= 0.999f ? 1.0f : 0.15f + 0.85f * band;
            }
            std::uint8_t* p = &pixels[static_cast<size_t>((y * kSize + x) * 4)];
            const auto level = static_cast<std::uint8_t>(std::lround(255 * shade));
            p[0] = p[1] = p[2] = level;
            p[3] = static_cast<std::uint8_t>(std::lround(255 * std::clamp(a, 0.0f, 1.0f)));
        }
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = glow ? "FocusGlow" : "FocusFrame";
    sprite->texture = Texture::FromPixels(kSize, kSize, std::move(pixels), "engine/" + sprite->name);
    sprite->rect = Rect(0, 0, kSize, kSize);
    sprite->border = Vector4(kBorder, kBorder, kBorder, kBorder);
    sprite->pixelsPerUnit = 100;
    return sprite;
}

}  // namespace

FocusNavigator::FocusNavigator(World&) {}

FocusNavigator::~FocusNavigator() = default;

FocusNavigator* FocusNavigator::Find() {
    World* world = World::Current();
    return world ? world->FindSystem<FocusNavigator>() : nullptr;
}

Selectable* FocusNavigator::focused() const {
    return focus_.get();
}

bool FocusNavigator::highlightVisible() const {
    GameObject* h = highlight_.get();
    return h && h->activeSelf() && focus_;
}

bool FocusNavigator::NamedOneOf(const GameObject& object, std::span<const std::string_view> names) {
    return std::find(names.begin(), names.end(), std::string_view(object.name())) != names.end();
}

FocusNavigator::Scan FocusNavigator::Collect() const {
    Scan scan;
    const CanvasSystem* canvases = CanvasSystem::Find();
    if (!canvases) return scan;
    std::vector<UIDrawItem> items;
    canvases->CollectDrawList(items);
    const Rect screen(0, 0, static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight()));
    const GameObject* overlay = highlight_.get();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const UIDrawItem& item = *it;
        GameObject* go = item.graphic->gameObject();
        if (overlay && IsUnder(go, overlay)) continue;
        if (FocusScope* scope = NearestEnabled<FocusScope>(go)) {
            if (!scope->navigation) scan.navigationOff = true;
            if (std::none_of(scan.scopes.begin(), scan.scopes.end(),
                             [scope](const Ref<FocusScope>& s) { return s.get() == scope; }))
                scan.scopes.emplace_back(scope);
        }
        if (Selectable* control = NearestEnabled<Selectable>(go); control && IndexOf(scan, control) < 0) {
            Rect r = ScreenRectOf(*control);
            const bool visible = item.alpha > 0.1f && item.interactable && item.blocksRaycasts &&
                                 control->IsInteractable() && OnScreen(r, screen) &&
                                 (!item.clipped || OnScreen(r, item.clipRect));
            if (visible) scan.ring.push_back(Entry{control, r});
        }
        if (item.graphic->raycastTarget && item.blocksRaycasts) {
            const auto* rt = item.graphic->rectTransform();
            Rect r = rt ? rt->screenRect() : Rect{};
            if (item.clipped) r = r.Intersect(item.clipRect);
            if (CoversScreen(r, screen)) break;  // nothing under it takes the pointer
        }
    }
    return scan;
}

int FocusNavigator::IndexOf(const Scan& scan, const Selectable* control) {
    if (!control) return -1;
    for (size_t i = 0; i < scan.ring.size(); ++i)
        if (scan.ring[i].control.get() == control) return static_cast<int>(i);
    return -1;
}

std::vector<Selectable*> FocusNavigator::Ring() const {
    std::vector<Selectable*> out;
    for (const Entry& e : Collect().ring)
        if (Selectable* s = e.control.get()) out.push_back(s);
    return out;
}

bool FocusNavigator::navigationOff() const {
    return Collect().navigationOff;
}

Selectable* FocusNavigator::BackButton() const {
    return BackButtonOf(Collect());
}

Selectable* FocusNavigator::BackButtonOf(const Scan& scan) {
    for (const Ref<FocusScope>& scope : scan.scopes)
        if (scope && !scope->backKeys) return nullptr;
    for (const Ref<FocusScope>& scope : scan.scopes) {
        Selectable* named = scope ? scope->backButton.get() : nullptr;
        if (named && named->isActiveAndEnabled() && named->IsInteractable()) return named;
    }
    for (std::string_view name : kBackNames) {
        for (const Entry& e : scan.ring) {
            Selectable* s = e.control.get();
            if (s && s->gameObject()->name() == name) return s;
        }
    }
    return nullptr;
}

Selectable* FocusNavigator::ChooseInitial(const Scan& scan, bool& remembered) const {
    remembered = false;
    if (scan.ring.empty()) return nullptr;
    // The control the player used went while its screen stays (a slot's button that turned into another):
    // the nearest control of that screen, one in its place first.
    if (GameObject* page = lostPage_.get(); page && page->activeInHierarchy()) {
        const Entry* best = nullptr;
        float bestCost = std::numeric_limits<float>::max();
        for (const Entry& e : scan.ring) {
            if (!e.control || PageOf(e.control->gameObject()) != page) continue;
            const float cost =
                glm::length(e.rect.center() - lostRect_.center()) * (e.rect.Overlaps(lostRect_) ? 0.1f : 1.0f);
            if (cost < bestCost) {
                bestCost = cost;
                best = &e;
            }
        }
        if (best) {
            // One in its place stands for the player's own; another is a guess until the screen settles.
            remembered = best->rect.Overlaps(lostRect_);
            return best->control.get();
        }
    }
    for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
        if (IndexOf(scan, it->get()) >= 0) {
            remembered = true;
            return it->get();
        }
    }
    for (const Ref<FocusScope>& scope : scan.scopes) {
        Selectable* first = scope ? scope->firstSelected.get() : nullptr;
        if (IndexOf(scan, first) >= 0) return first;
    }
    for (std::string_view name : kDefaultNames) {
        for (const Entry& e : scan.ring)
            if (e.control && e.control->gameObject()->name() == name) return e.control.get();
    }
    // Reading order: the highest top edge (rows within a few pixels count as one), then the leftmost; the back
    // button (often in a top corner) only when there is nothing else, so that Enter does not leave at once.
    const Selectable* back = BackButtonOf(scan);
    const Entry* best = nullptr;
    for (const Entry& e : scan.ring) {
        if (e.control.get() == back && scan.ring.size() > 1) continue;
        if (!best) {
            best = &e;
            continue;
        }
        const float dy = e.rect.yMax() - best->rect.yMax();
        if (dy > 4 || (std::abs(dy) <= 4 && e.rect.xMin() < best->rect.xMin())) best = &e;
    }
    return best ? best->control.get() : nullptr;
}

int FocusNavigator::FindNeighbour(const Rect& from, std::span<const Rect> candidates, Direction direction) {
    const bool horizontal = direction == Direction::Left || direction == Direction::Right;
    const float sign = (direction == Direction::Right || direction == Direction::Up) ? 1.0f : -1.0f;
    const Vector2 c = from.center();
    int best = -1;
    float bestCost = std::numeric_limits<float>::max();
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Rect& r = candidates[i];
        if (r == from) continue;
        const Vector2 d = r.center() - c;
        const float along = (horizontal ? d.x : d.y) * sign;
        if (along <= 0.5f) continue;
        const float across = std::abs(horizontal ? d.y : d.x);
        const float gap = horizontal ? std::max({0.0f, r.yMin() - from.yMax(), from.yMin() - r.yMax()})
                                     : std::max({0.0f, r.xMin() - from.xMax(), from.xMin() - r.xMax()});
        const float cost = along + 4.0f * gap + 0.2f * across;
        if (cost < bestCost) {
            bestCost = cost;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void FocusNavigator::SetFocus(Selectable* control, bool chosenByPlayer, bool known) {
    Selectable* old = focus_.get();
    if (old != control) {
        // Only what the player moved to goes into the history: a control the navigator chose stays a choice,
        // made again every frame until the player moves (a better one may come in a moment later).
        if (old && picked_) {
            std::erase_if(history_, [old](const Ref<Selectable>& h) { return !h || h.get() == old; });
            history_.emplace_back(old);
            if (history_.size() > kHistoryLength) history_.erase(history_.begin());
        }
        focus_ = control;
        picked_ = false;
        known_ = false;
    }
    known_ = known_ || known || chosenByPlayer;
    if (!chosenByPlayer) return;
    picked_ = true;
    lostPage_ = nullptr;
    if (control) std::erase_if(history_, [control](const Ref<Selectable>& h) { return h.get() == control; });
}

void FocusNavigator::Focus(Selectable* control) {
    SetFocus(control, true);
    keyboard_ = control != nullptr;
    shown_ = keyboard_;
    if (control) {
        focusRect_ = ScreenRectOf(*control);
        ShowHighlight();
    } else {
        HideHighlight();
    }
}

void FocusNavigator::Hide() {
    keyboard_ = false;
    shown_ = false;
    HideHighlight();
}

void FocusNavigator::Move(const Scan& scan, Direction direction) {
    const int current = IndexOf(scan, focus_.get());
    if (current < 0) return;
    std::vector<Rect> rects;
    rects.reserve(scan.ring.size());
    for (const Entry& e : scan.ring) rects.push_back(e.rect);
    // The control itself is left out by its index, not by its rectangle: two controls may share one.
    const Rect from = rects[static_cast<size_t>(current)];
    rects[static_cast<size_t>(current)] = Rect(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0);
    const int next = FindNeighbour(from, rects, direction);
    if (next < 0) return;
    Selectable* target = scan.ring[static_cast<size_t>(next)].control.get();
    SetFocus(target, true);
    if (target) ScrollIntoView(*target);
}

void FocusNavigator::Cycle(const Scan& scan, int step) {
    if (scan.ring.empty()) return;
    std::vector<size_t> order(scan.ring.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Reading order: top rows first (within a few pixels is one row), left to right.
    std::stable_sort(order.begin(), order.end(), [&scan](size_t a, size_t b) {
        const Rect& ra = scan.ring[a].rect;
        const Rect& rb = scan.ring[b].rect;
        if (std::abs(ra.center().y - rb.center().y) > 4) return ra.center().y > rb.center().y;
        return ra.center().x < rb.center().x;
    });
    const int current = IndexOf(scan, focus_.get());
    const auto at = std::find(order.begin(), order.end(), static_cast<size_t>(std::max(current, 0)));
    const int n = static_cast<int>(order.size());
    const int pos = static_cast<int>(at - order.begin());
    const int next = ((pos + step) % n + n) % n;
    Selectable* target = scan.ring[order[static_cast<size_t>(next)]].control.get();
    SetFocus(target, true);
    if (target) ScrollIntoView(*target);
}

void FocusNavigator::Press(Selectable& control) {
    GameObject* go = control.gameObject();
    const Rect r = ScreenRectOf(control);
    PointerEventData data;
    data.pointerId = kPointerId;
    data.position = data.pressPosition = r.center();
    data.rawPointerPress = data.pointerEnter = go;
    data.clickTime = Time::unscaledTime();
    data.clickCount = 1;
    if (EventSystem::GetEventHandler<IPointerClickHandler>(go) != go) {
        // No click to give (an input field): selecting it is what a click does.
        if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(go);
        return;
    }
    // The whole click, on the control: its look goes through pressed, and its listeners run once.
    const Ref<GameObject> target(go);
    data.pressed = true;
    data.eligibleForClick = true;
    data.pointerPress = go;
    EventSystem::Execute<IPointerDownHandler>(go, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (!target) return;
    data.pressed = false;
    EventSystem::Execute<IPointerUpHandler>(target.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (!target) return;
    EventSystem::Execute<IPointerClickHandler>(target.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

void FocusNavigator::ScrollIntoView(Selectable& control) {
    auto* scroll =
        control.gameObject()->parent() ? control.gameObject()->parent()->GetComponentInParent<ScrollRect>() : nullptr;
    if (!scroll || !scroll->isActiveAndEnabled()) return;
    RectTransform* content = scroll->content.get();
    if (!content || !IsUnder(control.gameObject(), content->gameObject())) return;
    const RectTransform* view = scroll->viewport.get();
    if (!view) view = dynamic_cast<const RectTransform*>(&scroll->gameObject()->transform());
    if (!view) return;
    const Rect v = view->screenRect();
    const Rect r = ScreenRectOf(control);
    Vector2 shift{0, 0};
    if (scroll->horizontal) {
        if (r.xMin() < v.xMin())
            shift.x = v.xMin() - r.xMin();
        else if (r.xMax() > v.xMax())
            shift.x = v.xMax() - r.xMax();
    }
    if (scroll->vertical) {
        if (r.yMax() > v.yMax())
            shift.y = v.yMax() - r.yMax();
        else if (r.yMin() < v.yMin())
            shift.y = v.yMin() - r.yMin();
    }
    if (shift == Vector2(0, 0)) return;
    const Canvas* canvas = content->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    content->SetAnchoredPosition(content->anchoredPosition() + shift / std::max(scale, 1e-4f));
    scroll->StopMovement();
}

bool FocusNavigator::ReadDirection(Direction& out) {
    const float now = Time::unscaledTime();
    struct Source {
        std::span<const KeyCode> keys;
        Direction direction;
    };
    const Source sources[] = {{kUpKeys, Direction::Up},
                              {kDownKeys, Direction::Down},
                              {kLeftKeys, Direction::Left},
                              {kRightKeys, Direction::Right}};
    for (const Source& s : sources) {
        if (AnyDown(s.keys)) {
            held_ = true;
            heldDirection_ = s.direction;
            nextRepeat_ = now + kRepeatDelay;
            out = s.direction;
            return true;
        }
    }
    // The left stick: its stronger axis past the dead zone names a direction.
    const float x = Input::GetAxis(GamepadAxis::LeftX), y = Input::GetAxis(GamepadAxis::LeftY);
    bool stick = std::max(std::abs(x), std::abs(y)) >= kStickDeadZone;
    Direction stickDirection = std::abs(x) > std::abs(y) ? (x > 0 ? Direction::Right : Direction::Left)
                                                         : (y > 0 ? Direction::Up : Direction::Down);
    auto heldNow = [&](Direction d) {
        for (const Source& s : sources)
            if (s.direction == d && AnyHeld(s.keys)) return true;
        return stick && stickDirection == d;
    };
    if (held_ && heldNow(heldDirection_)) {
        if (now + 1e-4f < nextRepeat_) return false;
        nextRepeat_ = std::max(nextRepeat_ + kRepeatInterval, now);
        out = heldDirection_;
        return true;
    }
    held_ = false;
    if (!stick) return false;
    held_ = true;
    heldDirection_ = stickDirection;
    nextRepeat_ = now + kRepeatDelay;
    out = stickDirection;
    return true;
}

void FocusNavigator::OnBeginFrame() {
    ++currentFrame_;
    World* world = World::Current();
    const InputSystem* input = world ? world->FindSystem<InputSystem>() : nullptr;
    const EventSystem* events = world ? world->FindSystem<EventSystem>() : nullptr;
    if (!input) return;
    if (!enabled) {
        Hide();
        return;
    }
    // The mouse or a finger is back: the focus hides until the next key.
    if (!input->pointerEvents().empty()) Hide();
    if (events && !events->enabled) return;  // a scripted transition holds the input back

    // While a text field takes the keys, none of them navigates (Backspace deletes, Enter ends the edit).
    if (GameObject* selected = events ? events->currentSelectedGameObject() : nullptr) {
        if (auto* field = selected->GetComponent<InputField>(); field && field->isFocused()) return;
    }

    Direction direction = Direction::Up;
    const bool moved = ReadDirection(direction);
    const bool tab = Input::GetKeyDown(KeyCode::Tab);
    const bool submit = AnyDown(kSubmitKeys);
    const bool cancel = AnyDown(kCancelKeys);
    const bool anyIntent = moved || tab || submit || cancel;
    if (!anyIntent && !keyboard_) {
        shown_ = false;
        return;
    }

    const Scan scan = Collect();
    if (scan.navigationOff) {
        // The screen on top reads these keys itself; the next screen starts with a press that shows the focus,
        // so a key held or hammered in the race does not also press a button of the results.
        keyboard_ = false;
        HideHighlight();
        shown_ = false;
        return;
    }
    if (anyIntent) keyboard_ = true;

    // The focus follows the ring: a control that left it hands the focus on, without acting this frame.
    const bool shownBefore = shown_;
    bool wasShown = shownBefore && IndexOf(scan, focus_.get()) >= 0;
    const Selectable* before = focus_.get();
    if (picked_ && IndexOf(scan, focus_.get()) < 0) {
        lostPage_ = focus_ ? PageOf(focus_->gameObject()) : nullptr;
        lostRect_ = focusRect_;
    }
    // A control the navigator picked itself is picked again while the screen comes in (its buttons fade or
    // slide in over a few frames): the one the player last used appears a moment after the first ones.
    if (IndexOf(scan, focus_.get()) < 0 || !picked_) {
        bool remembered = false;
        Selectable* initial = ChooseInitial(scan, remembered);
        if (focus_ || initial) SetFocus(initial, false, remembered);
    }
    // A key never acts on a control the navigator has just guessed; one the player used before, that comes back
    // as its popup closes, is known.
    if (focus_.get() != before) wasShown = shownBefore && known_;
    const int at = IndexOf(scan, focus_.get());
    if (at >= 0) focusRect_ = scan.ring[static_cast<size_t>(at)].rect;

    if (cancel) {
        if (Selectable* back = BackButtonOf(scan)) {
            Press(*back);
            backPressedFrame_ = currentFrame_;
        }
    } else if (wasShown && submit) {
        if (Selectable* control = focus_.get()) {
            SetFocus(control, true);
            Press(*control);
        }
    } else if (wasShown && moved) {
        Move(scan, direction);
    } else if (wasShown && tab) {
        const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
        Cycle(scan, shift ? -1 : 1);
    }

    // A press may have closed the control's screen: the frame then waits for the next screen, whose control the
    // player used before may take the next key at once.
    shown_ = at >= 0;
    if (focus_ && focus_->isActiveAndEnabled() && IndexOf(scan, focus_.get()) >= 0) {
        ShowHighlight();
    } else {
        HideHighlight();
    }
}

void FocusNavigator::OnRender() {
    if (highlightVisible()) PlaceHighlight();
}

void FocusNavigator::ShowHighlight() {
    if (!highlight_) {
        GameObject* root = GameObject::CreateUI("FocusHighlight");
        root->DontDestroyOnLoad();
        auto* canvas = root->AddComponent<Canvas>();
        canvas->sortingOrder = kHighlightOrder;
        auto make = [root](const char* name, bool glow, const Color& color) {
            GameObject* go = GameObject::CreateUI(name, root);
            auto& rt = static_cast<RectTransform&>(go->transform());
            rt.SetAnchors({0, 0}, {0, 0});
            rt.SetPivot({0, 0});
            auto* image = go->AddComponent<Image>();
            image->sprite = MakeFrameSprite(glow);
            image->type = Image::Type::Sliced;
            image->fillCenter = false;
            image->raycastTarget = false;
            image->color = color;
            return go;
        };
        glow_ = make("Glow", true, kGlowColor);
        frame_ = make("Frame", false, kFrameColor);
        highlight_ = root;
    }
    if (GameObject* h = highlight_.get(); h && !h->activeSelf()) h->SetActive(true);
    PlaceHighlight();
}

void FocusNavigator::HideHighlight() {
    if (GameObject* h = highlight_.get(); h && h->activeSelf()) h->SetActive(false);
}

void FocusNavigator::PlaceHighlight() {
    GameObject* root = highlight_.get();
    Selectable* control = focus_.get();
    if (!root || !control) return;
    const auto* canvas = root->GetComponent<Canvas>();
    const float scale = std::max(canvas ? canvas->scaleFactor() : 1.0f, 1e-4f);
    // A control at the screen's edge is framed inside the screen, so the frame is seen whole.
    const Rect screen(0, 0, static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight()));
    const float keep = (kFrameGap + kFrameInset) * scale;
    const Rect inner = Rect::MinMax(screen.min() + Vector2(keep, keep), screen.max() - Vector2(keep, keep));
    const Rect r = ScreenRectOf(*control).Intersect(inner);
    // A slow breath of the glow, on real time so it also runs while the game is frozen.
    const float pulse = 0.5f + 0.5f * std::sin(Time::unscaledTime() * 2.0f * 3.14159265f * 0.8f);
    // Each sprite's frame edge lies `inset` texels in from its outside: that edge goes kFrameGap reference
    // pixels out from the control's.
    auto place = [&](GameObject* go, float inset) {
        if (!go) return;
        auto& rt = static_cast<RectTransform&>(go->transform());
        const float e = kFrameGap + inset;
        rt.SetAnchoredPosition(r.min() / scale - Vector2(e, e));
        rt.SetSizeDelta(r.size() / scale + Vector2(2 * e, 2 * e));
    };
    place(glow_.get(), kGlowInset);
    place(frame_.get(), kFrameInset);
    if (GameObject* g = glow_.get())
        if (auto* image = g->GetComponent<Image>()) image->color.a = 0.6f + 0.4f * pulse;
}

}  // namespace engine
