/*
 * Opens the SDL window with its GL context and turns SDL events into calls on Input, Screen and
 * the current World. Create does the setup in the order SDL needs, and the destructor undoes it.
 * After that the owner calls PumpEvents to drain the queue and Present to swap buffers. UpdateSize
 * keeps the drawable size that Screen, the viewport and the pointer conversions work from, so each
 * size change has to pass through it. Pointer positions are handed on in drawable pixels with y
 * growing upwards.
 */
#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/os/SdlLibrary.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// SDL counts starts and stops per subsystem, so the same mask is used for both to keep the counts
// level.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    // Without a display SDL falls back to drivers that draw nowhere; only take those when asked for by name.
    // A display that is there but busy (a virtual one just after another client left) can refuse a
    // connection for a moment, so a set DISPLAY gets a few more tries before it counts as unusable.
    const bool displaySet = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!SdlLibrary::Load(&error)) {
        // Load has put its reason into error, and the prefix is added in front of it.
        error = "cannot open a window: " + error;
        return nullptr;
    }
    // At most five attempts with 100 ms between them, so a busy display is given about 400 ms of
    // waiting. Without a display variable the first invisible driver ends the search.
    for (int attempt = 0;; ++attempt) {
        if (Sdl().InitSubSystem(kSubsystems) != 0) {
            error = std::string("cannot open a window: ") + Sdl().GetError();
            return nullptr;
        }
        const char* driver = Sdl().GetCurrentVideoDriver();
        const bool invisible =
            driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        if (!invisible || std::getenv("SDL_VIDEODRIVER")) break;
        // The subsystems are shut down before the next attempt so that SDL chooses its video
        // driver anew.
        Sdl().QuitSubSystem(kSubsystems);
        if (!displaySet || attempt >= 4) {
            error = "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not usable)";
            return nullptr;
        }
        Sdl().Delay(100);
    }
    // From here self answers for the started subsystems: an early return destroys it, and the
    // destructor releases whatever exists so far. Failures above this line have no such cleanup.
    std::unique_ptr<Window> self(new Window());
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    Sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // With high DPI allowed, the drawable can have more pixels than the window has units, which is
    // why UpdateSize and PointerPosition ask SDL for the two sizes separately.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The minimum wins over a smaller requested size: width 800 with minWidth 1024 opens at 1024.
    const int width = std::max(options.width, options.minWidth);
    const int height = std::max(options.height, options.minHeight);
    self->window_ = Sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, flags);
    if (!self->window_) {
        error = std::string("cannot open a window: ") + Sdl().GetError();
        return nullptr;
    }
    // SDL rejects a minimum of zero, so a side left free is passed as 1 when the other side has a
    // limit.
    if (options.minWidth > 0 || options.minHeight > 0)
        Sdl().SetWindowMinimumSize(self->window_, std::max(options.minWidth, 1), std::max(options.minHeight, 1));
    self->context_ = Sdl().GL_CreateContext(self->window_);
    if (!self->context_) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + Sdl().GetError();
        return nullptr;
    }
    // The swap interval belongs to the current context, so this has to follow GL_CreateContext,
    // which makes the new one current.
    if (options.vsync && Sdl().GL_SetSwapInterval(1) != 0) {
        Log::Warning(std::string("vsync is not available, frames are not paced: ") + Sdl().GetError());
        Sdl().GL_SetSwapInterval(0);
    } else if (!options.vsync) {
        Sdl().GL_SetSwapInterval(0);
    }
    // Needs the context, because it sets the GL viewport; it also gives Input and Screen their
    // sizes before any event arrives.
    self->UpdateSize();
    Window* raw = self.get();
    // The callback holds a plain pointer. Moving the unique_ptr to the caller leaves the Window at
    // the same address, and the destructor removes the callback before the window goes.
    Screen::SetFullScreenSwitch([raw](bool on) { return raw->SetFullscreen(on); }, options.fullscreen);
    return self;
}

