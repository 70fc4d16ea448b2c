/*
 * Holds JsonReader to the library's own parser and to stricter limits. Texts that are malformed,
 * nested too deep, out of number range or followed by a NUL byte must give no value and an error
 * with the file's name, the reason and the place. Well-formed ones must come out as
 * nlohmann::json::parse gives them, which identical() checks down the whole tree, for handwritten
 * corner cases and the shipped content alike. The last tests cover printing a value in short form
 * and a file that cannot be read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/JsonReader.h"

namespace glintmoor {
namespace {

// For example, nested(2, "[", "]") gives [[1]], and an empty close leaves the text unterminated.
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
    // The columns follow from the texts: {"x": is five characters, so the 129th brace, the first
    // past the limit, stands at 128 * 5 + 1 = 641. The texts with NUL bytes are given a length, 10
    // and 12, since a plain literal would end at the first NUL.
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
    // The last number is 2^64 - 1, past the signed range. Checking its type catches a detour
    // through a double, which the comparison above might let pass.
    EXPECT_TRUE((*doc)["d"].is_number_unsigned());

    // 128 levels are still accepted, while 129 are rejected above, which fixes the limit exactly.
    auto deepest = JsonReader::parse(nested(128, "[", "]"), "", error);
    ASSERT_TRUE(deepest.has_value()) << error;
    // The value may be copied and printed safely.
    nlohmann::json copy = *deepest;
    EXPECT_EQ(copy.dump(), nested(128, "[", "]"));
    // The last argument sets another limit: three levels against 2.
    EXPECT_FALSE(JsonReader::parse(nested(3, "{\"k\":", "}"), "", error, 2).has_value());
}

// Value for value and type for type: an unsigned 1 and a float 1.0 compare equal in the library.
::testing::AssertionResult identical(const nlohmann::json& a, const nlohmann::json& b,
                                     const std::string& at = "/") {
    if (a.type() != b.type()) {
        // type_name() says "number" for integers and floats alike.
        return ::testing::AssertionFailure()
               << at << ": " << a.dump() << " of type " << static_cast<int>(a.type()) << " against "
               << b.dump() << " of type " << static_cast<int>(b.type());
    }
    if (a.is_object() || a.is_array()) {
        // Must come before the loop, which tests only i against its end; with a shorter b, j would
        // run past.
        if (a.size() != b.size()) {
            return ::testing::AssertionFailure() << at << ": sizes differ";
        }
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            // key() is valid only on an object's iterator, so the type is tested first.
            if (a.is_object() && i.key() != j.key()) {
                return ::testing::AssertionFailure()
                       << at << ": " << i.key() << " against " << j.key();
            }
            // Builds the path for the message: the value under b in the outermost object is at
            // /b/, and array elements all show as [] without an index.
            auto inner = identical(*i, *j, at + (a.is_object() ? i.key() : "[]") + "/");
            if (!inner) {
                return inner;
            }
        }
        return ::testing::AssertionSuccess();
    }
    // -0.0 == 0.0 holds, so the comparison below would miss a lost sign. The types are equal by
    // now, so b is a float too.
    if (a.is_number_float() && std::signbit(a.get<double>()) != std::signbit(b.get<double>())) {
        return ::testing::AssertionFailure() << at << ": the signs of zero differ";
    }
    return a == b
               ? ::testing::AssertionSuccess()
               : ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
}

// Well-formed documents, however written, read exactly as the library's own parser reads them:
// the shipped content, and the corners of numbers, strings and objects.
TEST(JsonReaderTest, ReadsEveryWellFormedDocumentAsTheLibraryDoes) {
    std::vector<std::pair<std::string, std::string>> documents = {
        {"integers", "[0, -0, 7, -7, 123456789012345678, -123456789012345678]"},
        {"integers past 18 digits",
         "[1234567890123456789, -9223372036854775808, "
         "18446744073709551615, 18446744073709551616]"},
        {"floats",
         "[-0.0, 0.5, 1e5, 1E-5, 2.5e+3, 0.1, 3.141592653589793238462643383279, "
         "1e-320, 4.9e-324, 1.7976931348623157e308, -2.2250738585072014e-308]"},
        {"strings", R"(["", "plain", "a\"b\\c\/d\b\f\n\r\t", "x\u00e9", "\ud83d\ude00"])"},
        {"UTF-8", "[\"\xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80 \xc3\xa9 \xef\xbf\xbd\"]"},
        {"a repeated key", R"({"a": 1, "b": [], "a": {"c": [true, false, null]}})"},
        {"spaces everywhere", " \t\r\n{ \"a\" : [ ] , \"b\":{ } ,\"c\" :\n-1.5e-3 } \n"},
        {"a bare value", "  42 "},
    };
    const std::filesystem::path content(GLINTMOOR_SOURCE_CONTENT_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
        if (entry.path().extension() == ".json") {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            documents.emplace_back(entry.path().string(), text.str());
        }
    }
    // Eight documents are written out above, so this needs at least 93 content files; without it
    // an empty folder would pass unnoticed.
    ASSERT_GT(documents.size(), 100u) << "the content was not found";
    for (const auto& [label, text] : documents) {
        SCOPED_TRACE(label);
        std::string error;
        auto doc = JsonReader::parse(text, "", error);
        ASSERT_TRUE(doc.has_value()) << error;
        EXPECT_TRUE(identical(*doc, nlohmann::json::parse(text)));
    }
}

TEST(JsonReaderTest, DescribeNeverThrowsAndStaysShort) {
    // A lone 0xFF byte is not valid UTF-8, and a plain dump() would throw on it; here it comes out
    // as the replacement character U+FFFD.
    EXPECT_EQ(JsonReader::describe(nlohmann::json("a\xff")), "\"a\xEF\xBF\xBD\"");
    // The limit of 10 counts the opening quote and nine x, and the dots are added on top.
    EXPECT_EQ(JsonReader::describe(nlohmann::json(std::string(500, 'x')), 10), "\"xxxxxxxxx...");
}

TEST(JsonReaderTest, AMissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(JsonReader::readFile("/nonexistent/settings.json", error).has_value());
    EXPECT_NE(error.find("/nonexistent/settings.json: cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace glintmoor
