#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace glintmoor {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(GLINTMOOR_SOURCE_CONTENT_DIR).parent_path();

// The written order and the arrows that still run back up, as docs/layers.md has them.
struct WrittenLayers {
    std::map<std::string, std::vector<std::string>> order;  // "engine" / "game", bottom first
    std::set<std::string> exceptions;                       // "from -> included"
};

WrittenLayers readLayers(std::string& error) {
    WrittenLayers layers;
    std::ifstream in(kRoot / "docs" / "layers.md");
    if (!in) {
        error = "docs/layers.md cannot be read";
        return layers;
    }
    const std::regex orderLine(R"(^(engine|game): ([a-z_ ]+)$)");
    const std::regex arrowLine(R"(^((engine|game)/\S+) -> (\S+)$)");
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_match(line, m, orderLine)) {
            std::istringstream folders(m[2].str());
            std::string folder;
            while (folders >> folder) {
                layers.order[m[1].str()].push_back(folder);
            }
        } else if (std::regex_match(line, m, arrowLine)) {
            layers.exceptions.insert(m[1].str() + " -> " + m[3].str());
        }
    }
    return layers;
}

struct Arrow {
    std::string from;  // the including file, relative to the root
    std::string to;    // as written in the include
    std::string text() const { return from + " -> " + to; }
};

std::vector<Arrow> includesOf(const std::string& library) {
    std::vector<Arrow> arrows;
    const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / library)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) {
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (std::regex_search(line, m, include)) {
                arrows.push_back({fs::relative(entry.path(), kRoot).generic_string(), m[1].str()});
            }
        }
    }
    return arrows;
}

// "game/ui/dialogs/Dialog.h" -> {"game", "ui"}; nullopt for a file outside the two libraries.
std::optional<std::pair<std::string, std::string>> layerOf(const std::string& path) {
    const std::size_t first = path.find('/');
    const std::size_t second = path.find('/', first + 1);
    if (first == std::string::npos || second == std::string::npos) {
        return std::nullopt;
    }
    std::string library = path.substr(0, first);
    if (library != "engine" && library != "game") {
        return std::nullopt;
    }
    return std::make_pair(library, path.substr(first + 1, second - first - 1));
}

// Every folder of engine/ and game/ has its place in the written order, and no include runs
// from a folder to one above it (nor from the engine into the game) unless the document still
// lists it; a listed arrow that has gone must leave the list.
TEST(LayeringTest, NoIncludeRunsBackUpAgainstTheWrittenOrder) {
    std::string error;
    WrittenLayers layers = readLayers(error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(layers.order.size(), 2u) << "docs/layers.md must give the order of engine and game";

    std::set<std::string> seenExceptions;
    for (const auto& [library, order] : layers.order) {
        for (const auto& entry : fs::directory_iterator(kRoot / library)) {
            if (entry.is_directory()) {
                const std::string folder = entry.path().filename().string();
                EXPECT_NE(std::find(order.begin(), order.end(), folder), order.end())
                    << library << "/" << folder << " has no place in docs/layers.md";
            }
        }
        auto rank = [&order](const std::string& folder) {
            return std::find(order.begin(), order.end(), folder) - order.begin();
        };
        for (const Arrow& arrow : includesOf(library)) {
            auto from = layerOf(arrow.from);
            auto to = layerOf(arrow.to);
            if (!from || !to) {
                continue;
            }
            bool up = false;
            if (from->first == "engine" && to->first == "game") {
                up = true;
            } else if (from->first == to->first) {
                up = rank(from->second) < rank(to->second);
            }
            if (!up) {
                continue;
            }
            if (layers.exceptions.contains(arrow.text())) {
                seenExceptions.insert(arrow.text());
            } else {
                ADD_FAILURE() << arrow.text() << " runs back up against docs/layers.md";
            }
        }
    }
    for (const std::string& listed : layers.exceptions) {
        EXPECT_TRUE(seenExceptions.contains(listed))
            << listed << " no longer runs back up: take it off the list in docs/layers.md";
    }
}

}  // namespace
}  // namespace glintmoor
