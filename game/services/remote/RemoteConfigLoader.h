#pragma once

#include <functional>
#include <string>

namespace glintmoor {

// The start-up screen's refresh of the remote settings: downloads the document once, and when
// it parses makes it the record every later reader sees and keeps its text as the cache for the
// next run. `done` runs once whatever the outcome (at once without network).
class RemoteConfigLoader {
public:
    static constexpr int kTimeoutSeconds = 4;

    static void refresh(std::function<void()> done);

    // The document's address with a fresh "seed" (settings "remote.host" and "remote.path").
    static std::string buildUrl();
};

}  // namespace glintmoor
