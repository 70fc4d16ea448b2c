#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace glintmoor {

class Component;

// Resumes the routines of all components once a frame, when their wait is over, and destroys
// them with their owner.
class RoutineScheduler {
public:
    ~RoutineScheduler();

    void start(Component& owner, const std::string& name, Routine routine, std::uint64_t frame);
    void stop(const Component& owner, const std::string& name);
    void stopAll(const Component& owner);
    bool isRunning(const Component& owner, const std::string& name) const;
    void step(float gameDelta, float realDelta, std::uint64_t frame);
    void clear();
    std::size_t count() const { return entries_.size(); }

private:
    struct Entry {
        const Component* ownerKey = nullptr;
        Ref<Component> owner;
        std::string name;
        Routine::Handle handle;
        bool stopped = false;
    };
    void resume(Entry& entry, std::uint64_t frame);
    void prune();

    std::vector<std::unique_ptr<Entry>> entries_;
    Entry* running_ = nullptr;
};

}  // namespace glintmoor
