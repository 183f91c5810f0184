#pragma once

#include <SDL.h>

#include <string>

namespace engine {

// The SDL functions the engine calls, bound from libSDL2 the first time a window or the sound device is opened.
// The program is not linked against SDL: a headless run never loads it, nor the window system and sound
// libraries behind it.
#define CARGAME_SDL_FUNCTIONS(X)                                                                                  \
    X(InitSubSystem) X(QuitSubSystem) X(GetError) X(Delay) X(GetCurrentVideoDriver) X(CreateWindow)               \
    X(DestroyWindow) X(SetWindowMinimumSize) X(SetWindowSize) X(SetWindowFullscreen) X(GetWindowFlags)            \
    X(GetWindowSize) X(PollEvent) X(GL_SetAttribute) X(GL_CreateContext) X(GL_DeleteContext) X(GL_SwapWindow)     \
    X(GL_SetSwapInterval) X(GL_GetDrawableSize) X(GL_GetCurrentContext) X(GameControllerOpen)                     \
    X(GameControllerClose) X(GameControllerGetJoystick) X(JoystickInstanceID) X(RWFromFile)

struct SdlLibrary {
#define CARGAME_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
    CARGAME_SDL_FUNCTIONS(CARGAME_SDL_MEMBER)
#undef CARGAME_SDL_MEMBER

    // Loads libSDL2 once per process; null (with `error`) when it is missing or too old.
    static const SdlLibrary* Load(std::string* error = nullptr);
    // The library a successful Load bound; only code that runs once a window or the sound device is open
    // calls it.
    static const SdlLibrary& Get();
};

inline const SdlLibrary& Sdl() { return SdlLibrary::Get(); }

}  // namespace engine
