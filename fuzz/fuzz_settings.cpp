// A settings.json a player (or a broken disk) left in the data directory.
#include <cstddef>
#include <cstdint>

#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "fuzz/FuzzSupport.h"

// Loads arbitrary bytes as settings.json and reads several keys as all four value types, whatever
// type the document gives them. The values are not checked, so only a crash or an uncaught
// exception fails a run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glintmoor;
    FuzzSupport::setUp();
    FuzzSupport::writeFile(Paths::join(FuzzSupport::dataDir(), "settings.json"), data, size);
    Settings& settings = Settings::instance();
    // The instance is shared between runs, so it must take up the new file.
    settings.reload();
    for (const char* key : {"log.file", "window.width", "headless.fps", "audio.volume", "x"}) {
        (void)settings.getString(key, "");
        (void)settings.getInt(key, 0);
        (void)settings.getFloat(key, 0.0f);
        (void)settings.getBool(key, false);
        (void)Paths::inDataDir(settings.getString(key, "a"));
    }
    return 0;
}
