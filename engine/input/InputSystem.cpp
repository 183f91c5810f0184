/*
 * Turns queued device events into the input state of one frame. The Queue calls only append to
 * queue_; OnBeginFrame clears the one-frame results, then replays the queue in arrival order and
 * hands pointer events to ApplyPointer. Held keys, live touches and the mouse position carry over
 * from frame to frame. The screen size bypasses the queue.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

namespace engine {

InputSystem::InputSystem(World&) {}

void InputSystem::QueueKey(KeyCode key, bool down) {
    // OnBeginFrame indexes the bitsets without a range check, so None, Count and values outside
    // the list are dropped here.
    if (!Valid(key)) return;
    queue_.push_back(Queued{QueuedKind::Key, key, down, {}, {}});
}

void InputSystem::QueuePointer(PointerEventKind kind, int fingerId, Vector2 position) {
    queue_.push_back(Queued{QueuedKind::Pointer, KeyCode::None, false, PointerEvent{kind, fingerId, position}, {}});
}

void InputSystem::QueueText(std::string utf8) {
    if (utf8.empty()) return;
    queue_.push_back(Queued{QueuedKind::Text, KeyCode::None, false, {}, std::move(utf8)});
}

void InputSystem::QueueScroll(Vector2 notches) {
    queue_.push_back(Queued{QueuedKind::Scroll, KeyCode::None, false, {}, {}, notches});
}

void InputSystem::SetScreenSize(int width, int height) {
    // Clamping keeps both sides at 1 or more, so a reader can divide by them: 0 x 0 becomes 1 x 1.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

Touch* InputSystem::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void InputSystem::OnBeginFrame() {
    pressed_.reset();
    released_.reset();
    text_.clear();
    scrollDelta_ = {0, 0};
    frameEvents_.clear();
    mouseDown_ = mouseUp_ = false;
    // A lifted finger stays listed for one frame so that readers can see its end.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    // Deltas are measured from this snapshot, not from the previous event: a finger at x = 10 that
    // moves to 14 and then 20 ends the frame with a delta of 10, not 6.
    frameStart_ = touches_;

    // Events queued while this frame runs belong to the next one.
    std::vector<Queued> events;
    events.swap(queue_);
    for (Queued& e : events) {
        switch (e.kind) {
            case QueuedKind::Key: {
                const size_t i = Index(e.key);
                // Only a change of state counts, so a repeated down of a held key does not read as
                // a new press.
                if (e.down && !held_[i]) {
                    held_[i] = true;
                    pressed_[i] = true;
                } else if (!e.down && held_[i]) {
                    held_[i] = false;
                    released_[i] = true;
                }
                break;
            }
            case QueuedKind::Pointer:
                ApplyPointer(e.pointer);
                break;
            case QueuedKind::Text:
                text_ += e.text;
                break;
            case QueuedKind::Scroll:
                scrollDelta_ += e.scroll;
                break;
        }
    }
}

// An early return drops the event completely; only events that reach the end update the mouse
// position and frameEvents_.
void InputSystem::ApplyPointer(const PointerEvent& e) {
    Touch* touch = FindTouch(e.fingerId);
    // A finger that first touched this frame is not in the snapshot; callers pass the event's own
    // position as the fallback, which gives a zero delta.
    auto startOf = [this](int fingerId, Vector2 fallback) {
        for (const Touch& t : frameStart_)
            if (t.fingerId == fingerId) return t.position;
        return fallback;
    };
    switch (e.kind) {
        case PointerEventKind::Down:
            if (touch && touch->phase != TouchPhase::Ended) return;  // already down: a device repeat
            // An entry that ended earlier this frame is reused, so a finger that lifts and lands
            // again keeps a single entry.
            if (!touch) {
                touches_.push_back(Touch{e.fingerId, e.position, {0, 0}, TouchPhase::Began});
                touch = &touches_.back();
            }
            touch->position = e.position;
            touch->deltaPosition = {0, 0};
            touch->phase = TouchPhase::Began;
            if (e.fingerId == 0) {
                mouseHeld_ = true;
                mouseDown_ = true;
            }
            break;
        case PointerEventKind::Move:
            // Only the mouse hovers; a finger exists only while it touches.
            if ((!touch || touch->phase == TouchPhase::Ended) && e.fingerId != 0) return;
            if (touch && touch->phase != TouchPhase::Ended) {
                touch->position = e.position;
                touch->deltaPosition = e.position - startOf(e.fingerId, e.position);
                // Began outlasts moves within the same frame, or a reader that looks once per
                // frame would miss the start of the touch.
                if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
            }
            break;
        case PointerEventKind::Up:
            if (!touch || touch->phase == TouchPhase::Ended) return;
            touch->position = e.position;
            touch->deltaPosition = e.position - startOf(e.fingerId, e.position);
            touch->phase = TouchPhase::Ended;
            if (e.fingerId == 0) {
                mouseHeld_ = false;
                mouseUp_ = true;
            }
            break;
    }
    if (e.fingerId == 0) mousePosition_ = e.position;
    frameEvents_.push_back(e);
}

}  // namespace engine
