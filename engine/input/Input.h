#pragma once

#include <string>
#include <string_view>

#include "engine/assets/Reflect.h"
#include "engine/core/Math.h"

namespace engine {

// Keys of the keyboard and buttons of a game pad; pad buttons read exactly like keys.
// clang-format off
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, KeypadEnter, Escape, Backspace, Delete, Tab,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    GamepadA, GamepadB, GamepadX, GamepadY, GamepadStart, GamepadBack,
    GamepadLeftShoulder, GamepadRightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};
// clang-format on

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Analog controls of a game pad, -1 .. 1 (the sticks' y is positive upwards; triggers read 0 .. 1).
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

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

    // Where a pad's analog control stands now (0 when no pad is connected).
    static float GetAxis(GamepadAxis axis);

    // UTF-8 text typed this frame.
    static std::string inputString();

    // Size of the window (or of the headless screen, 1136 x 640 unless set).
    static int screenWidth();
    static int screenHeight();

    static void InjectKey(KeyCode key, bool down);
    static void InjectPointerDown(int fingerId, Vector2 position);
    // Without a finger down this is a hover (a mouse moving with no button held).
    static void InjectPointerMove(int fingerId, Vector2 position);
    static void InjectPointerUp(int fingerId, Vector2 position);
    static void InjectText(std::string utf8);
    // The analog control's new position (clamped to its range), seen from the next frame on.
    static void InjectAxis(GamepadAxis axis, float value);
    // Takes effect at once: the window calls it when it is resized.
    static void SetScreenSize(int width, int height);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::GamepadAxis, {engine::GamepadAxis::LeftX, "LeftX"}, {engine::GamepadAxis::LeftY, "LeftY"},
                  {engine::GamepadAxis::RightX, "RightX"}, {engine::GamepadAxis::RightY, "RightY"},
                  {engine::GamepadAxis::LeftTrigger, "LeftTrigger"},
                  {engine::GamepadAxis::RightTrigger, "RightTrigger"});
ENGINE_ENUM_NAMES(
    engine::KeyCode, {engine::KeyCode::None, "None"}, {engine::KeyCode::A, "A"}, {engine::KeyCode::B, "B"},
    {engine::KeyCode::C, "C"}, {engine::KeyCode::D, "D"}, {engine::KeyCode::E, "E"}, {engine::KeyCode::F, "F"},
    {engine::KeyCode::G, "G"}, {engine::KeyCode::H, "H"}, {engine::KeyCode::I, "I"}, {engine::KeyCode::J, "J"},
    {engine::KeyCode::K, "K"}, {engine::KeyCode::L, "L"}, {engine::KeyCode::M, "M"}, {engine::KeyCode::N, "N"},
    {engine::KeyCode::O, "O"}, {engine::KeyCode::P, "P"}, {engine::KeyCode::Q, "Q"}, {engine::KeyCode::R, "R"},
    {engine::KeyCode::S, "S"}, {engine::KeyCode::T, "T"}, {engine::KeyCode::U, "U"}, {engine::KeyCode::V, "V"},
    {engine::KeyCode::W, "W"}, {engine::KeyCode::X, "X"}, {engine::KeyCode::Y, "Y"}, {engine::KeyCode::Z, "Z"},
    {engine::KeyCode::Alpha0, "Alpha0"}, {engine::KeyCode::Alpha1, "Alpha1"}, {engine::KeyCode::Alpha2, "Alpha2"},
    {engine::KeyCode::Alpha3, "Alpha3"}, {engine::KeyCode::Alpha4, "Alpha4"}, {engine::KeyCode::Alpha5, "Alpha5"},
    {engine::KeyCode::Alpha6, "Alpha6"}, {engine::KeyCode::Alpha7, "Alpha7"}, {engine::KeyCode::Alpha8, "Alpha8"},
    {engine::KeyCode::Alpha9, "Alpha9"}, {engine::KeyCode::Space, "Space"}, {engine::KeyCode::Return, "Return"},
    {engine::KeyCode::KeypadEnter, "KeypadEnter"}, {engine::KeyCode::Escape, "Escape"},
    {engine::KeyCode::Backspace, "Backspace"}, {engine::KeyCode::Delete, "Delete"}, {engine::KeyCode::Tab, "Tab"},
    {engine::KeyCode::UpArrow, "UpArrow"}, {engine::KeyCode::DownArrow, "DownArrow"},
    {engine::KeyCode::LeftArrow, "LeftArrow"}, {engine::KeyCode::RightArrow, "RightArrow"},
    {engine::KeyCode::LeftShift, "LeftShift"}, {engine::KeyCode::RightShift, "RightShift"},
    {engine::KeyCode::LeftControl, "LeftControl"}, {engine::KeyCode::RightControl, "RightControl"},
    {engine::KeyCode::LeftAlt, "LeftAlt"}, {engine::KeyCode::RightAlt, "RightAlt"}, {engine::KeyCode::F1, "F1"},
    {engine::KeyCode::F2, "F2"}, {engine::KeyCode::F3, "F3"}, {engine::KeyCode::F4, "F4"}, {engine::KeyCode::F5, "F5"},
    {engine::KeyCode::F6, "F6"}, {engine::KeyCode::F7, "F7"}, {engine::KeyCode::F8, "F8"}, {engine::KeyCode::F9, "F9"},
    {engine::KeyCode::F10, "F10"}, {engine::KeyCode::F11, "F11"}, {engine::KeyCode::F12, "F12"},
    {engine::KeyCode::GamepadA, "GamepadA"}, {engine::KeyCode::GamepadB, "GamepadB"},
    {engine::KeyCode::GamepadX, "GamepadX"}, {engine::KeyCode::GamepadY, "GamepadY"},
    {engine::KeyCode::GamepadStart, "GamepadStart"}, {engine::KeyCode::GamepadBack, "GamepadBack"},
    {engine::KeyCode::GamepadLeftShoulder, "GamepadLeftShoulder"},
    {engine::KeyCode::GamepadRightShoulder, "GamepadRightShoulder"}, {engine::KeyCode::DPadUp, "DPadUp"},
    {engine::KeyCode::DPadDown, "DPadDown"}, {engine::KeyCode::DPadLeft, "DPadLeft"},
    {engine::KeyCode::DPadRight, "DPadRight"});
