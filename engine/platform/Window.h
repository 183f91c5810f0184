#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/input/Input.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
    std::string title = "cargame";
    int width = 1136;
    int height = 640;
    // The smallest size the player can give the window (and the least it opens at); 0 leaves a side free.
    int minWidth = 0;
    int minHeight = 0;
    bool fullscreen = false;  // the desktop's resolution, without a mode change
    bool vsync = true;
};

// The game's one desktop window with its OpenGL 3.3 core context. Device events go into Input's injection
// calls, so the game reads the window exactly as it reads tests and scripts.
class Window {
public:
    // Opens the window; returns null and the reason in `error` when there is no display or no GL 3.3.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every waiting event; false once the player closed the window.
    bool PumpEvents();
    // Shows the finished frame (waits for the vertical blank when vsync is on).
    void Present();

    // Size of the drawable area in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // Asks the window system for a new size; the change is seen by PumpEvents like a drag by the player.
    void RequestSize(int width, int height);
    // Fills the screen at the desktop's resolution, or goes back to the window; returns the state reached.
    // Screen::SetFullScreen reaches this while the window is open.
    bool SetFullscreen(bool fullscreen);
    bool fullscreen() const;

    // The engine key of an SDL scancode or game-controller button; KeyCode::None when the game has no use for it.
    static KeyCode KeyFromScancode(int scancode);
    static KeyCode KeyFromControllerButton(int button);

private:
    Window() = default;
    void HandleEvent(const SDL_Event& event);
    void UpdateSize();
    Vector2 PointerPosition(int x, int y) const;
    int FingerSlot(int64_t touchFinger, bool allocate);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool open_ = true;
    std::map<int32_t, void*> controllers_;   // joystick instance id → SDL_GameController
    std::map<int64_t, int> fingers_;         // SDL finger id → engine finger id (0 is the mouse)
    int nextFinger_ = 1;
};

}  // namespace engine
