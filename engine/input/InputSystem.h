#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

enum class PointerEventKind { Down, Move, Up };

// A pointer event as the device reported it, kept in order for the interface's event dispatch.
struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Move;
    int fingerId = 0;
    Vector2 position{0, 0};
};

// Holds the input state of a world. Injected events wait in a queue and become this frame's state at the
// start of the next frame, before anything else runs; the Input facade reads the result.
class InputSystem : public WorldSystem {
public:
    static constexpr int kOrder = -1000;

    explicit InputSystem(World& world);

    int Order() const override { return kOrder; }
    void OnBeginFrame() override;

    void QueueKey(KeyCode key, bool down);
    void QueuePointer(PointerEventKind kind, int fingerId, Vector2 position);
    void QueueText(std::string utf8);
    void QueueScroll(Vector2 notches);
    void SetScreenSize(int width, int height);

    bool key(KeyCode key) const { return Valid(key) && held_[Index(key)]; }
    bool keyDown(KeyCode key) const { return Valid(key) && pressed_[Index(key)]; }
    bool keyUp(KeyCode key) const { return Valid(key) && released_[Index(key)]; }
    bool anyKey() const { return held_.any(); }
    bool anyKeyDown() const { return pressed_.any(); }

    const std::vector<Touch>& touches() const { return touches_; }
    // This frame's pointer events in the order they happened.
    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }
    Vector2 mousePosition() const { return mousePosition_; }
    bool mouseHeld() const { return mouseHeld_; }
    bool mouseDown() const { return mouseDown_; }
    bool mouseUp() const { return mouseUp_; }
    const std::string& text() const { return text_; }
    Vector2 scrollDelta() const { return scrollDelta_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

private:
    enum class QueuedKind { Key, Pointer, Text, Scroll };
    struct Queued {
        QueuedKind kind;
        KeyCode key = KeyCode::None;
        bool down = false;
        PointerEvent pointer;
        std::string text;
        Vector2 scroll{0, 0};
    };
    static constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);
    static bool Valid(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }
    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    void ApplyPointer(const PointerEvent& e);
    Touch* FindTouch(int fingerId);

    std::vector<Queued> queue_;
    std::bitset<kKeyCount> held_, pressed_, released_;
    std::vector<Touch> touches_;
    std::vector<Touch> frameStart_;  // positions at the start of the frame, for deltas
    std::vector<PointerEvent> frameEvents_;
    Vector2 mousePosition_{0, 0};
    bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
    std::string text_;
    Vector2 scrollDelta_{0, 0};
    int screenWidth_ = 1136;
    int screenHeight_ = 640;
};

}  // namespace engine
