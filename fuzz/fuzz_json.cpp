// The shared JSON reader: never throws, never builds past its nesting limit, and whatever it
// accepts can be copied, printed and described. It reads well-formed documents with a quick
// reader of its own, so whatever it accepts must be what the library itself reads, value for
// value and type for type.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/JsonReader.h"

namespace {

bool sameValue(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type()) {
        return false;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) {
            return false;
        }
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !sameValue(*it, *other)) {
                return false;
            }
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameValue(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    // Floats compared by their bits through the printer, which writes each double exactly.
    return a.dump() == b.dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glintmoor;
    std::string error;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = JsonReader::parse(text, "fuzz.json", error);
    if (doc) {
        nlohmann::json copy = *doc;
        (void)JsonReader::describe(copy);
        const nlohmann::json library = nlohmann::json::parse(text, nullptr, false);
        if (library.is_discarded() || !sameValue(library, *doc)) {
            __builtin_trap();
        }
    } else if (error.rfind("fuzz.json: ", 0) != 0) {
        __builtin_trap();
    }
    return 0;
}
