// The SDL calls of the window, the sound device, the text and the tests, answered by the
// library opened at the first of them (see SharedLibrary): the program is not linked with SDL,
// so a headless run, which opens no window and plays through the silent backend, never loads it
// or the fifty libraries it needs (X11, Wayland, sound servers, codecs). The calls that only ask
// or tidy up (has a part started, quit, the last error) answer without opening it.

#include <SDL.h>

#include <cstdarg>
#include <cstdio>

#include "engine/platform/SharedLibrary.h"

namespace {

// One library object serves every wrapper below. As a function-local static it is made at the
// first call, so it does not depend on the order in which other statics are set up.
glintmoor::SharedLibrary& sdlLibrary() {
    static glintmoor::SharedLibrary library("libSDL2-2.0.so.0");
    return library;
}

// F is a plain function type such as int(Uint32). The cast is unchecked, so F must match SDL's own
// signature exactly. Wrappers keep the result in a static and look each name up once; a null is
// kept too, so a wrapper whose lookup failed gives its fallback for the rest of the run.
template <class F>
F* sdlFunction(const char* name) {
    return reinterpret_cast<F*>(sdlLibrary().symbol(name));
}

// The last error set while the library was not open (a caller's own message, or why it could
// not be opened), for SDL_GetError.
char* localError() {
    // A char* carries no size, so SDL_SetError repeats the 256 when it writes here; change both
    // together.
    static char text[256] = "";
    return text;
}

// Set by the wrappers that start SDL or create a window or GL context, so SDL_GetError has a
// reason to give when they fail.
const char* kNotAvailable = "SDL is not available";

}  // namespace

extern "C" {

// The text is formatted here because a variadic function cannot hand its arguments on to another
// one. Anything beyond 255 characters is cut.
int SDLCALL SDL_SetError(SDL_PRINTF_FORMAT_STRING const char* fmt, ...) {
    char text[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    // Tested before the static below is set up: a lookup made too early would open the library
    // just to record an error.
    if (sdlLibrary().loaded()) {
        static auto* f = sdlFunction<int(const char*, ...)>("SDL_SetError");
        if (f != nullptr) {
            // Passed as an argument to "%s", so a percent sign in the finished text is not read as
            // a format again.
            return f("%s", text);
        }
    }
    std::snprintf(localError(), 256, "%s", text);
    // The same value SDL's own function returns, which lets SDL_Init and SDL_InitSubSystem return
    // this call's result directly.
    return -1;
}

const char* SDLCALL SDL_GetError(void) {
    // Once the library is open its own error is reported, and a message kept locally before that
    // is no longer seen.
    if (sdlLibrary().loaded()) {
        static auto* f = sdlFunction<const char*()>("SDL_GetError");
        if (f != nullptr) {
            return f();
        }
    }
    // An empty string, not null, when no error has been set, as SDL does it.
    return localError();
}

int SDLCALL SDL_Init(Uint32 flags) {
    // The first call does the lookup, and with it opens the library if nothing has done so yet.
    static auto* f = sdlFunction<int(Uint32)>("SDL_Init");
    if (f == nullptr) {
        return SDL_SetError("%s", kNotAvailable);
    }
    return f(flags);
}

int SDLCALL SDL_InitSubSystem(Uint32 flags) {
    static auto* f = sdlFunction<int(Uint32)>("SDL_InitSubSystem");
    if (f == nullptr) {
        return SDL_SetError("%s", kNotAvailable);
    }
    return f(flags);
}

Uint32 SDLCALL SDL_WasInit(Uint32 flags) {
    // With the library closed no part of SDL can have started, so 0 is the true answer. The test
    // has to come before the static, whose lookup would open the library.
    if (!sdlLibrary().loaded()) {
        return 0;
    }
    static auto* f = sdlFunction<Uint32(Uint32)>("SDL_WasInit");
    return f != nullptr ? f(flags) : 0;
}

void SDLCALL SDL_QuitSubSystem(Uint32 flags) {
    if (!sdlLibrary().loaded()) {
        return;
    }
    static auto* f = sdlFunction<void(Uint32)>("SDL_QuitSubSystem");
    if (f != nullptr) {
        f(flags);
    }
}

void SDLCALL SDL_Quit(void) {
    // Nothing was started, so there is nothing to shut down. When SDL does quit, the library
    // object is left alone and the pointers cached in the wrappers are kept for a later SDL_Init.
    if (!sdlLibrary().loaded()) {
        return;
    }
    static auto* f = sdlFunction<void()>("SDL_Quit");
    if (f != nullptr) {
        f();
    }
}

SDL_bool SDLCALL SDL_SetHint(const char* name, const char* value) {
    // Unlike the queries, this opens the library: SDL itself must hold the hint for it to act on
    // later calls such as SDL_Init.
    static auto* f = sdlFunction<SDL_bool(const char*, const char*)>("SDL_SetHint");
    return f != nullptr ? f(name, value) : SDL_FALSE;
}

SDL_bool SDLCALL SDL_SetHintWithPriority(const char* name, const char* value,
                                         SDL_HintPriority priority) {
    static auto* f = sdlFunction<SDL_bool(const char*, const char*, SDL_HintPriority)>(
        "SDL_SetHintWithPriority");
    return f != nullptr ? f(name, value, priority) : SDL_FALSE;
}

SDL_bool SDLCALL SDL_ResetHint(const char* name) {
    static auto* f = sdlFunction<SDL_bool(const char*)>("SDL_ResetHint");
    return f != nullptr ? f(name) : SDL_FALSE;
}

const char* SDLCALL SDL_GetCurrentVideoDriver(void) {
    // Null is also SDL's answer when no video driver has been started, so callers need no separate
    // case for a closed library.
    if (!sdlLibrary().loaded()) {
        return nullptr;
    }
    static auto* f = sdlFunction<const char*()>("SDL_GetCurrentVideoDriver");
    return f != nullptr ? f() : nullptr;
}

const char* SDLCALL SDL_GetCurrentAudioDriver(void) {
    if (!sdlLibrary().loaded()) {
        return nullptr;
    }
    static auto* f = sdlFunction<const char*()>("SDL_GetCurrentAudioDriver");
    return f != nullptr ? f() : nullptr;
}

SDL_Window* SDLCALL SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    static auto* f =
        sdlFunction<SDL_Window*(const char*, int, int, int, int, Uint32)>("SDL_CreateWindow");
    if (f == nullptr) {
        // A null window cannot say why it failed, so the reason is left for SDL_GetError.
        SDL_SetError("%s", kNotAvailable);
        return nullptr;
    }
    return f(title, x, y, w, h, flags);
}

void SDLCALL SDL_DestroyWindow(SDL_Window* window) {
    static auto* f = sdlFunction<void(SDL_Window*)>("SDL_DestroyWindow");
    if (f != nullptr) {
        f(window);
    }
}

int SDLCALL SDL_GetWindowDisplayMode(SDL_Window* window, SDL_DisplayMode* mode) {
    static auto* f = sdlFunction<int(SDL_Window*, SDL_DisplayMode*)>("SDL_GetWindowDisplayMode");
    // On -1 the mode is left unwritten, so callers must check the result before reading it.
    return f != nullptr ? f(window, mode) : -1;
}

// SDL applies these attributes when the window and its context are created, so they have to be set
// before SDL_CreateWindow.
int SDLCALL SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
    static auto* f = sdlFunction<int(SDL_GLattr, int)>("SDL_GL_SetAttribute");
    return f != nullptr ? f(attr, value) : -1;
}

