// The SDL_mixer calls of the sound backend, answered by the library opened at the first of them
// (see SharedLibrary): the program is not linked with SDL_mixer, so a headless run, which plays
// through the silent backend, never loads it or the synthesizer and sound servers it needs.
// Without the library the device does not open and the game runs silent.

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/platform/SharedLibrary.h"

namespace {

glintmoor::SharedLibrary& mixerLibrary() {
    static glintmoor::SharedLibrary library("libSDL2_mixer-2.0.so.0");
    return library;
}

template <class F>
F* mixerFunction(const char* name) {
    return reinterpret_cast<F*>(mixerLibrary().symbol(name));
}

}  // namespace

extern "C" {

int SDLCALL Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    static auto* f = mixerFunction<int(int, Uint16, int, int)>("Mix_OpenAudio");
    if (f == nullptr) {
        SDL_SetError("SDL_mixer is not available");
        return -1;
    }
    return f(frequency, format, channels, chunksize);
}

int SDLCALL Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    static auto* f = mixerFunction<int(int*, Uint16*, int*)>("Mix_QuerySpec");
    return f != nullptr ? f(frequency, format, channels) : 0;
}

int SDLCALL Mix_AllocateChannels(int channels) {
    static auto* f = mixerFunction<int(int)>("Mix_AllocateChannels");
    return f != nullptr ? f(channels) : 0;
}

Mix_Chunk* SDLCALL Mix_QuickLoad_RAW(Uint8* memory, Uint32 length) {
    static auto* f = mixerFunction<Mix_Chunk*(Uint8*, Uint32)>("Mix_QuickLoad_RAW");
    return f != nullptr ? f(memory, length) : nullptr;
}

void SDLCALL Mix_FreeChunk(Mix_Chunk* chunk) {
    static auto* f = mixerFunction<void(Mix_Chunk*)>("Mix_FreeChunk");
    if (f != nullptr) {
        f(chunk);
    }
}

void SDLCALL Mix_ChannelFinished(void(SDLCALL* finished)(int channel)) {
    static auto* f = mixerFunction<void(void(SDLCALL*)(int))>("Mix_ChannelFinished");
    if (f != nullptr) {
        f(finished);
    }
}

int SDLCALL Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
    static auto* f = mixerFunction<int(int, Mix_Chunk*, int, int)>("Mix_PlayChannelTimed");
    return f != nullptr ? f(channel, chunk, loops, ticks) : -1;
}

int SDLCALL Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    return Mix_PlayChannelTimed(channel, chunk, loops, -1);
}

int SDLCALL Mix_Volume(int channel, int volume) {
    static auto* f = mixerFunction<int(int, int)>("Mix_Volume");
    return f != nullptr ? f(channel, volume) : 0;
}

int SDLCALL Mix_HaltChannel(int channel) {
    static auto* f = mixerFunction<int(int)>("Mix_HaltChannel");
    return f != nullptr ? f(channel) : 0;
}

void SDLCALL Mix_Pause(int channel) {
    static auto* f = mixerFunction<void(int)>("Mix_Pause");
    if (f != nullptr) {
        f(channel);
    }
}

void SDLCALL Mix_Resume(int channel) {
    static auto* f = mixerFunction<void(int)>("Mix_Resume");
    if (f != nullptr) {
        f(channel);
    }
}

// What is playing and what is paused, for the tests of the backend.
int SDLCALL Mix_Playing(int channel) {
    static auto* f = mixerFunction<int(int)>("Mix_Playing");
    return f != nullptr ? f(channel) : 0;
}

int SDLCALL Mix_Paused(int channel) {
    static auto* f = mixerFunction<int(int)>("Mix_Paused");
    return f != nullptr ? f(channel) : 0;
}

void SDLCALL Mix_CloseAudio(void) {
    static auto* f = mixerFunction<void()>("Mix_CloseAudio");
    if (f != nullptr) {
        f();
    }
}

}  // extern "C"
