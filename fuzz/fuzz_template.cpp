// A template file, with the placements and overrides it may make of the shipped templates.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/ContentLoader.h"
#include "engine/platform/Paths.h"
#include "fuzz/FuzzSupport.h"
#include "game/setup/GameSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glintmoor;
    FuzzSupport::setUp();
    static Engine* engine = [] {
        auto* e = new Engine();
        GameSetup::init();
        return e;
    }();
    (void)engine;
    FuzzSupport::writeFile(Paths::join(FuzzSupport::contentDir(), "Fuzz/T.json"), data, size);
    ContentLoader::clearCache();
    std::string error;
    (void)ContentLoader::checkTemplate("Fuzz/T", error);
    return 0;
}
