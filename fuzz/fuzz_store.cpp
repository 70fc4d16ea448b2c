// Opening a saved game whatever bytes the file holds: damaged files are set aside, never read
// past, and the store always ends up usable.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Paths.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glintmoor;
    FuzzSupport::setUp();
    const std::string dir = Paths::join(FuzzSupport::dataDir(), "store");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    const std::string file = Paths::join(dir, "prefs.db");
    FuzzSupport::writeFile(file, data, size);
    {
        KeyValueStore store(file);
        (void)store.getInt("coins", 0);
        (void)store.getString("name", "");
        (void)store.getFloat("volume", 0.0f);
        store.setInt("coins", 1);
        if (store.getInt("coins", 0) != 1) {
            __builtin_trap();
        }
    }
    return 0;
}
