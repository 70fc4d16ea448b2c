// The SDL_ttf calls of the text rasterizer, answered by the library opened at the first of them
// (see SharedLibrary): the program is not linked with SDL_ttf, so a headless run, which draws no
// text, never loads it or the font shaper and the libraries it needs. Without the library no
// font opens and texts are drawn empty, as with a missing font.

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/platform/SharedLibrary.h"

namespace {

glintmoor::SharedLibrary& ttfLibrary() {
    static glintmoor::SharedLibrary library("libSDL2_ttf-2.0.so.0");
    return library;
}

template <class F>
F* ttfFunction(const char* name) {
    return reinterpret_cast<F*>(ttfLibrary().symbol(name));
}

}  // namespace

extern "C" {

int SDLCALL TTF_Init(void) {
    static auto* f = ttfFunction<int()>("TTF_Init");
    if (f == nullptr) {
        SDL_SetError("SDL_ttf is not available");
        return -1;
    }
    return f();
}

void SDLCALL TTF_Quit(void) {
    if (!ttfLibrary().loaded()) {
        return;
    }
    static auto* f = ttfFunction<void()>("TTF_Quit");
    if (f != nullptr) {
        f();
    }
}

TTF_Font* SDLCALL TTF_OpenFont(const char* file, int ptsize) {
    static auto* f = ttfFunction<TTF_Font*(const char*, int)>("TTF_OpenFont");
    return f != nullptr ? f(file, ptsize) : nullptr;
}

void SDLCALL TTF_CloseFont(TTF_Font* font) {
    static auto* f = ttfFunction<void(TTF_Font*)>("TTF_CloseFont");
    if (f != nullptr) {
        f(font);
    }
}

int SDLCALL TTF_FontHeight(const TTF_Font* font) {
    static auto* f = ttfFunction<int(const TTF_Font*)>("TTF_FontHeight");
    return f != nullptr ? f(font) : 0;
}

int SDLCALL TTF_FontLineSkip(const TTF_Font* font) {
    static auto* f = ttfFunction<int(const TTF_Font*)>("TTF_FontLineSkip");
    return f != nullptr ? f(font) : 0;
}

int SDLCALL TTF_GlyphIsProvided32(TTF_Font* font, Uint32 ch) {
    static auto* f = ttfFunction<int(TTF_Font*, Uint32)>("TTF_GlyphIsProvided32");
    return f != nullptr ? f(font, ch) : 0;
}

void SDLCALL TTF_SetFontOutline(TTF_Font* font, int outline) {
    static auto* f = ttfFunction<void(TTF_Font*, int)>("TTF_SetFontOutline");
    if (f != nullptr) {
        f(font, outline);
    }
}

int SDLCALL TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h) {
    static auto* f = ttfFunction<int(TTF_Font*, const char*, int*, int*)>("TTF_SizeUTF8");
    return f != nullptr ? f(font, text, w, h) : -1;
}

SDL_Surface* SDLCALL TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
    static auto* f =
        ttfFunction<SDL_Surface*(TTF_Font*, const char*, SDL_Color)>("TTF_RenderUTF8_Blended");
    return f != nullptr ? f(font, text, fg) : nullptr;
}

}  // extern "C"
