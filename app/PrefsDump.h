#pragma once

#include <string>

namespace glintmoor {

class KeyValueStore;

// The saved game as one line of the driver's, {"frame":0,"event":"prefs","values":{...}}: every
// key with its value, numbers as numbers and text as text, for tests that read progress back
// after a restart. Printed before the first frame, so its frame is 0.
class PrefsDump {
public:
    static std::string line(const KeyValueStore& store);
};

}  // namespace glintmoor
