#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace glintmoor {

// What every fuzz target shares: a scratch data directory and a content folder that mirrors the
// shipped content (so scenes may place real templates), with the log kept quiet.
class FuzzSupport {
public:
    // Sets the environment up once per process; later calls do nothing.
    static void setUp();
    // The scratch content folder (links to the shipped folders) and the data folder.
    static const std::string& contentDir();
    static const std::string& dataDir();
    static void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size);
};

}  // namespace glintmoor
