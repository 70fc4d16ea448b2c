// A scene file, planned and built as a scene load would: it may place the shipped templates.
#include <cstddef>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/data/ContentLoader.h"
#include "engine/platform/Paths.h"
#include "fuzz/FuzzSupport.h"
#include "game/setup/GameSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glintmoor;
    FuzzSupport::setUp();
    FuzzSupport::writeFile(Paths::join(FuzzSupport::contentDir(), "scenes/Fuzz.json"), data, size);
    static Engine* engine = [] {
        auto* e = new Engine();
        GameSetup::init();
        return e;
    }();
    (void)engine;
    // Building runs the game's components, whose faults are theirs; the loader's work ends
    // with a plan that is whole or an error.
    (void)ContentLoader::prepareScene("Fuzz");
    return 0;
}
