#pragma once

#include <SDL.h>
#include <epoxy/gl.h>

#include <string>

namespace engine {

// A hidden window that only owns a GL 3.3 core context, and an off-screen framebuffer of the given size (colour,
// and depth when asked) bound for drawing. `Open` fills `error` and returns false when any step fails; the
// destructor releases what was made, in reverse order. Release the renderers' own GPU objects before it runs.
class OffscreenGL {
public:
    ~OffscreenGL() {
        if (context_) {
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(2, buffers_);
            SDL_GL_DeleteContext(context_);
        }
        if (window_) SDL_DestroyWindow(window_);
        if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(const char* title, int width, int height, bool depth, std::string& error) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail(error);
        sdlStarted_ = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) return Fail(error);
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return Fail(error);

        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glGenRenderbuffers(2, buffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
        if (depth) {
            glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the off-screen framebuffer is incomplete";
            return false;
        }
        return true;
    }

    bool open() const { return context_ != nullptr; }
    GLuint framebuffer() const { return fbo_; }

private:
    bool Fail(std::string& error) {
        error = SDL_GetError();
        return false;
    }

    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint fbo_ = 0;
    GLuint buffers_[2] = {0, 0};
};

}  // namespace engine
