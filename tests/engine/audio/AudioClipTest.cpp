/*
 * Checks how sound clips are made from WAV data, by two routes. AudioClip::load goes through files
 * in a temporary content folder and reports failures as error log lines, while AudioClip::fromWav
 * takes bytes directly and reports through a string. WavBytes builds the input, so each test
 * changes just the header fields or chunks it is about.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/engine/render/TempContent.h"

namespace glintmoor {
namespace {

TEST(AudioClipTest, LoadsFromContentWithTheLengthOfItsHeaderOnce) {
    TempContent content;
    WavBytes stereo;
    // Two channels tell frames from single values: 11025 frames at 22050 Hz last 0.5 s, whereas
    // counting both channels would give 22050 samples and 1 s.
    stereo.channels = 2;
    stereo.rate = 22050;
    stereo.frames = 11025;
    content.write("Audio/win.wav", stereo.bytes());

    auto clip = AudioClip::load("Audio/win");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Audio/win");
    EXPECT_EQ(clip->file(), content.dir() + "/Audio/win.wav");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->samples(), 11025);
    // The same pointer, not an equal clip: a repeated load shares the first one while it is held.
    EXPECT_EQ(AudioClip::load("Audio/win"), clip);
}

// Loading reads the start of the file only; a header that runs past it is read whole.
TEST(AudioClipTest, AHeaderLongerThanTheFirstReadIsStillRead) {
    TempContent content;
    WavBytes wav;
    wav.rate = 8000;
    wav.frames = 4000;
    // The size bytes are little-endian, 0x2000 = 8192, matching the filler. The explicit length 4
    // keeps the zero bytes, which would otherwise end the string.
    wav.extraChunk = "LIST" + std::string("\x00\x20\x00\x00", 4) + std::string(8192, 'x');
    content.write("Audio/long.wav", wav.bytes());
    auto clip = AudioClip::load("Audio/long");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 4000);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
}

TEST(AudioClipTest, AMissingOrBrokenClipIsLoggedAndNull) {
    TempContent content;
    content.write("Audio/noise.wav", "not a wav at all");
    std::vector<std::string> errors;
    std::size_t id = Log::addListener([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) {
            errors.emplace_back(line);
        }
    });
    EXPECT_EQ(AudioClip::load("Audio/dieMan9"), nullptr);
    EXPECT_EQ(AudioClip::load("Audio/noise"), nullptr);
    // Removed before the ASSERT, which may return early, because the listener holds a reference to
    // the local errors.
    Log::removeListener(id);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Audio/dieMan9"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("noise.wav"), std::string::npos) << errors[1];
}

TEST(AudioClipTest, HeadersAreReadByTheirChunksAndBadOnesRefused) {
    WavBytes plain;
    WavBytes oddChunkFirst;
    // The size says 3 but four bytes follow: RIFF pads odd chunks to an even length without
    // counting the pad. A reader that skipped only 3 would look for the next chunk one byte early.
    oddChunkFirst.extraChunk = std::string("LIST") + std::string("\x03\0\0\0abc\0", 8);
    WavBytes floats;
    floats.encoding = 3;
    floats.bits = 32;
    floats.frames = 2000;
    struct Good {
        const char* label;
        std::string bytes;
        float length;
    };
    // Losing 4000 bytes halves the expected length from 0.5 s to 0.25 s, so length follows the
    // bytes present.
    std::string truncated = plain.bytes();
    truncated.resize(truncated.size() - 4000);  // the data chunk claims more than is there
    const Good good[] = {
        {"plain", plain.bytes(), 0.5f},
        {"odd-sized chunk before the data", oddChunkFirst.bytes(), 0.5f},
        {"float samples", floats.bytes(), 0.25f},
        {"data cut short", truncated, 0.25f},
    };
    for (const Good& g : good) {
        SCOPED_TRACE(g.label);
        std::string error;
        auto clip = AudioClip::fromWav(g.bytes, "x", "", error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_FLOAT_EQ(clip->length(), g.length);
    }

    WavBytes adpcm;
    adpcm.encoding = 2;
    WavBytes silentChannels;
    silentChannels.channels = 0;
    struct Bad {
        const char* label;
        std::string bytes;
        const char* mentions;
    };
    const Bad bad[] = {
        {"not RIFF", "RIFX" + plain.bytes().substr(4), "RIFF"},
        {"too short", "RIFF", "RIFF"},
        {"no format", WavBytes::riff(plain.dataChunk()), "format chunk"},
        {"no data", WavBytes::riff(plain.formatChunk()), "no data"},
        {"compressed", adpcm.bytes(), "encoding 2"},
        {"no channels", silentChannels.bytes(), "no channels"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.label);
        std::string error;
        EXPECT_EQ(AudioClip::fromWav(b.bytes, "x", "", error), nullptr);
        EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace glintmoor
