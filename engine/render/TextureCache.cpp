/*
 * Keeps one GL texture per picture, found by the picture's address, and refreshes it lazily when
 * texture() is asked for it. An entry remembers the picture weakly along with the generation and
 * size last uploaded, and comparing these decides between reuse, refill and new storage. Entries
 * don't keep pictures alive, so collect() has to run for the textures of dead ones to go. Every
 * call that touches GL, the destructor included, needs the context current.
 */
#include "engine/render/TextureCache.h"

namespace glintmoor {

TextureCache::~TextureCache() {
    clear();
}

void TextureCache::clear() {
    for (auto& [key, entry] : entries_) {
        glDeleteTextures(1, &entry.texture);
    }
    entries_.clear();
}

GLuint TextureCache::texture(const std::shared_ptr<const ImageData>& image) {
    if (image == nullptr || image->empty()) {
        return 0;
    }
    // A first request creates an entry here with texture 0, which forces the upload below.
    Entry& entry = entries_[image.get()];
    // A dead picture's address can be reused by a new one: the old weak pointer tells them apart.
    const bool samePicture = !entry.image.expired() && entry.image.lock() == image;
    if (entry.texture == 0 || !samePicture || entry.generation != image->generation()) {
        entry.image = image;
        upload(entry, *image);
    }
    return entry.texture;
}

void TextureCache::upload(Entry& entry, const ImageData& image) {
    if (entry.texture == 0) {
        glGenTextures(1, &entry.texture);
    }
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A matching size refills the existing storage, also when a new picture took over a dead one's
    // address. A fresh entry is 0 by 0, so its first upload goes to the other branch, which
    // allocates storage and sets the sampling parameters that later refills keep.
    if (entry.width == image.width() && entry.height == image.height()) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width(), image.height(), GL_RGBA,
                        GL_UNSIGNED_BYTE, image.pixels().data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image.pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    entry.width = image.width();
    entry.height = image.height();
    entry.generation = image.generation();
    ++uploads_;
}

void TextureCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.image.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace glintmoor
