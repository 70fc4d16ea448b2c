#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/ImageData.h"

namespace glintmoor {

// GL textures for pictures in memory: a picture is uploaded the first time it is drawn and again
// whenever its generation moves on; the textures of pictures that no longer exist are deleted
// by collect(). Filtering is linear with no mipmaps (building them costs far more than they
// give to flat interface art); wrapping is the sampler's business.
class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // 0 for a null or empty picture.
    GLuint texture(const std::shared_ptr<const ImageData>& image);
    // Deletes the textures whose pictures are gone.
    void collect();
    void clear();

    std::size_t size() const { return entries_.size(); }
    // Uploads since the cache was made, including re-uploads of changed pictures.
    std::uint64_t uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<const ImageData> image;
        GLuint texture = 0;
        std::uint64_t generation = 0;
        int width = 0;
        int height = 0;
    };
    void upload(Entry& entry, const ImageData& image);

    std::unordered_map<const ImageData*, Entry> entries_;
    std::uint64_t uploads_ = 0;
};

}  // namespace glintmoor
