/*
 * Checks the order of one engine tick and which components take part in it. Systems register hooks
 * at a place that has a phase, an order and a name; the tests add such hooks, or create the real
 * systems, and compare the journal or hookNames() with the expected sequence. systemPlaces() feeds
 * both the running order test and the one that reads the comment above Engine::tick, so code and
 * comment are held to one list. The later tests look at the size of each per-frame list, which
 * depends on the hooks a class overrides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/WebClient.h"
#include "engine/render/MeshSlicer.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/ui/InputRouter.h"
#include "sdk/AdMediationSdk.h"
#include "tests/engine/anim/AnimFixture.h"
#include "tests/engine/core/EngineFixture.h"

namespace glintmoor {
namespace {

using Journal = std::vector<std::string>;
using FrameOrderTest = EngineFixture;
using Place = Engine::HookPlace;

// The places the engine's systems register at, in no particular order.
std::vector<Place> systemPlaces() {
    // Both tests that use this list compare it whole, so a place added here must also appear in
    // the expected journal and in the comment above Engine::tick.
    return {
        MeshSlicer::hookPlace,         AdMediationSdk::deliveryPlace, PhysicsWorld::hookPlace,
        AudioMixer::hookPlace,         InputRouter::hookPlace,        TweenManager::hookPlace,
        WebClient::hookPlace,          AnimatorSystem::hookPlace,     AdMediationSdk::updatePlace,
        ParticleSimulation::hookPlace, KeyValueStore::frameEndPlace};
}

// Per-frame hook overrides of every shape the engine has to tell apart.
struct Inert : Component {};
struct Mover : Component {
    int updates = 0;
    void update() override { ++updates; }
};
// Overrides nothing itself, so its update hook must be found through its base.
struct FastMover : Mover {};
class Settler : public Component {
public:
    int lates = 0;

private:
    // An override counts even where it cannot be named from outside the class.
    void lateUpdate() override { ++lates; }
};

TEST_F(FrameOrderTest, EachPhaseRunsItsSystemsInTheirOrderWhicheverWasAddedFirst) {
    record(GameObject::create("C"), "C")->journalsFixedSteps = true;
    // Lets awake, onEnable and start happen before the hooks are added, so the journal compared
    // below holds a single settled tick.
    engine.tick(0.02f);
    take();
    for (const Place& place : systemPlaces()) {
        // The place is captured by value because the vector that the loop walks is gone by the
        // time the hook runs.
        engine.addHook(place, [this, place](float) { journal.push_back(place.name); });
    }

    engine.tick(0.02f);  // one physics step
    EXPECT_EQ(take(), (Journal{"InputRouter", "WebClient", "C.update", "AdMediation", "Animators",
                               "Tweens", "Audio", "Particles", "MeshSlicer", "C.fixedUpdate",
                               "Physics", "C.lateUpdate", "AdDelivery", "SavedGame"}));
}

TEST_F(FrameOrderTest, HooksSharingAPlaceKeepTheOrderTheyWereAddedIn) {
    auto note = [this](const char* label) {
        return [this, label](float) { journal.push_back(label); };
    };
    // Added first but expected last: its place comes after the tweens', and the order of adding
    // decides only between equal places.
    engine.addHook(ParticleSimulation::hookPlace, note("particles"));
    engine.addHook(TweenManager::hookPlace, note("tweens 1"));
    std::size_t second = engine.addHook(TweenManager::hookPlace, note("tweens 2"));
    engine.addHook(TweenManager::hookPlace, note("tweens 3"));
    engine.tick(kFrame);
    EXPECT_EQ(take(), (Journal{"tweens 1", "tweens 2", "tweens 3", "particles"}));

    engine.removeHook(second);
    engine.tick(kFrame);
    EXPECT_EQ(take(), (Journal{"tweens 1", "tweens 3", "particles"}));
}

TEST_F(FrameOrderTest, AHookRemovedEarlierInItsPhaseIsNotCalled) {
    // As when one system's step destroys another service: the removed hook must not run on.
    std::size_t particles = 0;
    std::size_t tweens = 0;
    // The ids are captured by reference: particles gets its value only after this hook is added,
    // and the hook reads it when the tick runs.
    tweens = engine.addHook(TweenManager::hookPlace, [&](float) {
        journal.push_back("tweens");
        engine.removeHook(particles);
        engine.removeHook(tweens);  // and itself, while running
    });
    particles = engine.addHook(ParticleSimulation::hookPlace,
                               [&](float) { journal.push_back("particles"); });
    engine.tick(kFrame);
    EXPECT_EQ(take(), (Journal{"tweens"}));
    engine.tick(kFrame);
    EXPECT_EQ(take(), Journal{});
}

TEST_F(FrameOrderTest, EngineSystemsTakeTheirPlacesWhenCreatedInReverse) {
    engine.service<MeshSlicer>();
    engine.service<ParticleSimulation>();
    engine.service<AudioMixer>();
    engine.service<TweenManager>();
    engine.service<AnimatorSystem>();
    engine.service<AdMediationSdk>();
    engine.service<PhysicsWorld>();
    engine.service<WebClient>();
    engine.service<InputRouter>();

    // hookNames() gives the registered order without running a frame; the frames at the end then
    // run the real systems together.
    EXPECT_EQ((engine.hookNames(Engine::Hook::Input)), (Journal{"InputRouter", "WebClient"}));
    EXPECT_EQ((engine.hookNames(Engine::Hook::Update)),
              (Journal{"AdMediation", "Animators", "Tweens", "Audio", "Particles", "MeshSlicer"}));
    EXPECT_EQ((engine.hookNames(Engine::Hook::PhysicsStep)), (Journal{"Physics"}));
    EXPECT_EQ((engine.hookNames(Engine::Hook::Render)), (Journal{"AdDelivery"}));
    engine.runFrames(3, kFrame);
}

using FrameOrderAnimTest = AnimFixture;

TEST_F(FrameOrderAnimTest, ATweenShowsOverAnAnimatedPoseWhicheverSystemCameFirst) {
    // The tweens' system exists before the animators' here, the reverse of their frame order.
    engine.service<TweenManager>();
    Animator* animator = cover("Cover");  // poses its panel at y = 10 every frame
    frames(2);
    ASSERT_FLOAT_EQ(panelY(animator), 10.0f);

    Transform* panel = animator->transform().find("Panel");
    // The panel goes from y = 10 to 2, so half way it stands at 10 - 8 * 0.5 = 6. If the animator
    // wrote last, it would read 10 again.
    Tween::moveLocal(*panel, glm::vec3(0.0f, 2.0f, 0.0f), 1.0f).setEase(Ease::Linear);
    frames(32);  // half way
    EXPECT_NEAR(panelY(animator), 6.0f, 0.1f);
}

// The comment above Engine::tick is where people read the frame order: it must name every
// system with the order it registers at, in frame order, and nothing else.
TEST(FrameOrderComment, NamesEverySystemInFrameOrder) {
    std::ifstream file(std::string(GLINTMOOR_TEST_DATA_DIR) + "/../../engine/core/Engine.cpp");
    ASSERT_TRUE(file.is_open());
    std::vector<std::string> comment;
    bool found = false;
    // Gathers comment lines that begin at the first column and starts over at any other line, so
    // on reaching the function just the block directly above it is left. A blank line in between
    // would leave nothing to compare.
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("void Engine::tick(", 0) == 0) {
            found = true;
            break;
        }
        if (line.rfind("//", 0) == 0) {
            comment.push_back(line);
        } else {
            comment.clear();
        }
    }
    ASSERT_TRUE(found);
    std::string text;
    for (const std::string& line : comment) {
        text += line + "\n";
    }
    Journal named;
    // Matches a name and a number in square brackets, such as [Name 20], and captures "Name 20",
    // the same form that is built from the places below.
    const std::regex bracketed(R"(\[(\w+ \d+)\])");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), bracketed);
         it != std::sregex_iterator(); ++it) {
        named.push_back((*it)[1]);
    }
    std::vector<Place> places = systemPlaces();
    // Phase decides first and order only within a phase, which is how a tick runs them.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    Journal expected;
    for (const Place& place : places) {
        expected.push_back(std::string(place.name) + " " + std::to_string(place.order));
    }
    EXPECT_EQ(named, expected) << text;
}

TEST(FrameHooksOf, TellsWhichPerFrameHooksAClassOverrides) {
    constexpr auto update = frameHookBit(FrameHook::Update);
    constexpr auto fixed = frameHookBit(FrameHook::FixedUpdate);
    constexpr auto late = frameHookBit(FrameHook::LateUpdate);
    struct Case {
        const char* type;
        // A mask with one bit for each per-frame hook the class overrides.
        unsigned hooks;
        unsigned expected;
    };
    const Case cases[] = {
        {"none", Component::frameHooksOf<Inert>(), 0u},
        {"update", Component::frameHooksOf<Mover>(), update},
        {"update, from its base", Component::frameHooksOf<FastMover>(), update},
        {"a private lateUpdate", Component::frameHooksOf<Settler>(), late},
        {"all three", Component::frameHooksOf<Recorder>(), unsigned(update | fixed | late)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.hooks, c.expected) << c.type;
    }
}

TEST_F(FrameOrderTest, OnlyComponentsThatOverrideAHookAreInItsList) {
    auto listSizes = [this] {
        return std::vector<std::size_t>{engine.frameListSize(FrameHook::Update),
                                        engine.frameListSize(FrameHook::FixedUpdate),
                                        engine.frameListSize(FrameHook::LateUpdate)};
    };
    GameObject* object = GameObject::create("A");
    object->addComponent<Inert>();
    Mover* mover = object->addComponent<FastMover>();
    Settler* settler = object->addComponent<Settler>();
    // From content: the registry makes the component, knowing its class.
    ComponentRegistry::instance().add<Inert>("FrameOrderInert");
    object->addComponent(ComponentRegistry::instance().find("FrameOrderInert")->create());
    // Inert overrides no hook, so neither of its two components adds to a list; the single entries
    // are FastMover's update and Settler's lateUpdate.
    EXPECT_EQ(listSizes(), (std::vector<std::size_t>{1, 0, 1}));

    // Made where the class is not known: called for everything, as before.
    auto unknown = std::make_unique<Mover>();
    Mover* unknownMover = unknown.get();
    object->addComponent(std::move(unknown));
    // The Mover overrides update alone, yet each list grows by one, from 1, 0, 1 to 2, 1, 2.
    EXPECT_EQ(listSizes(), (std::vector<std::size_t>{2, 1, 2}));

    frames(3);
    EXPECT_EQ(mover->updates, 3);
    EXPECT_EQ(settler->lates, 3);
    EXPECT_EQ(unknownMover->updates, 3);
}

// Destroys its victim at once from its update, in the middle of the pass.
struct Killer : Component {
    GameObject* victim = nullptr;
    int updates = 0;
    void update() override {
        ++updates;
        if (victim != nullptr) {
            // The exchange clears victim before the teardown, so the next update finds null and
            // does not destroy the object twice.
            Object::destroyImmediate(std::exchange(victim, nullptr));
        }
    }
};

TEST_F(FrameOrderTest, ListsForgetDestroyedComponentsAcrossCompactions) {
    GameObject* a = GameObject::create("A");
    a->addComponent<Mover>();
    Killer* killer = GameObject::create("B")->addComponent<Killer>();
    GameObject* c = GameObject::create("C");
    // A Ref can be asked after the teardown whether its component still exists; a raw pointer
    // would dangle.
    Ref<Mover> victim(c->addComponent<Mover>());
    frames(1);

    Object::destroy(a);
    frames(1);  // A is swept at the end of the frame, and the rest move up the list
    EXPECT_EQ(engine.frameListSize(FrameHook::Update), 2u);
    EXPECT_EQ(victim->updates, 2);

    // Torn down in the middle of a pass from the place the compaction moved it to: the pass
    // must skip it, and the list must not keep it.
    killer->victim = c;
    frames(1);
    EXPECT_FALSE(victim);
    EXPECT_EQ(engine.frameListSize(FrameHook::Update), 1u);
    frames(1);
    // One update for each of the four frames, including those in which the list shrank around it.
    EXPECT_EQ(killer->updates, 4);
}

}  // namespace
}  // namespace glintmoor
