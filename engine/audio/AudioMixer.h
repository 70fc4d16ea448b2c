#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/core/ListenerList.h"

namespace glintmoor {

class AudioClip;

// The engine's sound: every voice the audio sources start goes through here to the backend
// (silent until a device backend is put in), and every start, stop, pause, resume and natural
// end is recorded and told to listeners, which is how tests and the headless driver hear.
// Music is one voice at a time on its own channel: starting music stops the music before it.
// Voices run in real time; the game's time scale does not slow them.
class AudioMixer : public EngineService {
public:
    // Its place in the frame (the comment above Engine::tick gives the order and why).
    static constexpr Engine::HookPlace hookPlace{Engine::Hook::Update, 40, "Audio"};
    using Channel = AudioBackend::Channel;
    using Voice = AudioBackend::Voice;

    struct Event {
        enum class Kind { Start, Stop, End, Pause, Resume };
        Kind kind = Kind::Start;
        Voice voice = 0;
        std::string clip;  // the clip's resource path
        Channel channel = Channel::Effects;
        bool loop = false;
        float realtime = 0.0f;  // the engine's real time at the event
        std::uint64_t frame = 0;
    };
    using Listener = ListenerList<const Event&>::Listener;

    // The history keeps this many latest events (far more than a level plays, a few dozen);
    // listeners see every one.
    static constexpr std::size_t kHistory = 512;

    AudioMixer();
    ~AudioMixer() override;

    // Swaps the backend; the voices of the old one are stopped.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    // 0, with nothing recorded, when there is no clip or the backend refuses it.
    Voice play(const std::shared_ptr<AudioClip>& clip, Channel channel,
               const AudioBackend::Settings& settings);
    void stop(Voice voice);
    void pause(Voice voice);
    void resume(Voice voice);
    void setVolume(Voice voice, float volume);
    void setPitch(Voice voice, float pitch);
    bool isActive(Voice voice) const;
    std::size_t activeVoiceCount() const { return live_.size(); }

    void pauseAll();
    void resumeAll();
    bool allPaused() const { return allPaused_; }

    const std::deque<Event>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    std::size_t addListener(Listener listener);
    void removeListener(std::size_t id);

    // Steps the backend and reports the voices that ended; the frame loop calls it.
    void update(float realDelta);

    static const char* kindName(Event::Kind kind);

private:
    struct Live {
        Voice voice;
        std::shared_ptr<AudioClip> clip;
        Channel channel;
        bool loop;
    };
    const Live* find(Voice voice) const;
    void record(Event::Kind kind, const Live& live);
    void forget(Voice voice);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Live> live_;
    std::deque<Event> events_;
    ListenerList<const Event&> listeners_;
    std::size_t hook_ = 0;
    bool allPaused_ = false;
};

}  // namespace glintmoor
