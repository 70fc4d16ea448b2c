#pragma once

#include <optional>
#include <string>

namespace glintmoor {

// Whole-file text reads and writes for the remote settings cache.
class FileHelper {
public:
    // nullopt when the file does not exist or cannot be read.
    static std::optional<std::string> readAllText(const std::string& filePath);
    // Creates the folder when needed and replaces the file's text. A failure is logged
    // ("FileWrite:...") and not reported: the caller goes on either way. The text lands whole or
    // not at all (written beside the file, then moved over it), so a crash mid-write cannot leave
    // half a document for the next start.
    static void WriteAllText(const std::string& filePath, const std::string& content);
    // Removes both cache files, each when present. A maintenance operation.
    static void DeleteRemoteConfigCacheFile();
};

}  // namespace glintmoor
