#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace glintmoor {

// A sound loaded from content: resource path "Audio/win" is the file content/Audio/win.wav.
// Only the header is read here (the length is what the game and the silent mixer need); a
// backend that makes sound reads the file itself.
class AudioClip {
public:
    // The clip at `path`, loaded once; null, logged, when it is missing or not a usable WAV.
    static std::shared_ptr<AudioClip> load(const std::string& path);
    // Reads a WAV file's header from its bytes; null with `error` set when it is not one.
    static std::shared_ptr<AudioClip> fromWav(std::string_view bytes, std::string name,
                                              std::string file, std::string& error);
    // Forgets loaded clips (tools and tests that rewrite content).
    static void clearCache();

    const std::string& name() const { return name_; }  // the resource path
    const std::string& file() const { return file_; }
    float length() const { return length_; }  // seconds at pitch 1
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    int samples() const { return samples_; }  // frames: one sample of every channel

private:
    // fromWav, with `bytes` the start of a file of `fileSize` bytes.
    static std::shared_ptr<AudioClip> parseWav(std::string_view bytes, std::uint64_t fileSize,
                                               std::string name, std::string file,
                                               std::string& error);

    std::string name_;
    std::string file_;
    float length_ = 0.0f;
    int frequency_ = 0;
    int channels_ = 0;
    int samples_ = 0;
};

}  // namespace glintmoor
