#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace glintmoor {

// A picture in memory: RGBA, 8 bits a channel, not premultiplied, rows from the top. Pictures of
// the content ("UI/dot" is content/UI/dot.png) are loaded once and shared; the interface makes
// its own (rendered text) and marks them changed when it redraws them, so the renderer knows to
// upload them again.
//
// A picture may carry nine-slice borders in "<path>.json" beside it: {"border": [l, b, r, t]},
// in pixels from the left, bottom, right and top edges.
class ImageData {
public:
    ImageData() = default;
    ImageData(int width, int height);  // transparent black
    ImageData(int width, int height, std::vector<std::uint8_t> rgba);

    // The shared content picture at `path`; null, logged once, when it is missing or unreadable.
    static std::shared_ptr<const ImageData> load(const std::string& path);
    // The width and height of the content picture at `path`, from its header when it is not
    // loaded yet (a headless run sizes interface pictures it never draws); nullopt when the
    // header cannot be read, and then load() says why.
    static std::optional<glm::ivec2> sizeOf(const std::string& path);
    static void clearCache();
    // Grows with every clearCache, so what holds on to a loaded picture knows to ask again.
    static std::uint64_t cacheGeneration();

    // Reads a PNG (or any format stb_image knows); null with `error` set when it cannot.
    static std::shared_ptr<ImageData> readFile(const std::string& file, std::string& error);
    bool writePng(const std::string& file, std::string& error) const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    glm::u8vec4 pixel(int x, int y) const;
    void setPixel(int x, int y, glm::u8vec4 rgba);

    // Nine-slice borders in pixels: left, bottom, right, top.
    glm::vec4 border{0.0f};
    // The path it was loaded from; empty for pictures made in memory.
    std::string path;

    // Bumped by markChanged(); the renderer uploads again when it differs from what it sent.
    std::uint64_t generation() const { return generation_; }
    void markChanged() { ++generation_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t generation_ = 1;
};

}  // namespace glintmoor
