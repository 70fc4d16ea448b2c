/*
 * Keeps the surface size in one function-local static. Width and height are filled from Settings
 * on their first read and then kept, so a later change of the settings shows only after resetSize.
 * A setSize call replaces both.
 */
#include "engine/platform/Screen.h"

#include <cassert>
#include <optional>

#include "engine/platform/Settings.h"

namespace glintmoor {
namespace {

constexpr int kDefaultWidth = 450;
constexpr int kDefaultHeight = 800;

// An empty member means its setting has not been asked for yet.
struct ScreenSize {
    std::optional<int> width;
    std::optional<int> height;
};

ScreenSize& screenSize() {
    static ScreenSize size;
    return size;
}

}  // namespace

int Screen::width() {
    if (!screenSize().width) {
        screenSize().width = Settings::instance().getInt("window.width", kDefaultWidth);
    }
    return *screenSize().width;
}

int Screen::height() {
    if (!screenSize().height) {
        screenSize().height = Settings::instance().getInt("window.height", kDefaultHeight);
    }
    return *screenSize().height;
}

void Screen::setSize(int width, int height) {
    assert(width > 0 && height > 0 && "a screen has a size");
    screenSize().width = width;
    screenSize().height = height;
}

void Screen::resetSize() {
    screenSize() = ScreenSize{};
}

}  // namespace glintmoor
