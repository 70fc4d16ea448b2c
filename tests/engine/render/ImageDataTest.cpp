#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/render/ImageData.h"
#include "tests/engine/render/TempContent.h"

namespace glintmoor {
namespace {

// A picture's size comes from its header before it is loaded and agrees with the loaded one;
// what cannot be read has no size, and loading it says why.
TEST(ImageDataTest, TheSizeOfAPictureComesFromItsHeaderAndAgreesWithTheLoadedOne) {
    TempContent content;
    content.write("UI/broken.png", "not a picture");
    std::string error;
    ASSERT_TRUE(ImageData(7, 3).writePng(content.dir() + "/UI/wide.png", error)) << error;

    EXPECT_EQ(ImageData::sizeOf("UI/wide"), std::optional(glm::ivec2(7, 3)));
    auto loaded = ImageData::load("UI/wide");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(glm::ivec2(loaded->width(), loaded->height()), glm::ivec2(7, 3));
    EXPECT_EQ(ImageData::sizeOf("UI/wide"), std::optional(glm::ivec2(7, 3)));

    for (const char* unreadable : {"UI/broken", "UI/missing", ""}) {
        SCOPED_TRACE(unreadable);
        EXPECT_EQ(ImageData::sizeOf(unreadable), std::nullopt);
    }
}

}  // namespace
}  // namespace glintmoor
