#pragma once

#include <cstdint>
#include <string>

namespace glintmoor {

// The bytes of a silent WAV file, built field by field so tests can also break any of them.
struct WavBytes {
    std::uint16_t encoding = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
    std::uint32_t frames = 4000;
    std::string extraChunk;  // placed between the format and the data chunk, as it is

    static void u16(std::string& out, std::uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    }
    static void u32(std::string& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    }
    std::string formatChunk() const {
        std::string c = "fmt ";
        u32(c, 16);
        u16(c, encoding);
        u16(c, channels);
        u32(c, rate);
        std::uint16_t block = static_cast<std::uint16_t>(channels * bits / 8);
        u32(c, rate * block);
        u16(c, block);
        u16(c, bits);
        return c;
    }
    std::string dataChunk() const {
        std::uint32_t bytes = frames * channels * bits / 8;
        std::string c = "data";
        u32(c, bytes);
        c.append(bytes, '\0');
        return c;
    }
    static std::string riff(const std::string& chunks) {
        std::string out = "RIFF";
        u32(out, static_cast<std::uint32_t>(4 + chunks.size()));
        return out + "WAVE" + chunks;
    }
    std::string bytes() const { return riff(formatChunk() + extraChunk + dataChunk()); }
};

}  // namespace glintmoor
