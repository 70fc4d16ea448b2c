#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/JsonReader.h"

namespace glintmoor {
namespace {

std::string nested(int depth, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    text += "1";
    for (int i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

TEST(JsonReaderTest, RejectsEveryHostileDocumentWithTheFileAndThePlace) {
    struct Case {
        const char* label;
        std::string text;
        std::string message;
        std::string place;
    };
    const std::vector<Case> cases = {
        // Unterminated, as a hostile settings file would be: the limit stops it long before the
        // end, and the copy or dump that would overflow the stack never happens.
        {"objects 100,000 deep", nested(100000, "{\"x\":", "").substr(0, 500000),
         "nested deeper than 128", "line 1, column 641"},
        {"arrays 129 deep", nested(129, "[", "]"), "nested deeper than 128", "line 1, column 129"},
        {"a number beyond a double", "{\n  \"a\": 1e400\n}", "number out of range",
         "line 2, column 12"},
        {"a negative number beyond a double", "[-1e999]", "number out of range", "line 1"},
        {"invalid UTF-8 in a string", "[\"\xff\"]", "not valid JSON", "line 1, column 3"},
        {"a trailing comma", "{\"a\": 1,}", "not valid JSON", "line 1, column 9"},
        {"nothing", "", "not valid JSON", "line 1, column 1"},
        {"two documents", "{} {}", "not valid JSON", "line 1, column 4"},
        // The library stops at a NUL as at the end of the input.
        {"NUL bytes after a document", std::string("{\"a\":1}\0\0\0", 10), "a NUL byte",
         "line 1, column 8"},
        {"a NUL then a second document", std::string("[1]\n\0{\"b\":2}", 12), "a NUL byte",
         "line 2, column 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_FALSE(JsonReader::parse(c.text, "data/settings.json", error).has_value());
        EXPECT_EQ(error.rfind("data/settings.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find(c.place), std::string::npos) << error;
    }
}

TEST(JsonReaderTest, ReadsWhatTheLibraryReadsUpToTheLimit) {
    const std::string text =
        R"({"a": [1, -2, 3.5, true, null, "x\u00e9"], "b": {"c": {}}, "d": 18446744073709551615})";
    std::string error;
    auto doc = JsonReader::parse(text, "f.json", error);
    ASSERT_TRUE(doc.has_value()) << error;
    EXPECT_EQ(*doc, nlohmann::json::parse(text));
    EXPECT_TRUE((*doc)["d"].is_number_unsigned());

    auto deepest = JsonReader::parse(nested(128, "[", "]"), "", error);
    ASSERT_TRUE(deepest.has_value()) << error;
    // The value may be copied and printed safely.
    nlohmann::json copy = *deepest;
    EXPECT_EQ(copy.dump(), nested(128, "[", "]"));
    EXPECT_FALSE(JsonReader::parse(nested(3, "{\"k\":", "}"), "", error, 2).has_value());
}

TEST(JsonReaderTest, DescribeNeverThrowsAndStaysShort) {
    EXPECT_EQ(JsonReader::describe(nlohmann::json("a\xff")), "\"a\xEF\xBF\xBD\"");
    EXPECT_EQ(JsonReader::describe(nlohmann::json(std::string(500, 'x')), 10), "\"xxxxxxxxx...");
}

TEST(JsonReaderTest, AMissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(JsonReader::readFile("/nonexistent/settings.json", error).has_value());
    EXPECT_NE(error.find("/nonexistent/settings.json: cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace glintmoor