SDL_GLContext SDLCALL SDL_GL_CreateContext(SDL_Window* window) {
    static auto* f = sdlFunction<SDL_GLContext(SDL_Window*)>("SDL_GL_CreateContext");
    if (f == nullptr) {
        SDL_SetError("%s", kNotAvailable);
        return nullptr;
    }
    return f(window);
}

void SDLCALL SDL_GL_DeleteContext(SDL_GLContext context) {
    static auto* f = sdlFunction<void(SDL_GLContext)>("SDL_GL_DeleteContext");
    if (f != nullptr) {
        f(context);
    }
}

int SDLCALL SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
    static auto* f = sdlFunction<int(SDL_Window*, SDL_GLContext)>("SDL_GL_MakeCurrent");
    return f != nullptr ? f(window, context) : -1;
}

int SDLCALL SDL_GL_SetSwapInterval(int interval) {
    static auto* f = sdlFunction<int(int)>("SDL_GL_SetSwapInterval");
    return f != nullptr ? f(interval) : -1;
}

int SDLCALL SDL_GL_GetSwapInterval(void) {
    static auto* f = sdlFunction<int()>("SDL_GL_GetSwapInterval");
    // 0 is also what SDL gives without vertical sync or without a current context.
    return f != nullptr ? f() : 0;
}

void SDLCALL SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
    static auto* f = sdlFunction<void(SDL_Window*, int*, int*)>("SDL_GL_GetDrawableSize");
    // The call returns nothing, so a missing function shows up as a drawable size of 0 by 0.
    if (f != nullptr) {
        f(window, w, h);
    } else {
        *w = 0;
        *h = 0;
    }
}

void SDLCALL SDL_GL_SwapWindow(SDL_Window* window) {
    static auto* f = sdlFunction<void(SDL_Window*)>("SDL_GL_SwapWindow");
    if (f != nullptr) {
        f(window);
    }
}

void SDLCALL SDL_StartTextInput(void) {
    static auto* f = sdlFunction<void()>("SDL_StartTextInput");
    if (f != nullptr) {
        f();
    }
}

