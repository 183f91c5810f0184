#pragma once

#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace engine {

// Keys of the keyboard and buttons of a game pad; pad buttons read exactly like keys. (The list's parameter is
// KEY, not X, because X is a key.)
// clang-format off
#define ENGINE_KEY_CODES(KEY)                                                                          \
    KEY(None)                                                                                          \
    KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M)         \
    KEY(N) KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) KEY(Z)         \
    KEY(Alpha0) KEY(Alpha1) KEY(Alpha2) KEY(Alpha3) KEY(Alpha4)                                        \
    KEY(Alpha5) KEY(Alpha6) KEY(Alpha7) KEY(Alpha8) KEY(Alpha9)                                        \
    KEY(Space) KEY(Return) KEY(KeypadEnter) KEY(Escape) KEY(Backspace) KEY(Delete) KEY(Tab)            \
    KEY(UpArrow) KEY(DownArrow) KEY(LeftArrow) KEY(RightArrow)                                         \
    KEY(LeftShift) KEY(RightShift) KEY(LeftControl) KEY(RightControl) KEY(LeftAlt) KEY(RightAlt)       \
    KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5) KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10) KEY(F11) KEY(F12) \
    KEY(GamepadA) KEY(GamepadB) KEY(GamepadX) KEY(GamepadY) KEY(GamepadStart) KEY(GamepadBack)         \
    KEY(GamepadLeftShoulder) KEY(GamepadRightShoulder)                                                 \
    KEY(DPadUp) KEY(DPadDown) KEY(DPadLeft) KEY(DPadRight)
enum class KeyCode { ENGINE_KEY_CODES(ENGINE_ENUMERATOR) Count };
// clang-format on

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the mouse, finger 0) as it stands after this frame's events.
struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};       // screen pixels, origin bottom-left
    Vector2 deltaPosition{0, 0};  // moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Keys, pointer and text input of the current frame, read from the current world. Everything the devices
// report goes through the Inject calls, so tests, the --script runner and the window share one path: an
// event injected now is seen from the next frame on.
class Input {
public:
    // Held now / went down this frame / went up this frame. A key pressed and released within one frame
    // reads as both pressed and released (and not held).
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // Fingers that are down, or that lifted this frame (phase Ended), in the order they went down.
    static int touchCount();
    static Touch GetTouch(int index);

    // The mouse is finger 0; button 0 is its only button.
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // UTF-8 text typed this frame.
    static std::string inputString();
    // How far the mouse wheel turned this frame, in notches: y > 0 away from the player (up), x > 0 right.
    static Vector2 mouseScrollDelta();

    // Size of the window (or of the headless screen, 1136 x 640 unless set).
    static int screenWidth();
    static int screenHeight();

    static void InjectKey(KeyCode key, bool down);
    static void InjectPointerDown(int fingerId, Vector2 position);
    // Without a finger down this is a hover (a mouse moving with no button held).
    static void InjectPointerMove(int fingerId, Vector2 position);
    static void InjectPointerUp(int fingerId, Vector2 position);
    static void InjectText(std::string utf8);
    static void InjectScroll(Vector2 notches);
    // Takes effect at once: the window calls it when it is resized.
    static void SetScreenSize(int width, int height);
};

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::KeyCode, ENGINE_KEY_CODES);
