#pragma once

#include <memory>
#include <string>

namespace glintmoor {

// A copy of the saved game in a folder of its own, for a run driven by someone else's file (a
// recording played back, a script that sets prefs): what that run writes never reaches the
// player's own save. The folder is removed with the object.
class ScratchSave {
public:
    // Copies the files of the data folder `from` (its saved game, settings and caches, not its
    // logs) into a new folder under the system's temporary folder; null with `error` when that
    // cannot be done.
    static std::unique_ptr<ScratchSave> make(const std::string& from, std::string& error);
    ~ScratchSave();
    ScratchSave(const ScratchSave&) = delete;
    ScratchSave& operator=(const ScratchSave&) = delete;

    const std::string& dir() const { return dir_; }

private:
    explicit ScratchSave(std::string dir) : dir_(std::move(dir)) {}
    std::string dir_;
};

}  // namespace glintmoor