// The order matters: the switch goes first so Screen cannot call into a dying window, then the
// pads and the context, then the window the context was made for, and the subsystems last. The
// null checks cover a Create that stopped halfway.
Window::~Window() {
    Screen::SetFullScreenSwitch({}, false);
    for (auto& [id, controller] : controllers_) Sdl().GameControllerClose(static_cast<SDL_GameController*>(controller));
    if (context_) Sdl().GL_DeleteContext(context_);
    if (window_) Sdl().DestroyWindow(window_);
    Sdl().QuitSubSystem(kSubsystems);
}

// A close request does not cut the loop short; events queued behind it are still handled before
// false is returned.
bool Window::PumpEvents() {
    SDL_Event event;
    while (Sdl().PollEvent(&event)) HandleEvent(event);
    return open_;
}

void Window::Present() { Sdl().GL_SwapWindow(window_); }

void Window::RequestSize(int width, int height) { Sdl().SetWindowSize(window_, width, height); }

// Returns the state read back from SDL, not the one asked for, so a refused switch reports the
// mode the window is still in. The size is refreshed at once rather than when the event arrives.
bool Window::SetFullscreen(bool fullscreen) {
    if (Sdl().SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("cannot switch the window ") + (fullscreen ? "to full screen: " : "back: ") +
                     Sdl().GetError());
    UpdateSize();
    return this->fullscreen();
}

