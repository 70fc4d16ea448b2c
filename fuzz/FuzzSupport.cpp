#include "fuzz/FuzzSupport.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace glintmoor {
namespace {

namespace fs = std::filesystem;

// In memory where the machine has it: the store syncs every write, and a disk would make the
// store target a few runs a second.
std::string makeScratch(const char* name) {
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string dir = (base / (std::string(name) + "-XXXXXX")).string();
    if (mkdtemp(dir.data()) == nullptr) {
        std::abort();
    }
    return dir;
}

std::string& content() {
    static std::string dir;
    return dir;
}

std::string& data() {
    static std::string dir;
    return dir;
}

}  // namespace

void FuzzSupport::setUp() {
    if (!content().empty()) {
        return;
    }
    content() = makeScratch("glintmoor-fuzz-content");
    data() = makeScratch("glintmoor-fuzz-data");
    // Every shipped folder and file is linked, except scenes: the target writes its own.
    for (const auto& entry : fs::directory_iterator(GLINTMOOR_SOURCE_CONTENT_DIR)) {
        if (entry.path().filename() != "scenes") {
            fs::create_symlink(entry.path(), fs::path(content()) / entry.path().filename());
        }
    }
    fs::create_directories(fs::path(content()) / "scenes");
    fs::create_directories(fs::path(content()) / "Fuzz");
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(content(), ec);
        fs::remove_all(data(), ec);
    });
    setenv("GLINTMOOR_CONTENT_DIR", content().c_str(), 1);
    setenv("GLINTMOOR_DATA_DIR", data().c_str(), 1);
    Log::setEchoToStderr(false);
}

const std::string& FuzzSupport::contentDir() {
    return content();
}

const std::string& FuzzSupport::dataDir() {
    return data();
}

void FuzzSupport::writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace glintmoor
