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
    std::vector<std::string> libraries;                     // "engine sdk game", bottom first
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
    const std::regex librariesLine(R"(^libraries: ([a-z_ ]+)$)");
    const std::regex orderLine(R"(^(engine|game): ([a-z_ ]+)$)");
    const std::regex arrowLine(R"(^((engine|sdk|game)/\S+) -> (\S+)$)");
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_match(line, m, librariesLine)) {
            std::istringstream names(m[1].str());
            std::string name;
            while (names >> name) {
                layers.libraries.push_back(name);
            }
        } else if (std::regex_match(line, m, orderLine)) {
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

// "game/ui/dialogs/Dialog.h" -> {"game", "ui"}, "sdk/SocialSdk.h" -> {"sdk", ""}; nullopt for a
// file outside the libraries.
std::optional<std::pair<std::string, std::string>> layerOf(
    const std::vector<std::string>& libraries, const std::string& path) {
    const std::size_t first = path.find('/');
    if (first == std::string::npos) {
        return std::nullopt;
    }
    std::string library = path.substr(0, first);
    if (std::find(libraries.begin(), libraries.end(), library) == libraries.end()) {
        return std::nullopt;
    }
    const std::size_t second = path.find('/', first + 1);
    std::string folder =
        second == std::string::npos ? "" : path.substr(first + 1, second - first - 1);
    return std::make_pair(library, folder);
}

// Every folder of engine/ and game/ has its place in the written order, and no include runs
// from a folder to one above it, nor from a library to one above it (the engine into the SDK
// stand-ins or the game, those into the game), unless the document still lists it; a listed
// arrow that has gone must leave the list.
TEST(LayeringTest, NoIncludeRunsBackUpAgainstTheWrittenOrder) {
    std::string error;
    WrittenLayers layers = readLayers(error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(layers.order.size(), 2u) << "docs/layers.md must give the order of engine and game";
    ASSERT_EQ(layers.libraries, (std::vector<std::string>{"engine", "sdk", "game"}))
        << "docs/layers.md must give the order of the libraries";
    auto libraryRank = [&layers](const std::string& library) {
        return std::find(layers.libraries.begin(), layers.libraries.end(), library) -
               layers.libraries.begin();
    };

    std::set<std::string> seenExceptions;
    for (const std::string& library : layers.libraries) {
        // A library without an order of folders (the SDK stand-ins) is one layer.
        const auto found = layers.order.find(library);
        const std::vector<std::string> order =
            found != layers.order.end() ? found->second : std::vector<std::string>{""};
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
            auto from = layerOf(layers.libraries, arrow.from);
            auto to = layerOf(layers.libraries, arrow.to);
            if (!from || !to) {
                continue;
            }
            bool up = false;
            if (from->first != to->first) {
                up = libraryRank(from->first) < libraryRank(to->first);
            } else {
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
