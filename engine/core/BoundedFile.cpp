#include "engine/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace glintmoor {

BoundedFile::~BoundedFile() {
    close();
}

bool BoundedFile::open(const std::string& path, std::size_t maxBytes, std::string& error) {
    close();
    removed_ = false;
    path_ = path;
    maxBytes_ = maxBytes;
    if (!openFd(error)) {
        return false;
    }
    if (size_ > maxBytes_) {
        rotate();
    }
    return isOpen();
}

bool BoundedFile::openFd(std::string& error) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = errno == ELOOP ? path_ + " is a symbolic link, which is never written through"
                               : path_ + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    size_ = ::fstat(fd_, &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
    return true;
}

void BoundedFile::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void BoundedFile::rotate() {
    close();
    // A link under the older name is replaced, not followed: rename acts on the name.
    std::rename(path_.c_str(), previousPath(path_).c_str());
    std::string ignored;
    openFd(ignored);
}

bool BoundedFile::reopenIfRemoved() {
    if (!removed_) {
        struct stat info {};
        if (::fstat(fd_, &info) != 0 || info.st_nlink > 0) {
            return true;
        }
        // Someone deleted the file (or the folder it was in) under a running game: lines
        // written to the unlinked file would be lost when it closes, so the file starts again
        // at its name, and keeps trying at each line while its folder cannot be made.
        close();
        removed_ = true;
    }
    const std::size_t slash = path_.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        std::error_code ignoredError;
        std::filesystem::create_directories(path_.substr(0, slash), ignoredError);
    }
    std::string ignored;
    removed_ = !openFd(ignored);
    return !removed_;
}

bool BoundedFile::append(std::string_view bytes) {
    if (!isOpen() && !removed_) {
        return false;
    }
    if (!reopenIfRemoved()) {
        return false;
    }
    if (size_ > 0 && size_ + bytes.size() > maxBytes_) {
        rotate();
        if (!isOpen()) {
            return false;
        }
    }
    while (!bytes.empty()) {
        ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        size_ += static_cast<std::size_t>(written);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace glintmoor
