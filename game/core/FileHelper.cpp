/*
 * Reads, replaces and deletes whole text files through std::filesystem and file streams. Reads and
 * writes first ask Paths::staysInDataDir, so a symbolic link cannot carry them out of the data
 * directory. A write goes create folder, check links, fill a temporary, rename, and each failed
 * step logs and ends it. Both directions use binary mode, so line endings pass unchanged.
 */
#include "game/core/FileHelper.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/core/PathHelper.h"

namespace glintmoor {

namespace fs = std::filesystem;

std::optional<std::string> FileHelper::readAllText(const std::string& filePath) {
    std::error_code ec;
    // A missing path, a folder and a failed status query all come out false here, so they return
    // nullopt without a log line.
    if (!fs::is_regular_file(filePath, ec)) {
        return std::nullopt;
    }
    if (!Paths::staysInDataDir(filePath)) {
        Log::error("FileRead: " + filePath +
                   " leads out of the data directory through a symbolic link; not read");
        return std::nullopt;
    }
    std::ifstream file(filePath, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void FileHelper::WriteAllText(const std::string& filePath, const std::string& content) {
    auto fail = [&](const std::string& reason) {
        Log::error("FileWrite:" + reason + "    " + filePath + "   " + content);
    };
    std::error_code ec;
    const fs::path path(filePath);
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            fail(ec.message());
            return;
        }
    }
    // The suffix goes on the full name, so "a/b.json" is written as "a/b.json.tmp" in the same
    // folder and the rename below never has to cross filesystems.
    const fs::path temporary = fs::path(filePath + ".tmp");
    // The text goes through the temporary's name, and the folder both live in: a link at
    // either would carry it out of the data directory.
    if (!Paths::staysInDataDir(filePath) || !Paths::staysInDataDir(temporary.string()) ||
        fs::is_symlink(fs::symlink_status(temporary, ec))) {
        fail("it leads out of the data directory through a symbolic link");
        return;
    }
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << content;
        // Text may still sit in the stream's buffer. Flushing now makes a late error, such as a
        // full disk, show in the test below; the destructor would swallow it.
        file.flush();
        if (!file) {
            fail("the file could not be written");
            fs::remove(temporary, ec);
            return;
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        fail(ec.message());
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
}

void FileHelper::DeleteRemoteConfigCacheFile() {
    std::error_code ec;
    for (const std::string& file :
         {PathHelper::CACHE_REMOTE_CONFIG_FILE(), PathHelper::CACHE_WEAPON_REMOTE_CONFIG_FILE()}) {
        if (fs::exists(file, ec)) {
            fs::remove(file, ec);
        }
    }
}

}  // namespace glintmoor
