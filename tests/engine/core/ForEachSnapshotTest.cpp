/*
 * Checks how forEachSnapshot walks a list that changes under it. A table of cases has the second
 * of three receivers destroy or add something in the middle of a walk, then compares the receivers
 * called with those a fresh walk finds in the same frame. A second test covers the element types a
 * walk accepts and the entries it skips.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ForEachSnapshot.h"
#include "engine/core/Object.h"
#include "tests/engine/core/EngineFixture.h"

namespace glintmoor {
namespace {

// A receiver that notes its label when called and runs a test's action.
class Listener : public Component {
public:
    std::string label;
    // May be empty; the walk tests it before calling, as calling an empty std::function throws.
    std::function<void(Listener&)> action;
};

using ForEachSnapshotTest = EngineFixture;

// Receivers added during a walk wait for the next one, while those destroyed before their turn are
// skipped, even when the destruction is only pending.
TEST_F(ForEachSnapshotTest, CallsTheReceiversAsTheyStoodAndSkipsTheDestroyed) {
    struct Case {
        const char* what;
        // Runs when receiver "b" (second of three) is called; `all` holds a, b, c.
        std::function<void(GameObject&, std::vector<Listener*>& all)> duringB;
        // Labels expected from the walk during which b acts.
        std::vector<std::string> called;
        // What a walk right after sees, before the frame's destruction.
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"nothing happens",
         [](GameObject&, std::vector<Listener*>&) {},
         {"a", "b", "c"},
         {"a", "b", "c"}},
        {"b destroys itself",
         [](GameObject&, std::vector<Listener*>& all) { Object::destroy(all[1]); },
         {"a", "b", "c"},
         {"a", "c"}},
        {"b destroys a later one",
         [](GameObject&, std::vector<Listener*>& all) { Object::destroy(all[2]); },
         {"a", "b"},
         {"a", "b"}},
        {"b destroys a later one at once",
         [](GameObject&, std::vector<Listener*>& all) { Object::destroyImmediate(all[2]); },
         {"a", "b"},
         {"a", "b"}},
        {"b destroys an earlier one at once",
         [](GameObject&, std::vector<Listener*>& all) { Object::destroyImmediate(all[0]); },
         {"a", "b", "c"},
         {"b", "c"}},
        {"b adds a receiver",
         [](GameObject& g, std::vector<Listener*>&) { g.addComponent<Listener>()->label = "new"; },
         {"a", "b", "c"},
         {"a", "b", "c", "new"}},
        {"b destroys its object",
         [](GameObject& g, std::vector<Listener*>&) { Object::destroy(&g); },
         {"a", "b"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* g = GameObject::create("Receivers");
        std::vector<Listener*> all;
        for (const char* label : {"a", "b", "c"}) {
            Listener* l = g->addComponent<Listener>();
            l->label = label;
            all.push_back(l);
        }
        std::vector<std::string> called;
        // After an immediate destruction, `all` holds a dangling pointer, so nothing may read that
        // entry again.
        all[1]->action = [&](Listener&) { c.duringB(*g, all); };
        forEachSnapshot(g->components(), [&](Component& receiver) {
            // The cast holds only while the object carries nothing but Listeners.
            auto& l = static_cast<Listener&>(receiver);
            // Noted before the action runs, so b is in the list even when it destroys itself.
            called.push_back(l.label);
            if (l.action) {
                l.action(l);
            }
        });
        EXPECT_EQ(called, c.called);
        called.clear();
        // No frame has run since the first walk, so components passed to Object::destroy still
        // await their sweep and must be skipped by their mark alone.
        forEachSnapshot(g->components(),
                        [&](Component& r) { called.push_back(static_cast<Listener&>(r).label); });
        EXPECT_EQ(called, c.after);
        // In the last case the object is already marked for destruction, but the pointer stays
        // valid until the frame below sweeps it.
        Object::destroy(g);
        frames(1);
    }
}

TEST_F(ForEachSnapshotTest, TakesPointersAndRefsAndSkipsNullEntries) {
    GameObject* a = GameObject::create("A");
    GameObject* b = GameObject::create("B");
    std::vector<std::string> called;
    auto note = [&](GameObject& g) { called.push_back(g.name()); };

    std::vector<GameObject*> raw{a, nullptr, b};
    forEachSnapshot(raw, note);
    EXPECT_EQ(called, (std::vector<std::string>{"A", "B"}));

    called.clear();
    std::vector<Ref<GameObject>> refs{a, b};
    // The Ref to A now reads as null and is skipped. The raw list still holds the old address, so
    // it must not be walked after this.
    Object::destroyImmediate(a);
    forEachSnapshot(refs, note);
    EXPECT_EQ(called, (std::vector<std::string>{"B"}));
}

}  // namespace
}  // namespace glintmoor
