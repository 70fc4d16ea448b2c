/*
 * Decodes, writes and caches RGBA pictures. Two maps keyed by resource path sit behind one mutex:
 * one holds whole pictures, with null for a path that failed to load, the other holds sizes read
 * from file headers alone. sizeOf() asks the first map, then the second, and opens a file only
 * when both miss. clearCache() empties both under the same lock and raises a generation number,
 * which holders of a picture compare with the one they saw.
 */
#include "engine/render/ImageData.h"

#include <atomic>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

// stb ships as headers with the implementation behind a macro; this is the one file that
// compiles it.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <nlohmann/json.hpp>

namespace glintmoor {
namespace {

// Use the returned map only while holding cacheMutex().
std::map<std::string, std::shared_ptr<const ImageData>>& cache() {
    static std::map<std::string, std::shared_ptr<const ImageData>> c;
    return c;
}

// Sizes read from headers, for pictures not loaded (yet).
std::map<std::string, glm::ivec2>& sizes() {
    static std::map<std::string, glm::ivec2> s;
    return s;
}

// Not recursive: load() and sizeOf() hold it while they read files, so nothing they call may come
// back into load(), sizeOf() or clearCache().
std::mutex& cacheMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

// Negative sides become 0 before the buffer is sized, which relies on width_ and height_ being
// declared ahead of pixels_. 2 x 3 gives 24 zero bytes.
ImageData::ImageData(int width, int height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

ImageData::ImageData(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
    // A buffer of the wrong length leaves an empty picture instead of one that would be read out
    // of bounds: 2 x 2 needs 16 bytes, so 12 bytes give 0 x 0.
    if (width_ <= 0 || height_ <= 0 ||
        pixels_.size() !=
            static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
        width_ = 0;
        height_ = 0;
        pixels_.clear();
    }
}

glm::u8vec4 ImageData::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return glm::u8vec4(0);
    }
    // Four bytes a pixel, row after row: in a picture 10 wide, (3, 2) starts at (2 * 10 + 3) * 4 =
    // 92.
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

// Writes outside the picture are dropped. The generation stays as it was, so call markChanged()
// once the drawing is done.
void ImageData::setPixel(int x, int y, glm::u8vec4 rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    pixels_[i] = rgba.r;
    pixels_[i + 1] = rgba.g;
    pixels_[i + 2] = rgba.b;
    pixels_[i + 3] = rgba.a;
}

std::shared_ptr<ImageData> ImageData::readFile(const std::string& file, std::string& error) {
    int w = 0;
    int h = 0;
    int channels = 0;
    // The last argument makes stb deliver four channels whatever the file holds; `channels`
    // receives the file's own count.
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        error = "cannot read the picture " + file + ": " + stbi_failure_reason();
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return std::make_shared<ImageData>(w, h, std::move(rgba));
}

bool ImageData::writePng(const std::string& file, std::string& error) const {
    if (empty()) {
        error = "an empty picture cannot be written to " + file;
        return false;
    }
    if (stbi_write_png(file.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) == 0) {
        error = "cannot write the picture " + file;
        return false;
    }
    return true;
}

std::optional<glm::ivec2> ImageData::sizeOf(const std::string& path) {
    std::lock_guard lock(cacheMutex());
    if (auto found = cache().find(path); found != cache().end()) {
        // A remembered failure answers nullopt without touching the disk.
        return found->second
                   ? std::optional(glm::ivec2(found->second->width(), found->second->height()))
                   : std::nullopt;
    }
    if (auto found = sizes().find(path); found != sizes().end()) {
        return found->second;
    }
    std::optional<std::string> file =
        path.empty() ? std::nullopt : Resources::resolve(path + ".png");
    int w = 0;
    int h = 0;
    int channels = 0;
    // Failures are not stored here, so the next call tries the file again.
    if (!file || stbi_info(file->c_str(), &w, &h, &channels) == 0 || w <= 0 || h <= 0) {
        return std::nullopt;
    }
    return sizes().emplace(path, glm::ivec2(w, h)).first->second;
}

std::shared_ptr<const ImageData> ImageData::load(const std::string& path) {
    // Held through the decoding too, so two threads asking for the same path decode it once.
    std::lock_guard lock(cacheMutex());
    auto found = cache().find(path);
    if (found != cache().end()) {
        return found->second;
    }
    std::shared_ptr<ImageData> image;
    if (auto file = Resources::resolve(path + ".png")) {
        std::string error;
        image = readFile(*file, error);
        if (!image) {
            Log::error("render: " + error);
        }
    } else {
        Log::error("render: no picture \"" + path + "\"");
    }
    if (image) {
        image->path = path;
        if (Resources::exists(path + ".json")) {
            auto doc = Resources::loadJson(path + ".json");
            if (doc && doc->is_object() && doc->contains("border")) {
                const nlohmann::json& b = doc->at("border");
                // A malformed border is logged and stays zero, while the picture itself is still
                // returned.
                if (b.is_array() && b.size() == 4 && b[0].is_number() && b[1].is_number() &&
                    b[2].is_number() && b[3].is_number()) {
                    image->border = glm::vec4(b[0].get<float>(), b[1].get<float>(),
                                              b[2].get<float>(), b[3].get<float>());
                } else {
                    Log::error("render: " + path + ".json: \"border\" must be four numbers");
                }
            }
        }
    }
    // A missing picture is remembered too, so it is logged once rather than every frame.
    cache()[path] = image;
    return image;
}

namespace {
// Atomic because cacheGeneration() reads it without the mutex.
std::atomic<std::uint64_t> gCacheGeneration{1};
}  // namespace

void ImageData::clearCache() {
    std::lock_guard lock(cacheMutex());
    cache().clear();
    sizes().clear();
    // Raised while the lock is still held: whoever sees the new number and calls load() waits
    // until the maps are empty.
    ++gCacheGeneration;
}

std::uint64_t ImageData::cacheGeneration() {
    return gCacheGeneration.load(std::memory_order_relaxed);
}

}  // namespace glintmoor
