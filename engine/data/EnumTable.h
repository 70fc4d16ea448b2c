#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace glintmoor {

// Member names of an enumeration, so content can write enumerations by name. Registered once,
// next to the component types that use it.
template <class E>
class EnumTable {
public:
    static void define(std::vector<std::pair<std::string, E>> members) {
        entries() = std::move(members);
    }
    static bool defined() { return !entries().empty(); }
    static std::optional<E> fromName(const std::string& name) {
        for (const auto& [n, v] : entries()) {
            if (n == name) {
                return v;
            }
        }
        return std::nullopt;
    }
    static std::string nameOf(E value) {
        for (const auto& [n, v] : entries()) {
            if (v == value) {
                return n;
            }
        }
        return std::to_string(static_cast<long long>(value));
    }
    static std::string memberList() {
        std::string out;
        for (const auto& [n, v] : entries()) {
            out += (out.empty() ? "" : ", ") + n;
        }
        return out;
    }

private:
    static std::vector<std::pair<std::string, E>>& entries() {
        static std::vector<std::pair<std::string, E>> table;
        return table;
    }
};

}  // namespace glintmoor
