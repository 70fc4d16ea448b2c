/*
 * Drives coroutine routines from start to destruction. start takes over the coroutine frame, runs
 * it up to its first co_await and keeps it in entries_; step then checks each stored wait and
 * resumes the routines whose wait is over. Stopping only sets a flag, and prune destroys flagged
 * frames once no routine is running, which running_ records. The factories at the top only fill in
 * the Wait that the awaiter copies into the promise on suspension.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"

namespace glintmoor {
namespace {

// Frame times summed in floats fall a hair short: sixty steps of 1/60 s must count as one second.
constexpr float kTimeEpsilon = 1e-5f;

}  // namespace

Routine::Awaiter Routine::nextFrame() {
    Wait w;
    w.kind = Wait::Kind::Frame;
    return Awaiter{std::move(w)};
}

Routine::Awaiter Routine::seconds(float s) {
    Wait w;
    w.kind = Wait::Kind::GameSeconds;
    w.remaining = s;
    return Awaiter{std::move(w)};
}

Routine::Awaiter Routine::realSeconds(float s) {
    Wait w;
    w.kind = Wait::Kind::RealSeconds;
    w.remaining = s;
    return Awaiter{std::move(w)};
}

Routine::Awaiter Routine::until(std::function<bool()> predicate) {
    Wait w;
    w.kind = Wait::Kind::Until;
    w.until = std::move(predicate);
    return Awaiter{std::move(w)};
}

// A coroutine_handle does not destroy its frame, so without clear the frames of suspended routines
// would leak.
RoutineScheduler::~RoutineScheduler() {
    clear();
}

void RoutineScheduler::start(Component& owner, const std::string& name, Routine routine,
                             std::uint64_t frame) {
    if (!routine.valid()) {
        return;
    }
    // A name is unique per owner: a new start replaces the running routine. An invalid routine has
    // returned above and leaves the old one alone.
    stop(owner, name);
    auto entry = std::make_unique<Entry>();
    // This raw address is only compared, never dereferenced; owner is what step tests before
    // resuming.
    entry->ownerKey = &owner;
    entry->owner = &owner;
    entry->name = name;
    entry->handle = routine.release();
    Entry* raw = entry.get();
    entries_.push_back(std::move(entry));
    resume(*raw, frame);
    prune();
}

// Calls nest when a routine starts another, so the outer entry is put back afterwards. Entries
// live on the heap, so this reference survives start growing the vector.
void RoutineScheduler::resume(Entry& entry, std::uint64_t frame) {
    Entry* outer = running_;
    running_ = &entry;
    entry.handle.promise().wait = Routine::Wait{};
    entry.handle.resume();
    running_ = outer;
    if (entry.handle.done()) {
        entry.stopped = true;
    } else if (entry.handle.promise().wait.kind == Routine::Wait::Kind::Frame) {
        // A routine that suspends in frame 10 gets afterFrame 10 and is ready from frame 11, even
        // if step still runs in frame 10.
        entry.handle.promise().wait.afterFrame = frame;
    }
}

void RoutineScheduler::stop(const Component& owner, const std::string& name) {
    for (auto& e : entries_) {
        if (e->ownerKey == &owner && e->name == name) {
            e->stopped = true;
        }
    }
    prune();
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (auto& e : entries_) {
        if (e->ownerKey == &owner) {
            e->stopped = true;
        }
    }
    prune();
}

// A routine that is stopped but not yet pruned no longer counts as running.
bool RoutineScheduler::isRunning(const Component& owner, const std::string& name) const {
    for (const auto& e : entries_) {
        if (e->ownerKey == &owner && e->name == name && !e->stopped) {
            return true;
        }
    }
    return false;
}

void RoutineScheduler::step(float gameDelta, float realDelta, std::uint64_t frame) {
    // Routines started during this step wait for the next one.
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.stopped) {
            continue;
        }
        if (!e.owner || e.owner->isDestroying()) {
            e.stopped = true;
            continue;
        }
        Routine::Wait& w = e.handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case Routine::Wait::Kind::None:
                ready = true;
                break;
            case Routine::Wait::Kind::Frame:
                ready = frame > w.afterFrame;
                break;
            case Routine::Wait::Kind::GameSeconds:
                // seconds(1) with steps of 0.25 is ready on the fourth step. Any overshoot is
                // dropped, not carried into the next wait.
                w.remaining -= gameDelta;
                ready = w.remaining <= kTimeEpsilon;
                break;
            case Routine::Wait::Kind::RealSeconds:
                w.remaining -= realDelta;
                ready = w.remaining <= kTimeEpsilon;
                break;
            case Routine::Wait::Kind::Until:
                ready = !w.until || w.until();
                break;
        }
        if (ready && !e.stopped) {
            resume(e, frame);
        }
    }
    prune();
}

void RoutineScheduler::prune() {
    // A routine that stops itself (or its sibling) is only marked while it runs; its frame is
    // destroyed once control is back here.
    if (running_ != nullptr) {
        return;
    }
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
        if (!e->stopped) {
            return false;
        }
        if (e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
        return true;
    });
}

void RoutineScheduler::clear() {
    for (auto& e : entries_) {
        e->stopped = true;
    }
    Entry* outer = running_;
    running_ = nullptr;
    prune();
    running_ = outer;
}

}  // namespace glintmoor
