/*
 * Sets up SDL without a display, so that rendering tests can draw with OpenGL ES and read back the
 * pixels. The constructor goes from environment to SDL, window and context and stops at the first
 * failure, leaving a message. The destructor then releases just what was made, in reverse order,
 * so callers must check ok() before using GL.
 */
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/GraphicsDriver.h"

namespace glintmoor {

// A hidden GLES 3.0 window of SDL's offscreen driver, with a 24-bit depth buffer, current on
// this thread for as long as it lives. error() says why when none could be made.
class GlContext {
public:
    GlContext(int width, int height) {
        // SDL picks its drivers when it initialises, so these have to be set before SDL_Init.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string cache =
            (std::filesystem::temp_directory_path() / "glintmoor-mesa").string();
        std::filesystem::create_directories(cache);
        // The final 0 keeps a cache directory that the environment already names.
        setenv("MESA_SHADER_CACHE_DIR", cache.c_str(), 0);
        GraphicsDriver::pinLoaded();
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error_ = std::string("SDL_Init: ") + SDL_GetError();
            return;
        }
        initialised_ = true;
        // SDL applies these attributes when it creates the window and context, so they must come
        // first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        window_ = SDL_CreateWindow("glintmoor-test", 0, 0, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) {
            error_ = std::string("SDL_CreateWindow: ") + SDL_GetError();
            return;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) {
            error_ = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(window_, context_);
    }
    ~GlContext() {
        if (context_ != nullptr) {
            SDL_GL_DeleteContext(context_);
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        if (initialised_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    // Copying would delete the same window and context twice.
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }

private:
    bool initialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
};

}  // namespace glintmoor
