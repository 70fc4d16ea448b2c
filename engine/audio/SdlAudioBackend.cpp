/*
 * Plays voices on SDL_mixer channels: open() picks a working device, play() turns a clip into a
 * cached chunk in the device's format and starts it, and update() retires voices whose channels
 * have finished. voices_ holds the state of each voice and voiceOnChannel_ leads from a channel
 * back to its voice; halt() clears both together. The audio thread touches only the atomic
 * finishedFlags, which halt() and setPitch() clear after stopping a channel themselves, so that it
 * is not taken for the clip's end. Chunks point into sample buffers held here, so a buffer must
 * outlive whatever plays it.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace glintmoor {
namespace {

// 22050 Hz is what every clip is made at, so the common case needs no rate conversion; a small
// buffer keeps a tap's click close to the touch.
constexpr int kFrequency = 22050;
constexpr int kDeviceChannels = 2;
// At 22050 Hz a buffer of 512 frames lasts about 23 ms.
constexpr int kBufferFrames = 512;

// These limits also bound the size of a resampled copy: pitch 0.1 makes ten times the frames,
// pitch 10 a tenth.
constexpr float kMinPitch = 0.1f;
constexpr float kMaxPitch = 10.0f;

// SDL_mixer's finished callback runs on the audio thread and carries no user pointer; it only
// raises a flag here, which update() reads on the main thread.
std::array<std::atomic<bool>, SdlAudioBackend::kChannels> finishedFlags{};

void SDLCALL onChannelFinished(int channel) {
    SdlAudioBackend::channelFinished(channel);
}

// On failure nothing stays open and error holds the reason, read before the subsystem is shut.
// Each success has to be matched by Mix_CloseAudio and SDL_QuitSubSystem.
bool openDevice(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kDeviceChannels, kBufferFrames) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

int pitchKey(float pitch) {
    return static_cast<int>(std::lround(pitch * 1000.0f));
}

// The sign is dropped, so -2 plays forwards at 2, and 0 becomes 0.1 rather than a clip that never
// moves.
float clampPitch(float pitch) {
    return std::clamp(std::fabs(pitch), kMinPitch, kMaxPitch);
}

// Maps 0..1 onto SDL_mixer's 0..128: 0.5 gives 64, and 1.5 is held at 128.
int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// Frees the chunk only; its samples belong to the vector beside it, because Mix_QuickLoad_RAW does
// not copy them.
void SdlAudioBackend::ChunkFree::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

std::unique_ptr<AudioBackend> SdlAudioBackend::open() {
    std::string error;
    if (!openDevice(error)) {
        Log::warning("audio: no sound device (" + error + "); the game runs silent");
        // The dummy driver keeps every voice timed by a real mixer, so the game cannot tell.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string dummyError;
        bool opened = openDevice(dummyError);
        // The hint is lifted whether or not the dummy driver opened, so a later open() tries the
        // real device again.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) {
            Log::error("audio: the dummy driver failed too (" + dummyError + ")");
            return std::make_unique<SilentAudioBackend>();
        }
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The rate and channel count may differ from those asked for and are passed on to the backend,
    // but the sample buffers are all int16, so another format cannot be used.
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS) {
        Log::error("audio: the device did not take 16-bit samples; the game runs silent");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudioBackend>();
    }
    Log::info("audio: " + std::to_string(frequency) + " Hz, " + std::to_string(channels) +
              " channels, driver " +
              (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    // The constructor is private, which std::make_unique cannot reach.
    return std::unique_ptr<AudioBackend>(new SdlAudioBackend(frequency, channels));
}

SdlAudioBackend::SdlAudioBackend(int frequency, int channels)
    : frequency_(frequency), channels_(channels) {
    Mix_AllocateChannels(kChannels);
    // The flags are global and may still be set from an earlier backend, so they are cleared
    // before the callback can raise new ones.
    for (auto& flag : finishedFlags) {
        flag.store(false);
    }
    Mix_ChannelFinished(onChannelFinished);
}

SdlAudioBackend::~SdlAudioBackend() {
    // The callback goes first, so that the halt below raises no flags.
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    // The chunks read buffers of ours: they go only once nothing plays them.
    voices_.clear();
    pitched_.clear();
    originals_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::channelFinished(int channel) {
    if (channel >= 0 && channel < kChannels) {
        finishedFlags[static_cast<std::size_t>(channel)].store(true);
    }
}

// Decodes a file once and keeps the result. The empty entry goes into the map before decoding, so
// a file that fails is logged once and later calls return null straight away. Map entries do not
// move, so the pointer stays good until the backend closes.
const SdlAudioBackend::Sound* SdlAudioBackend::original(const std::string& file) {
    if (auto it = originals_.find(file); it != originals_.end()) {
        return it->second.chunk ? &it->second : nullptr;
    }
    Sound& sound = originals_[file];
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(file.c_str(), &spec, &buffer, &bytes) == nullptr) {
        Log::error("audio: cannot decode " + file + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                  static_cast<Uint8>(channels_), frequency_);
    if (built < 0) {
        Log::error("audio: cannot convert " + file + " (" + SDL_GetError() + ")");
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, and len_mult says how far the data may grow on the way; going from
    // mono to stereo, for instance, doubles it.
    std::vector<Uint8> work(static_cast<std::size_t>(bytes) *
                            static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), buffer, bytes);
    SDL_FreeWAV(buffer);
    std::size_t converted = bytes;
    // A result of 0 means the file already has the device's format, and the bytes are used as they
    // are.
    if (built == 1) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::error("audio: cannot convert " + file + " (" + SDL_GetError() + ")");
            return nullptr;
        }
        converted = static_cast<std::size_t>(cvt.len_cvt);
    }
    std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(channels_);
    // Cuts a partial frame off the end: with two channels a frame is 4 bytes, so 4099 bytes become
    // 4096.
    converted -= converted % frameBytes;
    if (converted == 0) {
        Log::error("audio: " + file + " has no samples");
        return nullptr;
    }
    sound.samples.resize(converted / sizeof(std::int16_t));
    std::memcpy(sound.samples.data(), work.data(), converted);
    // The chunk reads sound.samples where it lies, so the vector must have its final size by now.
    sound.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.samples.data()),
                                        static_cast<Uint32>(converted)));
    if (!sound.chunk) {
        Log::error("audio: cannot make a chunk of " + file + " (" + Mix_GetError() + ")");
        sound.samples.clear();
        return nullptr;
    }
    return &sound;
}

// Copies are kept until the backend closes, so a voice can go on playing one after its pitch has
// changed elsewhere. A failure is not stored here; original() remembers files it could not decode.
const SdlAudioBackend::Sound* SdlAudioBackend::pitched(const std::string& file, float pitch) {
    int key = pitchKey(pitch);
    if (key == 1000) {
        return original(file);
    }
    auto at = std::make_pair(file, key);
    if (auto it = pitched_.find(at); it != pitched_.end()) {
        return &it->second;
    }
    const Sound* source = original(file);
    if (source == nullptr) {
        return nullptr;
    }
    Sound sound;
    // Resampled from the rounded key, not from the pitch passed in, so the copy does not depend on
    // which of several close pitches came first.
    sound.samples = resample(source->samples, channels_, static_cast<float>(key) / 1000.0f);
    sound.chunk.reset(
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.samples.data()),
                          static_cast<Uint32>(sound.samples.size() * sizeof(std::int16_t))));
    if (!sound.chunk) {
        Log::error("audio: cannot make a chunk of " + file + " (" + Mix_GetError() + ")");
        return nullptr;
    }
    // Moving the Sound hands over the vector's buffer without relocating it, so the chunk's
    // pointer still holds.
    return &pitched_.emplace(at, std::move(sound)).first->second;
}

std::vector<std::int16_t> SdlAudioBackend::resample(const std::vector<std::int16_t>& samples,
                                                    int channels, float pitch) {
    assert(channels > 0 && pitch > 0.0f && "resampling needs channels and a positive pitch");
    std::size_t ch = static_cast<std::size_t>(std::max(1, channels));
    std::size_t frames = samples.size() / ch;
    if (frames == 0 || pitch <= 0.0f) {
        return {};
    }
    // At least one frame is kept: 3 frames at pitch 10 would round to 0.
    std::size_t outFrames = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::lround(static_cast<double>(frames) / pitch)));
    std::vector<std::int16_t> out(outFrames * ch);
    // The step comes from the rounded frame count, so the output spans the whole input. With 100
    // frames at pitch 0.5 there are 200 out and the step is 0.5; output frame 3 falls at 1.5,
    // halfway between input frames 1 and 2. Past the last frame, b stays on it.
    double step = static_cast<double>(frames) / static_cast<double>(outFrames);
    for (std::size_t i = 0; i < outFrames; ++i) {
        double at = static_cast<double>(i) * step;
        std::size_t a = std::min(static_cast<std::size_t>(at), frames - 1);
        std::size_t b = std::min(a + 1, frames - 1);
        double t = at - static_cast<double>(a);
        for (std::size_t c = 0; c < ch; ++c) {
            double v = samples[a * ch + c] * (1.0 - t) + samples[b * ch + c] * t;
            out[i * ch + c] =
                static_cast<std::int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
        }
    }
    return out;
}

int SdlAudioBackend::freeEffectChannel() {
    for (int c = 0; c < kEffectChannels; ++c) {
        if (voiceOnChannel_[static_cast<std::size_t>(c)] == 0) {
            return c;
        }
    }
    // Reached only when every pool channel has a voice, so at() finds an entry for each. The
    // lowest order is the earliest start; a pitch change does not renew it.
    int oldest = 0;
    std::uint64_t oldestOrder = UINT64_MAX;
    for (int c = 0; c < kEffectChannels; ++c) {
        const Playing& p = voices_.at(voiceOnChannel_[static_cast<std::size_t>(c)]);
        if (p.order < oldestOrder) {
            oldestOrder = p.order;
            oldest = c;
        }
    }
    halt(oldest);
    return oldest;
}

// The channel is stopped before the voice is erased, since the voice may own the samples being
// played. On a channel without a voice only the flag is cleared.
void SdlAudioBackend::halt(int channel) {
    Mix_HaltChannel(channel);
    // Halting calls the finished callback at once; that end is ours, not the clip's.
    finishedFlags[static_cast<std::size_t>(channel)].store(false);
    Voice& voice = voiceOnChannel_[static_cast<std::size_t>(channel)];
    if (voice != 0) {
        voices_.erase(voice);
        voice = 0;
    }
}

bool SdlAudioBackend::startChunk(Playing& p, Mix_Chunk* chunk, int loops) {
    // A channel keeps the volume of whatever it played before, so it is set at each start.
    Mix_Volume(p.channel, mixVolume(p.volume));
    if (Mix_PlayChannel(p.channel, chunk, loops) < 0) {
        Log::error(std::string("audio: cannot play ") + p.file + " (" + Mix_GetError() + ")");
        return false;
    }
    // A chunk started under a pause, its own or the global one, is held at once and waits for the
    // matching resume.
    if (p.paused || allPaused_) {
        Mix_Pause(p.channel);
    }
    return true;
}

AudioBackend::Voice SdlAudioBackend::play(const AudioClip& clip, Channel channel,
                                          const Settings& settings) {
    float pitch = clampPitch(settings.pitch);
    // The sound is fetched before a channel is taken, so a clip that cannot be decoded neither
    // halts the music nor pushes out an effect.
    const Sound* sound = pitched(clip.file(), pitch);
    if (sound == nullptr) {
        return 0;
    }
    int c = kMusicChannel;
    if (channel == Channel::Music) {
        halt(kMusicChannel);
    } else {
        c = freeEffectChannel();
    }
    Voice voice = nextVoice_++;
    Playing& p = voices_[voice];
    p.channel = c;
    p.file = clip.file();
    p.length = clip.length();
    p.pitch = pitch;
    p.volume = settings.volume;
    p.loop = settings.loop;
    p.order = ++playCount_;
    if (!startChunk(p, sound->chunk.get(), settings.loop ? -1 : 0)) {
        // voiceOnChannel_ has not been set yet, so dropping the map entry leaves the channel free.
        voices_.erase(voice);
        return 0;
    }
    voiceOnChannel_[static_cast<std::size_t>(c)] = voice;
    return voice;
}

void SdlAudioBackend::stop(Voice voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        halt(it->second.channel);
    }
}

void SdlAudioBackend::pause(Voice voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.paused = true;
        Mix_Pause(it->second.channel);
    }
}

void SdlAudioBackend::resume(Voice voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.paused = false;
        // During pauseAll() only the voice's own flag is cleared; resumeAll() then starts it.
        if (!allPaused_) {
            Mix_Resume(it->second.channel);
        }
    }
}

void SdlAudioBackend::setVolume(Voice voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.volume = volume;
        Mix_Volume(it->second.channel, mixVolume(volume));
    }
}

void SdlAudioBackend::setPitch(Voice voice, float pitch) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) {
        return;
    }
    Playing& p = it->second;
    pitch = clampPitch(pitch);
    // Compared in thousandths, like the cache, so a change too small to give another copy does not
    // restart the channel.
    if (pitchKey(pitch) == pitchKey(p.pitch)) {
        return;
    }
    const Sound* sound = pitched(p.file, pitch);
    if (sound == nullptr) {
        return;
    }
    // Restart at the matching point of the new copy, so the change sounds like a change of
    // speed rather than a restart.
    std::size_t ch = static_cast<std::size_t>(channels_);
    std::size_t frames = sound->samples.size() / ch;
    // Position and length are both in seconds at pitch 1, so their ratio fits a copy of any pitch:
    // 1.5 s into a 3 s clip is 0.5, which in a copy of 33075 frames is frame 16537.
    double into = p.length > 0.0f ? std::clamp(p.position / p.length, 0.0f, 1.0f) : 0.0f;
    std::size_t from =
        std::min(frames, static_cast<std::size_t>(into * static_cast<double>(frames)));
    std::vector<std::int16_t> rest;
    // A loop gets the whole clip turned round: the part from here to the end, then the part
    // before. Repeating that buffer runs on without a jump.
    if (p.loop) {
        rest.reserve(sound->samples.size());
        rest.insert(rest.end(), sound->samples.begin() + static_cast<std::ptrdiff_t>(from * ch),
                    sound->samples.end());
        rest.insert(rest.end(), sound->samples.begin(),
                    sound->samples.begin() + static_cast<std::ptrdiff_t>(from * ch));
    } else {
        rest.assign(sound->samples.begin() + static_cast<std::ptrdiff_t>(from * ch),
                    sound->samples.end());
    }
    // Not halt(), which would erase the voice and leave p dangling. The channel must stop before
    // p.own is replaced, as it may be reading it since an earlier pitch change.
    Mix_HaltChannel(p.channel);
    finishedFlags[static_cast<std::size_t>(p.channel)].store(false);
    p.pitch = pitch;
    p.own.chunk.reset();
    p.own.samples = std::move(rest);
    if (p.own.samples.empty()) {
        // It was at its very end: let it end.
        channelFinished(p.channel);
        return;
    }
    p.own.chunk.reset(
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(p.own.samples.data()),
                          static_cast<Uint32>(p.own.samples.size() * sizeof(std::int16_t))));
    // If the new chunk cannot be started, the flag is raised by hand and the next update() retires
    // the voice.
    if (!p.own.chunk || !startChunk(p, p.own.chunk.get(), p.loop ? -1 : 0)) {
        channelFinished(p.channel);
    }
}

void SdlAudioBackend::pauseAll() {
    allPaused_ = true;
    Mix_Pause(-1);
}

// Voices paused one by one stay paused; pauseAll() left their own flags alone.
void SdlAudioBackend::resumeAll() {
    allPaused_ = false;
    for (const auto& [voice, p] : voices_) {
        if (!p.paused) {
            Mix_Resume(p.channel);
        }
    }
}

void SdlAudioBackend::update(float realDelta) {
    for (int c = 0; c < kChannels; ++c) {
        // exchange() reads and clears the flag in one step, so an end raised by the audio thread
        // meanwhile is kept for the next update.
        if (finishedFlags[static_cast<std::size_t>(c)].exchange(false) &&
            voiceOnChannel_[static_cast<std::size_t>(c)] != 0) {
            halt(c);
        }
    }
    // Checked after the retiring above, so finished voices are dropped even during a global pause.
    if (allPaused_ || realDelta <= 0.0f) {
        return;
    }
    // Kept only to place a pitch change; the device decides when a clip is over.
    for (auto& [voice, p] : voices_) {
        if (!p.paused) {
            // Half a second at pitch 2 moves the position by 1 s. A loop wraps, so 3.2 s in a 3 s
            // clip becomes 0.2.
            p.position += realDelta * p.pitch;
            if (p.loop && p.length > 0.0f) {
                p.position = std::fmod(p.position, p.length);
            }
        }
    }
}

int SdlAudioBackend::channelOf(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1 : it->second.channel;
}

}  // namespace glintmoor
