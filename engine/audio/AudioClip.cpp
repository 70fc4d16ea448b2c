/*
 * Turns the header of a WAV file into a clip's channel count, rate, frame count and length, and
 * keeps loaded clips in a map by resource path. load answers from the map, or else reads the start
 * of the file and hands it to parseWav, which walks the RIFF chunks up to the samples; the whole
 * file is read only when that first parse fails on a longer file. fromWav runs the same parser
 * over bytes already in memory and leaves the map alone. A failed load is not remembered, so the
 * next call for that path tries the disk again.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace glintmoor {
namespace {

// Built on the first call. The map shares ownership, so a clip stays loaded after its last user
// lets go, until clearCache.
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
    return clips;
}

// Little-endian whatever the host's order: bytes 44 AC 00 00 (hex) give 0xAC44, 44100. The casts
// to unsigned char keep bytes from 0x80 up from sign-extending into the higher ones. The caller
// makes sure that four bytes exist at `at`.
std::uint32_t readU32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t readU16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

}  // namespace

std::shared_ptr<AudioClip> AudioClip::load(const std::string& path) {
    if (auto it = cache().find(path); it != cache().end()) {
        return it->second;
    }
    std::optional<std::string> file = Resources::resolve(path + ".wav");
    if (!file) {
        Log::error("audio: no clip \"" + path + "\" (looked for " + path + ".wav)");
        return nullptr;
    }
    // Only the header is wanted here: one read of the file's start (the samples are the
    // backend's, read when the clip first plays), and its size for the data chunk's end.
    constexpr std::size_t kHeaderBytes = 4096;
    // With an error code file_size does not throw; on failure its result is meaningless, so ec is
    // tested before size is used.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(*file, ec);
    std::string bytes;
    std::ifstream in(*file, std::ios::binary);
    if (!ec && in) {
        // Never asks for more than the file holds: a read that comes up short sets the stream's
        // fail bit, and a small valid file would be rejected below.
        bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kHeaderBytes)));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    if (ec || !in) {
        Log::error("audio: cannot read " + *file);
        return nullptr;
    }
    std::string error;
    auto clip = parseWav(bytes, size, path, *file, error);
    // A file of up to 4096 bytes has been seen whole, so parsing it again could not end
    // differently.
    if (!clip && bytes.size() < size) {
        // A header longer than the first read (large chunks before the samples): all of it.
        in.seekg(0);
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        clip = in ? parseWav(bytes, size, path, *file, error) : nullptr;
    }
    if (!clip) {
        Log::error("audio: " + *file + ": " + error);
        return nullptr;
    }
    cache().emplace(path, clip);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromWav(std::string_view bytes, std::string name,
                                              std::string file, std::string& error) {
    return parseWav(bytes, bytes.size(), std::move(name), std::move(file), error);
}

// Starts at offset 12, after the RIFF header, and steps from chunk to chunk until it meets the
// samples. fileSize must be at least bytes.size(), or the unsigned subtraction for availableInFile
// would wrap.
std::shared_ptr<AudioClip> AudioClip::parseWav(std::string_view bytes, std::uint64_t fileSize,
                                               std::string name, std::string file,
                                               std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    bool haveFormat = false;
    std::uint16_t encoding = 0;
    std::uint16_t channels = 0;
    std::uint32_t frequency = 0;
    std::uint16_t blockAlign = 0;
    std::optional<std::uint64_t> dataBytes;
    std::size_t at = 12;
    // Eight bytes must remain for a chunk's id and size; this also keeps the subtraction for
    // available from going below zero.
    while (at + 8 <= bytes.size() && !dataBytes) {
        std::string_view id = bytes.substr(at, 4);
        std::uint64_t size = readU32(bytes, at + 4);
        std::size_t body = at + 8;
        // Also limits the step to the next chunk: one that claims to run past the buffer moves
        // `at` to the buffer's end, and the loop stops.
        std::uint64_t available = bytes.size() - body;
        // The samples themselves need not have been read: their end is the file's.
        std::uint64_t availableInFile = fileSize - body;
        if (id == "fmt ") {
            // Both the declared size and the bytes at hand must cover 16; the furthest read below
            // ends at byte 14.
            if (size < 16 || available < 16) {
                error = "the format chunk is too short";
                return nullptr;
            }
            encoding = readU16(bytes, body);
            channels = readU16(bytes, body + 2);
            frequency = readU32(bytes, body + 4);
            blockAlign = readU16(bytes, body + 12);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "the data chunk comes before the format chunk";
                return nullptr;
            }
            // Writers that stream leave the size unset or too large; the file's end wins.
            dataBytes = std::min(size, availableInFile);
        }
        // Chunks are padded to an even length.
        at = body + static_cast<std::size_t>(std::min<std::uint64_t>(size + (size & 1), available));
    }
    if (!haveFormat) {
        error = "no format chunk";
        return nullptr;
    }
    if (encoding != kPcm && encoding != kFloat && encoding != kExtensible) {
        error = "unsupported encoding " + std::to_string(encoding) + " (PCM or float only)";
        return nullptr;
    }
    // Rate and frame size are divisors below, so zero must not get through.
    if (channels == 0 || frequency == 0 || blockAlign == 0) {
        error = "the format chunk has no channels, rate or frame size";
        return nullptr;
    }
    // When load passed only the first 4096 bytes, the chunk may lie further on; this failure is
    // what makes it read the rest.
    if (!dataBytes) {
        error = "no data chunk";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->file_ = std::move(file);
    clip->channels_ = channels;
    clip->frequency_ = static_cast<int>(frequency);
    // blockAlign is the size of one frame over all channels: 176400 data bytes at 4 bytes a frame
    // are 44100 frames, which at 44100 Hz last 1 second. An incomplete last frame is dropped.
    clip->samples_ = static_cast<int>(*dataBytes / blockAlign);
    clip->length_ = static_cast<float>(static_cast<double>(clip->samples_) / frequency);
    return clip;
}

// Clips still held elsewhere stay valid; the next load of the same path makes a separate object.
void AudioClip::clearCache() {
    cache().clear();
}

}  // namespace glintmoor
