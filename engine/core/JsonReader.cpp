#include "engine/core/JsonReader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace glintmoor {
namespace {

using json = nlohmann::json;

// Line and column (both from 1) of a byte offset.
std::string placeOf(std::string_view text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < text.size() && i < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the bracket that first goes past `maxDepth`, found by a plain scan (strings
// skipped) because the parser does not say where it was when the builder refused.
std::size_t tooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                return i;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// Builds the value as nlohmann's own DOM parser does, but refuses to open a container past the
// limit and keeps the place of a parse error instead of throwing it.
class Builder : public nlohmann::json_sax<json> {
public:
    explicit Builder(int maxDepth) : maxDepth_(maxDepth) {}

    json root;
    bool tooDeep = false;
    bool hasError = false;
    std::size_t errorByte = 0;
    std::string errorText;

    bool null() override { return put(json(nullptr)) != nullptr; }
    bool boolean(bool v) override { return put(json(v)) != nullptr; }
    bool number_integer(number_integer_t v) override { return put(json(v)) != nullptr; }
    bool number_unsigned(number_unsigned_t v) override { return put(json(v)) != nullptr; }
    bool number_float(number_float_t v, const string_t&) override {
        return put(json(v)) != nullptr;
    }
    bool string(string_t& v) override { return put(json(std::move(v))) != nullptr; }
    bool binary(binary_t& v) override { return put(json::binary(std::move(v))) != nullptr; }

    bool start_object(std::size_t) override { return open(json::object()); }
    bool key(string_t& k) override {
        key_ = &(*stack_.back())[k];
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        hasError = true;
        // The position counts the character that broke the token.
        errorByte = position > 0 ? position - 1 : 0;
        errorText = e.what();
        return false;
    }

private:
    bool open(json value) {
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            tooDeep = true;
            return false;
        }
        json* slot = put(std::move(value));
        stack_.push_back(slot);
        return true;
    }

    // Pointers stay valid: an object's members live in a map, and an array is only appended to
    // while its last element is closed.
    json* put(json value) {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *key_ = std::move(value);
        return key_;
    }

    int maxDepth_;
    std::vector<json*> stack_;
    json* key_ = nullptr;
};

// "syntax error while parsing value - invalid literal; last read: 'x'" says more than we need;
// keep the reason after the last " - " and the library's own word for number overflow.
std::string reasonOf(const std::string& what) {
    if (what.find("number overflow") != std::string::npos) {
        return "number out of range";
    }
    std::size_t dash = what.rfind(" - ");
    std::string reason = dash == std::string::npos ? what : what.substr(dash + 3);
    if (reason.size() > 120) {
        reason = reason.substr(0, 120) + "...";
    }
    return "not valid JSON (" + reason + ")";
}

}  // namespace

std::optional<json> JsonReader::parse(std::string_view text, const std::string& file,
                                      std::string& error, int maxDepth) {
    const std::string prefix = file.empty() ? std::string() : file + ": ";
    // The library's reader takes a NUL byte for the end of the input, so `{"a":1}` and then
    // anything after a NUL would read as a whole document. No JSON text holds a raw NUL.
    if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = prefix + "not valid JSON (a NUL byte) at " + placeOf(text, nul);
        return std::nullopt;
    }
    Builder builder(maxDepth);
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const json::exception& e) {
        // The SAX path reports through parse_error; this is only a guard against a library
        // version that throws instead.
        error = prefix + reasonOf(e.what());
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        error = prefix + "too large to read";
        return std::nullopt;
    }
    if (builder.tooDeep) {
        error = prefix + "nested deeper than " + std::to_string(maxDepth) + " at " +
                placeOf(text, tooDeepAt(text, maxDepth));
        return std::nullopt;
    }
    if (!ok || builder.hasError) {
        error = prefix + reasonOf(builder.errorText) + " at " + placeOf(text, builder.errorByte);
        return std::nullopt;
    }
    return std::move(builder.root);
}

std::optional<json> JsonReader::readFile(const std::string& file, std::string& error,
                                         int maxDepth) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    return parse(text.str(), file, error, maxDepth);
}

std::string JsonReader::describe(const json& value, std::size_t limit) {
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > limit) {
        text = text.substr(0, limit) + "...";
    }
    return text;
}

}  // namespace glintmoor
