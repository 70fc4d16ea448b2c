/*
 * Walks the content's scenes folder, loads each ALevel or ABonus scene in an engine of its own and
 * keeps the name with the highest object count. The answer sits in a function-local static, so
 * later calls return it without loading again.
 */
#include "bench/BusiestLevel.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "game/setup/GameSetup.h"

namespace glintmoor {

const BusiestLevel::Choice& BusiestLevel::find() {
    static const Choice busiest = [] {
        Choice best;
        std::filesystem::path scenes = std::filesystem::path(Paths::contentDir()) / "scenes";
        // A folder that cannot be opened gives an empty walk, and the scene name stays empty.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(scenes, ec)) {
            std::string name = entry.path().stem().string();
            if (!name.starts_with("ALevel") && !name.starts_with("ABonus")) {
                continue;
            }
            Engine engine;
            GameSetup::init();
            if (!engine.scenes().loadSceneNow(name)) {
                continue;
            }
            engine.runFrames(2, 1.0f / 60.0f);
            // The comparison is strict: on a tie the scene met first stays, and directory order is
            // unspecified.
            if (engine.objectCount() > best.objects) {
                best = {name, engine.objectCount()};
            }
        }
        return best;
    }();
    return busiest;
}

}  // namespace glintmoor