void SDLCALL SDL_StopTextInput(void) {
    static auto* f = sdlFunction<void()>("SDL_StopTextInput");
    if (f != nullptr) {
        f();
    }
}

int SDLCALL SDL_PollEvent(SDL_Event* event) {
    static auto* f = sdlFunction<int(SDL_Event*)>("SDL_PollEvent");
    // 0 means an empty queue, so a loop that polls until 0 ends at once; the event is not written
    // then.
    return f != nullptr ? f(event) : 0;
}

void SDLCALL SDL_PumpEvents(void) {
    static auto* f = sdlFunction<void()>("SDL_PumpEvents");
    if (f != nullptr) {
        f();
    }
}

// Both ends of the range are included; the same type given twice drops just that type.
void SDLCALL SDL_FlushEvents(Uint32 minType, Uint32 maxType) {
    static auto* f = sdlFunction<void(Uint32, Uint32)>("SDL_FlushEvents");
    if (f != nullptr) {
        f(minType, maxType);
    }
}

int SDLCALL SDL_PushEvent(SDL_Event* event) {
    static auto* f = sdlFunction<int(SDL_Event*)>("SDL_PushEvent");
    // SDL returns 1 for a queued event and 0 for one that a filter dropped, so -1 keeps a failure
    // distinct from both.
    return f != nullptr ? f(event) : -1;
}

int SDLCALL SDL_OpenURL(const char* url) {
    static auto* f = sdlFunction<int(const char*)>("SDL_OpenURL");
    return f != nullptr ? f(url) : -1;
}

void SDLCALL SDL_FreeSurface(SDL_Surface* surface) {
    static auto* f = sdlFunction<void(SDL_Surface*)>("SDL_FreeSurface");
    if (f != nullptr) {
        f(surface);
    }
}

SDL_Surface* SDLCALL SDL_ConvertSurfaceFormat(SDL_Surface* src, Uint32 pixel_format, Uint32 flags) {
    static auto* f =
        sdlFunction<SDL_Surface*(SDL_Surface*, Uint32, Uint32)>("SDL_ConvertSurfaceFormat");
    // The result is a new surface and src stays the caller's, so each needs its own
    // SDL_FreeSurface.
    return f != nullptr ? f(src, pixel_format, flags) : nullptr;
}

SDL_RWops* SDLCALL SDL_RWFromFile(const char* file, const char* mode) {
    static auto* f = sdlFunction<SDL_RWops*(const char*, const char*)>("SDL_RWFromFile");
    // SDL's SDL_LoadWAV macro feeds this result straight into SDL_LoadWAV_RW, the next wrapper.
    return f != nullptr ? f(file, mode) : nullptr;
}

SDL_AudioSpec* SDLCALL SDL_LoadWAV_RW(SDL_RWops* src, int freesrc, SDL_AudioSpec* format,
                                      Uint8** audio_buf, Uint32* audio_len) {
    static auto* f = sdlFunction<SDL_AudioSpec*(SDL_RWops*, int, SDL_AudioSpec*, Uint8**, Uint32*)>(
        "SDL_LoadWAV_RW");
    // On success SDL allocates the sample buffer, which must go back through SDL_FreeWAV. On null,
    // audio_buf and audio_len are not to be used.
    return f != nullptr ? f(src, freesrc, format, audio_buf, audio_len) : nullptr;
}

void SDLCALL SDL_FreeWAV(Uint8* audio_buf) {
    static auto* f = sdlFunction<void(Uint8*)>("SDL_FreeWAV");
    if (f != nullptr) {
        f(audio_buf);
    }
}

int SDLCALL SDL_BuildAudioCVT(SDL_AudioCVT* cvt, SDL_AudioFormat src_format, Uint8 src_channels,
                              int src_rate, SDL_AudioFormat dst_format, Uint8 dst_channels,
                              int dst_rate) {
    static auto* f =
        sdlFunction<int(SDL_AudioCVT*, SDL_AudioFormat, Uint8, int, SDL_AudioFormat, Uint8, int)>(
            "SDL_BuildAudioCVT");
    // SDL answers 1 when a conversion is needed and 0 when the formats already match, so a failure
    // must be -1 and not 0.
    return f != nullptr
               ? f(cvt, src_format, src_channels, src_rate, dst_format, dst_channels, dst_rate)
               : -1;
}

// Converts in place in cvt->buf, after SDL_BuildAudioCVT has filled cvt. The caller provides len *
// len_mult bytes there: 1000 bytes of input with a len_mult of 2 need a buffer of 2000.
int SDLCALL SDL_ConvertAudio(SDL_AudioCVT* cvt) {
    static auto* f = sdlFunction<int(SDL_AudioCVT*)>("SDL_ConvertAudio");
    return f != nullptr ? f(cvt) : -1;
}

}  // extern "C"