bool Window::fullscreen() const {
    // The desktop full-screen flag is made of more than one bit and includes the plain full-screen
    // bit, so the whole mask is compared instead of testing for non-zero.
    return (Sdl().GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::UpdateSize() {
    Sdl().GL_GetDrawableSize(window_, &width_, &height_);
    // Input, Screen and the viewport keep their last usable size while the window has no area.
    if (width_ <= 0 || height_ <= 0) return;  // minimised
    Input::SetScreenSize(width_, height_);
    Screen::SetSize(width_, height_);
    glViewport(0, 0, width_, height_);
}

// Window coordinates are top-down and may be smaller than the drawable on high-density screens.
Vector2 Window::PointerPosition(int x, int y) const {
    int w = 0;
    int h = 0;
    Sdl().GetWindowSize(window_, &w, &h);
    // Scales to drawable pixels and turns y over. With an 800 x 600 window and a 1600 x 1200
    // drawable, the point (100, 150) becomes (200, 900).
    const float sx = w > 0 ? static_cast<float>(width_) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(height_) / static_cast<float>(h) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(height_) - static_cast<float>(y) * sy};
}

// Maps SDL's finger ids to small numbers from 1 up, and returns -1 for an unknown finger when
// allocate is false. A number is not reused while another finger is down: if 1 and 2 touch and 1
// lifts, the next touch gets 3.
int Window::FingerSlot(int64_t touchFinger, bool allocate) {
    auto it = fingers_.find(touchFinger);
    if (it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    const int slot = nextFinger_++;
    fingers_[touchFinger] = slot;
    return slot;
}

void Window::HandleEvent(const SDL_Event& event) {
    // May be null, so the focus and pause cases check it first.
    World* world = World::Current();
    switch (event.type) {
    case SDL_QUIT:
        // Closing only clears a flag that PumpEvents returns; the window itself lives until its
        // owner destroys it.
        open_ = false;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: open_ = false; break;
        // SDL sends this event both for a drag by the player and for a size set by the program, so
        // RequestSize needs no update of its own.
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSize(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (world) world->SetFocused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (world) world->SetFocused(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (world) world->SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (world) world->SetPaused(false);
            break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The repeats SDL sends for a held key are dropped, so one press injects one key-down.
        if (event.key.repeat) break;
        if (const KeyCode key = KeyFromScancode(event.key.keysym.scancode); key != KeyCode::None)
            Input::InjectKey(key, event.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
        // Typed text travels apart from the keys, since one character may take several key presses
        // or none that map to a KeyCode.
        Input::InjectText(event.text.text);
        break;
    // Touches also arrive as synthetic mouse events; the finger events carry them already.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
            Input::InjectPointerDown(0, PointerPosition(event.button.x, event.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
            Input::InjectPointerUp(0, PointerPosition(event.button.x, event.button.y));
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID) {
            // A flipped wheel reports reversed values, so the sign is turned back to give one
            // direction on all systems.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::InjectScroll({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            Input::InjectPointerMove(0, PointerPosition(event.motion.x, event.motion.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger coordinates run from 0 to 1 with y downwards. At a height of 640, y 0.25 becomes
        // 480.
        const Vector2 position{event.tfinger.x * static_cast<float>(width_),
                               (1.0f - event.tfinger.y) * static_cast<float>(height_)};
        // Only a touch-down may allocate a number. A motion or lift from a finger whose start was
        // not seen gets -1 and is ignored.
        const int finger = FingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (finger < 0) break;
        if (event.type == SDL_FINGERDOWN) {
            Input::InjectPointerDown(finger, position);
        } else if (event.type == SDL_FINGERMOTION) {
            Input::InjectPointerMove(finger, position);
        } else {
            Input::InjectPointerUp(finger, position);
            // The entry goes after the lift has been injected under its number. Counting restarts
            // at 1 once no finger is left, which keeps the numbers small.
            fingers_.erase(event.tfinger.fingerId);
            if (fingers_.empty()) nextFinger_ = 1;
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // For this event which is a device index, while the removal event carries an instance id.
        // The pad is therefore stored under its instance id, so that removal can find it.
        if (SDL_GameController* pad = Sdl().GameControllerOpen(event.cdevice.which))
            controllers_[Sdl().JoystickInstanceID(Sdl().GameControllerGetJoystick(pad))] = pad;
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = controllers_.find(event.cdevice.which); it != controllers_.end()) {
            Sdl().GameControllerClose(static_cast<SDL_GameController*>(it->second));
            controllers_.erase(it);
            // An unplugged pad leaves its sticks at rest, not where they last were.
            for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
                Input::InjectAxis(static_cast<GamepadAxis>(a), 0);
        }
        break;
    case SDL_CONTROLLERAXISMOTION: {
        // The raw range is -32768 to 32767, so the lowest value divides to slightly below -1 and
        // is clamped.
        const float value = std::max(-1.0f, static_cast<float>(event.caxis.value) / 32767.0f);
        switch (static_cast<SDL_GameControllerAxis>(event.caxis.axis)) {
        case SDL_CONTROLLER_AXIS_LEFTX: Input::InjectAxis(GamepadAxis::LeftX, value); break;
        // SDL's stick y grows downwards; ours grows upwards like the screen's.
        case SDL_CONTROLLER_AXIS_LEFTY: Input::InjectAxis(GamepadAxis::LeftY, -value); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: Input::InjectAxis(GamepadAxis::RightX, value); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: Input::InjectAxis(GamepadAxis::RightY, -value); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: Input::InjectAxis(GamepadAxis::LeftTrigger, value); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: Input::InjectAxis(GamepadAxis::RightTrigger, value); break;
        default: break;
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // Pad buttons enter through the same call as keyboard keys, and unmapped ones are dropped.
        if (const KeyCode key = KeyFromControllerButton(event.cbutton.button); key != KeyCode::None)
            Input::InjectKey(key, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    default: break;
    }
}

// Scancodes name a key's physical place, so the result does not follow the keyboard layout. The
// range branches add an offset, so C, two after A in SDL, becomes KeyCode::A + 2; this needs the
// letters, Alpha1 to Alpha9 and F1 to F12 to be consecutive in KeyCode.
KeyCode Window::KeyFromScancode(int scancode) {
    const auto code = static_cast<SDL_Scancode>(scancode);
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    // SDL orders the digit row 1 … 9, 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_KP_ENTER: return KeyCode::KeypadEnter;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
    }
}

// Buttons not listed, such as the stick clicks, give None, which HandleEvent takes as a sign to
// inject nothing.
KeyCode Window::KeyFromControllerButton(int button) {
    switch (static_cast<SDL_GameControllerButton>(button)) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::GamepadA;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::GamepadB;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::GamepadX;
    case SDL_CONTROLLER_BUTTON_Y: return KeyCode::GamepadY;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::GamepadStart;
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::GamepadBack;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::GamepadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::GamepadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::DPadRight;
    default: return KeyCode::None;
    }
}

}  // namespace engine
