/*
 * Exercises the engine's per-kind component lists by comparing them with a full scan that casts
 * every component. One test makes the list for Marked early, then adds, destroys, hides and
 * compacts components, and checks after each step that list and scan agree in content and order.
 * The other adds a component in the middle of a walk. The label carried by Marked and its subclass
 * is what identifies a component in the results, so each one gets a distinct label.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "tests/engine/core/EngineFixture.h"

namespace glintmoor {
namespace {

// A kind the engine lists, a subclass of it, and a component of another kind.
class Marked : public Component {
public:
    explicit Marked(std::string l = "") : label(std::move(l)) {}
    std::string label;
};
class MarkedToo : public Marked {
public:
    using Marked::Marked;
};
class Unmarked : public Component {};

using KindListTest = EngineFixture;

std::vector<std::string> byList(Engine& engine) {
    std::vector<std::string> out;
    engine.forEachComponentOf<Marked>([&out](Marked& m) { out.push_back(m.label); });
    return out;
}

// What a scan of every component finds, the way the lists' users looked before.
std::vector<std::string> byScan(Engine& engine) {
    std::vector<std::string> out;
    engine.forEachComponent([&out](Component& c) {
        if (auto* m = dynamic_cast<Marked*>(&c)) {
            out.push_back(m->label);
        }
    });
    return out;
}

// The cases are a single running history, not independent ones: each acts on what the previous
// left behind, so reordering or removing one changes the later states and the final expected
// labels.
TEST_F(KindListTest, AKindsListHoldsWhatAScanOfEveryComponentFindsInTheSameOrder) {
    GameObject* first = GameObject::create("First");
    first->addComponent<Marked>("before");
    first->addComponent<Unmarked>();
    GameObject* second = GameObject::create("Second");
    second->addComponent<MarkedToo>("subclass before");
    // This first ask has to come before the cases, since it makes the list they then put to the
    // test. Without it, the list would first be built after the additions and the upkeep of an
    // existing list would go untested for that step.
    EXPECT_EQ(byList(engine), (std::vector<std::string>{"before", "subclass before"}))
        << "made at the first ask from what exists";

    struct Case {
        const char* what;
        std::function<void()> act;
        int frames;  // 1 lets the frame's destruction and compaction run
    };
    const Case cases[] = {
        {"components added after the first ask",
         [&] {
             first->addComponent<MarkedToo>("after");
             GameObject::create("Third")->addComponent<Marked>("third");
         },
         0},
        {"one destroyed, still there until the frame ends",
         [&] { Object::destroy(first->getComponent<Marked>()); }, 0},
        {"the frame ends", [] {}, 1},
        {"one destroyed at once", [&] { Object::destroyImmediate(second->getComponent<Marked>()); },
         0},
        {"an inactive object's component is listed too",
         [&] {
             GameObject* hidden = GameObject::create("Hidden");
             hidden->setActive(false);
             hidden->addComponent<Marked>("hidden");
         },
         0},
        {"an object destroyed with its components", [&] { Object::destroy(first); }, 1},
        {"more after compaction", [&] { second->addComponent<Marked>("late"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        frames(c.frames);
        EXPECT_EQ(byList(engine), byScan(engine));
    }
    // Agreement alone would also hold if both walks were wrong in the same way, so the end state
    // is spelled out. "late" comes last although its object, Second, is older than Third and
    // Hidden: the order is that in which components were added, not that of their objects.
    EXPECT_EQ(byList(engine), (std::vector<std::string>{"third", "hidden", "late"}));
}

TEST_F(KindListTest, AComponentAddedDuringTheWalkIsVisitedAsAScanWould) {
    GameObject* g = GameObject::create("G");
    g->addComponent<Marked>("a");
    g->addComponent<Marked>("b");
    std::vector<std::string> seen;
    // The component added while "a" is visited lands behind "b", and the same walk must still
    // reach it, giving a, b, added. The label test keeps the addition to one, as "added" does not
    // add another.
    engine.forEachComponentOf<Marked>([&](Marked& m) {
        seen.push_back(m.label);
        if (m.label == "a") {
            g->addComponent<Marked>("added");
            // Asking for another kind meanwhile makes its list without disturbing this walk.
            engine.forEachComponentOf<Unmarked>([](Unmarked&) {});
        }
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "added"}));
}

}  // namespace
}  // namespace glintmoor
