#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EventPrinter.h"
#include "app/FramePresenter.h"
#include "app/HeadlessDriver.h"
#include "app/TouchScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/ContentLoader.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "game/core/RemoteConfig.h"
#include "tests/game/core/GameTestSupport.h"

// The printed lines of a replay say only what the game reported; two builds can print the same
// lines while their bodies come to rest elsewhere. This pins the physics itself: a few shipped
// solutions replayed to the end of their level (drawn bodies, blasts, a hidden plank), and a hash
// of where every rigid body stands then.
//
// When a change is meant to move the physics (a new solver setting, a different sync of
// transforms to bodies, an edited level), run
//     GLINTMOOR_UPDATE_HASHES=1 build/tests/glintmoor_tests --gtest_filter='PhysicsHashTest.*'
// and paste the printed table over kPinned below. When nothing should have moved, a mismatch is a
// real change of behaviour: find it before re-pinning.

namespace glintmoor {
namespace {

struct Pinned {
    const char* scene;
    const char* hand;
    std::uint64_t hash;
};

// clang-format off
const Pinned kPinned[] = {
    {"ALevel3", "DRAW", 0xced8af1e82c7d1dfull},
    {"ALevel31", "DRAW", 0x09030cb27739596bull},
    {"ALevel5", "FIRE", 0x1f61dcaa2a8eecaaull},
    {"ALevel29", "HIDE", 0x0581f9dc033e04a6ull},
};
// clang-format on

std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string pathOf(const GameObject& object) {
    std::string path = object.name();
    for (Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

// Hashes the bodies in the frame the level ends (a win soon loads the next level, whose bodies
// have not moved yet), and counts them so that a hash of nothing shows.
class BodyHasher : public FramePresenter {
public:
    bool begin(Engine&) override { return true; }
    bool frameDone(Engine& engine, std::uint64_t, EventPrinter& printer) override {
        if (!hashed && printer.levelEndFrame()) {
            hashBodies(engine);
        }
        return true;
    }
    bool finish(Engine&, std::uint64_t, EventPrinter&) override { return true; }

    void hashBodies(Engine& engine) {
        // The bytes of each body's path and pose, sorted, so that neither the order objects were
        // made in nor two bodies of one name (the pieces of a drawn stroke) change the hash.
        std::vector<std::string> records;
        engine.forEachComponent([&](Component& c) {
            auto* body = dynamic_cast<Rigidbody*>(&c);
            if (body == nullptr || body->isDestroying()) {
                return;
            }
            const Transform& t = body->gameObject().transform();
            const glm::vec3 p = t.position();
            const glm::quat q = t.rotation();
            const std::array<float, 7> pose{p.x, p.y, p.z, q.w, q.x, q.y, q.z};
            std::string record = pathOf(body->gameObject());
            record.push_back('\0');
            record.append(reinterpret_cast<const char*>(pose.data()), sizeof(pose));
            records.push_back(std::move(record));
        });
        std::sort(records.begin(), records.end());
        std::string all;
        for (const std::string& r : records) {
            all += r;
        }
        bodies = records.size();
        hash = fnv1a(all);
        hashed = true;
    }

    bool hashed = false;
    std::size_t bodies = 0;
    std::uint64_t hash = 0;
};

std::string hex(std::uint64_t value) {
    char text[19];
    std::snprintf(text, sizeof(text), "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Plays the level's solution in this process, as `glintmoor --headless` would, past the tutorials
// on a save of its own.
std::uint64_t replayAndHash(const Pinned& level, std::size_t& bodies, std::string& output) {
    FreshSave save;
    ContentLoader::clearCache();
    Input::reset();
    const std::string script = std::string(GLINTMOOR_SOURCE_CONTENT_DIR) + "/LevelSolutions/" +
                               level.scene + "_" + level.hand + ".json";
    std::string error;
    std::optional<CommandLine> options =
        CommandLine::parse({"--headless", "--scene", level.scene, "--hand", level.hand, "--seed",
                            "1", "--pref", "smallLevel_ICE=2", "--script", script, "--until-end"},
                           error);
    EXPECT_TRUE(options) << error;
    std::optional<TouchScript> touches = TouchScript::load(script, error);
    EXPECT_TRUE(touches) << error;
    if (!options || !touches || !options->takeRecorded(touches->options, error)) {
        ADD_FAILURE() << error;
        return 0;
    }
    std::ostringstream out;
    BodyHasher hasher;
    HeadlessDriver driver(*options, std::move(touches), out, &hasher);
    EXPECT_EQ(driver.run(), 0);
    Clock::useSystem();
    output = out.str();
    EXPECT_TRUE(hasher.hashed) << "the level never ended";
    bodies = hasher.bodies;
    return hasher.hash;
}

TEST(PhysicsHashTest, ReplayedSolutionsLeaveEveryBodyWhereItWasPinned) {
    const char* update = std::getenv("GLINTMOOR_UPDATE_HASHES");
    const bool updating = update != nullptr && std::string(update) == "1";
    std::string table;
    for (const Pinned& level : kPinned) {
        SCOPED_TRACE(std::string(level.scene) + " " + level.hand);
        std::size_t bodies = 0;
        std::string output;
        const std::uint64_t hash = replayAndHash(level, bodies, output);
        EXPECT_NE(output.find("\"event\":\"levelWon\""), std::string::npos)
            << "the solution no longer wins; the hash would pin a broken level\n"
            << output;
        EXPECT_GT(bodies, 0u) << "no rigid body was left to hash";
        table += "    {\"" + std::string(level.scene) + "\", \"" + level.hand + "\", " + hex(hash) +
                 "ull},\n";
        if (!updating) {
            EXPECT_EQ(hex(hash), hex(level.hash))
                << "the bodies of " << level.scene << " (" << bodies << " of them) end elsewhere "
                << "than pinned. If the change is meant, re-pin with GLINTMOOR_UPDATE_HASHES=1 "
                << "(see the top of tests/app/PhysicsHashTest.cpp)";
        }
    }
    if (updating) {
        std::cout << "[ hashes   ] paste over kPinned in tests/app/PhysicsHashTest.cpp:\n" << table;
    }
}

// The pin is only worth something if a replay hashes the same every time in one build.
TEST(PhysicsHashTest, TheSameReplayHashesTheSame) {
    const Pinned& level = kPinned[0];
    std::size_t bodies = 0;
    std::string first;
    std::string second;
    const std::uint64_t a = replayAndHash(level, bodies, first);
    const std::uint64_t b = replayAndHash(level, bodies, second);
    EXPECT_EQ(hex(a), hex(b));
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace glintmoor
