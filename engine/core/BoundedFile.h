#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace glintmoor {

// An append-only file that stays bounded across any number of runs: a write that would take it
// past its limit first renames it to "<path>.1" (replacing the older one) and starts it afresh,
// so it and its predecessor hold at most twice the limit. Writes are whole lines given at once,
// so a rotation never splits one. The file is opened without following a symbolic link at its
// own name: a link there is refused (ELOOP), never written through.
class BoundedFile {
public:
    BoundedFile() = default;
    ~BoundedFile();
    BoundedFile(const BoundedFile&) = delete;
    BoundedFile& operator=(const BoundedFile&) = delete;

    // Opens `path` for appending (creating it), rotating it first if it is already past
    // `maxBytes`. False with `error` set when it cannot be opened.
    bool open(const std::string& path, std::size_t maxBytes, std::string& error);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    // Appends `bytes`, rotating first when they would pass the limit, and opening the file
    // afresh (its folder too) when it was deleted since the last line. False when the write
    // failed (the file stays open; the next append tries again).
    bool append(std::string_view bytes);

    // The name an older file is kept under.
    static std::string previousPath(const std::string& path) { return path + ".1"; }

private:
    bool openFd(std::string& error);
    void rotate();
    bool reopenIfRemoved();

    int fd_ = -1;
    std::string path_;
    std::size_t maxBytes_ = 0;
    std::size_t size_ = 0;
    bool removed_ = false;
};

}  // namespace glintmoor
