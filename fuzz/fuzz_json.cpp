// The shared JSON reader: never throws, never builds past its nesting limit, and whatever it
// accepts can be copied, printed and described.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/JsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glintmoor;
    std::string error;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = JsonReader::parse(text, "fuzz.json", error);
    if (doc) {
        nlohmann::json copy = *doc;
        (void)JsonReader::describe(copy);
    } else if (error.rfind("fuzz.json: ", 0) != 0) {
        __builtin_trap();
    }
    return 0;
}
