#include "engine/core/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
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

#if defined(__cpp_lib_to_chars)
// The common case, a well-formed document such as every content file, read straight into the
// value without the library's character-by-character lexer (most of a scene's load time went
// there). It takes only what it is sure of: anything else (an error, a \u escape, a number that
// is not a plain float or an integer of up to 18 digits, a nesting too deep) gives up, and the
// library's reader below reads the document again, so results and errors stay the library's.
class FastReader {
public:
    FastReader(std::string_view text, int maxDepth)
        : p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    bool read(json& out) {
        skipSpace();
        if (!value(out, 0)) {
            return false;
        }
        skipSpace();
        return p_ == end_;
    }

private:
    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) {
            ++p_;
        }
    }

    bool value(json& out, int depth) {
        if (p_ == end_) {
            return false;
        }
        switch (*p_) {
            case '{':
                return object(out, depth);
            case '[':
                return array(out, depth);
            case '"': {
                std::string text;
                if (!string(text)) {
                    return false;
                }
                out = std::move(text);
                return true;
            }
            case 't':
                return literal("true", json(true), out);
            case 'f':
                return literal("false", json(false), out);
            case 'n':
                return literal("null", json(nullptr), out);
            default:
                return number(out);
        }
    }

    bool literal(std::string_view word, json value, json& out) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() ||
            std::string_view(p_, word.size()) != word) {
            return false;
        }
        p_ += word.size();
        out = std::move(value);
        return true;
    }

    // A container opens only below the limit, as the library's builder below allows.
    bool object(json& out, int depth) {
        if (depth >= maxDepth_) {
            return false;
        }
        ++p_;
        out = json::object();
        auto& members = out.get_ref<json::object_t&>();
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        std::string key;
        while (true) {
            skipSpace();
            if (p_ == end_ || *p_ != '"') {
                return false;
            }
            key.clear();
            if (!string(key)) {
                return false;
            }
            skipSpace();
            if (p_ == end_ || *p_ != ':') {
                return false;
            }
            ++p_;
            skipSpace();
            // A repeated key keeps its last value, as the library's builder does.
            bool closed = false;
            if (!value(members[key], depth + 1) || !commaOrClose('}', closed)) {
                return false;
            }
            if (closed) {
                return true;
            }
        }
    }

    bool array(json& out, int depth) {
        if (depth >= maxDepth_) {
            return false;
        }
        ++p_;
        out = json::array();
        auto& items = out.get_ref<json::array_t&>();
        skipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        while (true) {
            skipSpace();
            items.emplace_back();
            bool closed = false;
            if (!value(items.back(), depth + 1) || !commaOrClose(']', closed)) {
                return false;
            }
            if (closed) {
                return true;
            }
        }
    }

    // After a member or an item: a comma goes on to the next, `close` ends the container
    // (`closed`); anything else is not this reader's to judge.
    bool commaOrClose(char close, bool& closed) {
        skipSpace();
        if (p_ == end_ || (*p_ != ',' && *p_ != close)) {
            return false;
        }
        closed = *p_ == close;
        ++p_;
        return true;
    }

    bool string(std::string& out) {
        ++p_;
        const char* run = p_;
        while (p_ != end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return true;
            }
            if (c == '\\') {
                out.append(run, p_);
                if (!escape(out)) {
                    return false;
                }
                run = p_;
            } else if (c < 0x20) {
                return false;
            } else if (c >= 0x80) {
                if (!utf8()) {
                    return false;
                }
            } else {
                ++p_;
            }
        }
        return false;
    }

    bool escape(std::string& out) {
        if (end_ - p_ < 2) {
            return false;
        }
        char c = p_[1];
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            default:
                return false;
        }
        p_ += 2;
        return true;
    }

    // One well-formed UTF-8 sequence (no overlong forms, no surrogates, nothing past U+10FFFF).
    bool utf8() {
        const auto at = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
        const auto in = [](unsigned char c, unsigned char lo, unsigned char hi) {
            return c >= lo && c <= hi;
        };
        const unsigned char c = at(0);
        std::ptrdiff_t length = 0;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (in(c, 0xC2, 0xDF)) {
            length = 2;
        } else if (in(c, 0xE0, 0xEF)) {
            length = 3;
            lo = c == 0xE0 ? 0xA0 : 0x80;
            hi = c == 0xED ? 0x9F : 0xBF;
        } else if (in(c, 0xF0, 0xF4)) {
            length = 4;
            lo = c == 0xF0 ? 0x90 : 0x80;
            hi = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end_ - p_ < length || !in(at(1), lo, hi)) {
            return false;
        }
        for (std::ptrdiff_t i = 2; i < length; ++i) {
            if (!in(at(i), 0x80, 0xBF)) {
                return false;
            }
        }
        p_ += length;
        return true;
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    bool number(json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) {
            ++p_;
        }
        if (p_ == end_ || !digit(*p_)) {
            return false;
        }
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && digit(*p_)) {
                ++p_;
            }
        }
        const char* integerEnd = p_;
        bool isFloat = false;
        if (p_ != end_ && *p_ == '.') {
            isFloat = true;
            ++p_;
            if (p_ == end_ || !digit(*p_)) {
                return false;
            }
            while (p_ != end_ && digit(*p_)) {
                ++p_;
            }
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            isFloat = true;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) {
                ++p_;
            }
            if (p_ == end_ || !digit(*p_)) {
                return false;
            }
            while (p_ != end_ && digit(*p_)) {
                ++p_;
            }
        }
        if (isFloat) {
            double v = 0.0;
            auto [ptr, ec] = std::from_chars(start, p_, v);
            if (ec != std::errc() || ptr != p_ || !std::isfinite(v)) {
                return false;
            }
            out = v;
            return true;
        }
        const char* digits = negative ? start + 1 : start;
        if (integerEnd - digits > 18) {
            return false;
        }
        std::int64_t v = 0;
        for (const char* d = digits; d != integerEnd; ++d) {
            v = v * 10 + (*d - '0');
        }
        if (negative) {
            out = static_cast<json::number_integer_t>(-v);
        } else {
            out = static_cast<json::number_unsigned_t>(v);
        }
        return true;
    }

    const char* p_;
    const char* end_;
    int maxDepth_;
};
#endif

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
#if defined(__cpp_lib_to_chars)
    {
        json fast;
        if (FastReader(text, maxDepth).read(fast)) {
            return fast;
        }
    }
#endif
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
