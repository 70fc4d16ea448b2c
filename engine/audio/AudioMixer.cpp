/*
 * Keeps the list of sounding voices, live_, between the callers and the backend. play adds the
 * voice the backend returns, stop removes it, and the per-frame update removes those the backend
 * reports as over. Calls that name a voice look it up in live_ first, so an id that has ended is
 * ignored. Starts, stops, pauses, resumes and ends pass through record, which stores the event and
 * then runs the listeners inside the call.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"

namespace glintmoor {

AudioMixer::AudioMixer() : backend_(std::make_unique<SilentAudioBackend>()) {
    // The hook's delta follows the time scale; sound does not.
    hook_ = Engine::current().addHook(
        hookPlace, [this](float) { update(Engine::current().unscaledDeltaTime()); });
}

AudioMixer::~AudioMixer() {
    // The engine may already be gone; if not, the hook must go, since it captures this mixer.
    if (Engine* engine = Engine::currentOrNull()) {
        engine->removeHook(hook_);
    }
}

void AudioMixer::setBackend(std::unique_ptr<AudioBackend> backend) {
    assert(backend != nullptr && "the mixer needs a backend");
    if (backend == nullptr) {
        return;
    }
    // Must come before the swap, as the ids belong to the old backend. Each stop erases the front
    // entry, which ends the loop.
    while (!live_.empty()) {
        stop(live_.front().voice);
    }
    backend_ = std::move(backend);
    // The hold belongs to the mixer, so a backend put in during it starts held too.
    if (allPaused_) {
        backend_->pauseAll();
    }
}

AudioMixer::Voice AudioMixer::play(const std::shared_ptr<AudioClip>& clip, Channel channel,
                                   const AudioBackend::Settings& settings) {
    if (clip == nullptr) {
        return 0;
    }
    // The old music ends before the backend is asked, so it stays stopped even if the new clip is
    // refused.
    if (channel == Channel::Music) {
        // The ids are copied first because stop erases from live_, which would upset a loop over
        // it.
        std::vector<Voice> music;
        for (const Live& l : live_) {
            if (l.channel == Channel::Music) {
                music.push_back(l.voice);
            }
        }
        for (Voice v : music) {
            stop(v);
        }
    }
    Voice voice = backend_->play(*clip, channel, settings);
    if (voice == 0) {
        return 0;
    }
    live_.push_back({voice, clip, channel, settings.loop});
    record(Event::Kind::Start, live_.back());
    return voice;
}

void AudioMixer::stop(Voice voice) {
    const Live* live = find(voice);
    if (live == nullptr) {
        return;
    }
    backend_->stop(voice);
    record(Event::Kind::Stop, *live);
    // Goes by id, not through `live`: a listener run by record may have changed live_ and left
    // that pointer stale.
    forget(voice);
}

void AudioMixer::pause(Voice voice) {
    if (const Live* live = find(voice)) {
        backend_->pause(voice);
        record(Event::Kind::Pause, *live);
    }
}

void AudioMixer::resume(Voice voice) {
    if (const Live* live = find(voice)) {
        backend_->resume(voice);
        record(Event::Kind::Resume, *live);
    }
}

void AudioMixer::setVolume(Voice voice, float volume) {
    if (find(voice) != nullptr) {
        backend_->setVolume(voice, volume);
    }
}

void AudioMixer::setPitch(Voice voice, float pitch) {
    if (find(voice) != nullptr) {
        backend_->setPitch(voice, pitch);
    }
}

// Answers from the mixer's own list, so a voice that ran out still counts until the next update.
bool AudioMixer::isActive(Voice voice) const {
    return find(voice) != nullptr;
}

// Unlike pause, this records no event for the voices.
void AudioMixer::pauseAll() {
    allPaused_ = true;
    backend_->pauseAll();
}

void AudioMixer::resumeAll() {
    allPaused_ = false;
    backend_->resumeAll();
}

std::size_t AudioMixer::addListener(Listener listener) {
    return listeners_.add(std::move(listener));
}

void AudioMixer::removeListener(std::size_t id) {
    listeners_.remove(id);
}

void AudioMixer::update(float realDelta) {
    backend_->update(realDelta);
    std::vector<Voice> ended;
    for (const Live& l : live_) {
        if (!backend_->isActive(l.voice)) {
            ended.push_back(l.voice);
        }
    }
    for (Voice v : ended) {
        // Looked up again because a listener told of an earlier end may have stopped this voice,
        // which then has its Stop event already.
        if (const Live* live = find(v)) {
            record(Event::Kind::End, *live);
            forget(v);
        }
    }
}

const char* AudioMixer::kindName(Event::Kind kind) {
    switch (kind) {
        case Event::Kind::Start:
            return "start";
        case Event::Kind::Stop:
            return "stop";
        case Event::Kind::End:
            return "end";
        case Event::Kind::Pause:
            return "pause";
        case Event::Kind::Resume:
            return "resume";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// The pointer is into live_ and holds only until an entry is added or erased.
const AudioMixer::Live* AudioMixer::find(Voice voice) const {
    auto it = std::find_if(live_.begin(), live_.end(),
                           [voice](const Live& l) { return l.voice == voice; });
    return it == live_.end() ? nullptr : &*it;
}

void AudioMixer::record(Event::Kind kind, const Live& live) {
    Event e;
    e.kind = kind;
    e.voice = live.voice;
    e.clip = live.clip->name();
    e.channel = live.channel;
    e.loop = live.loop;
    if (Engine* engine = Engine::currentOrNull()) {
        e.realtime = engine->realtimeSinceStartup();
        e.frame = engine->frameCount();
    }
    events_.push_back(e);
    // One event in, at most one out: the 513th pushes out the oldest.
    if (events_.size() > kHistory) {
        events_.pop_front();
    }
    // Listeners get the local copy, so clearing the history from a listener leaves their event
    // intact.
    listeners_.notify(e);
}

void AudioMixer::forget(Voice voice) {
    std::erase_if(live_, [voice](const Live& l) { return l.voice == voice; });
}

}  // namespace glintmoor
