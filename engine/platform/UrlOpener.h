#pragma once

#include <functional>
#include <string>
#include <vector>

namespace glintmoor {

// Opens a page in the system browser. With a window the platform's browser is asked; without one
// (headless runs, tests) the address is written to the log, which the headless driver prints.
// Every address asked for is kept for tests.
class UrlOpener {
public:
    static void open(const std::string& url);
    static const std::vector<std::string>& opened();
    static void clearOpened();
};

}  // namespace glintmoor
