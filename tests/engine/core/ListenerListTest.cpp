#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ListenerList.h"

namespace glintmoor {
namespace {

using Calls = std::vector<std::string>;

// Listeners that change the list while it is being walked: what every list of the engine and
// the game faces when a listener's owner goes mid-notification. b belongs to a scene object.
TEST(ListenerListTest, AWalkCallsTheListenersItBeganWithThatAreStillThere) {
    struct Case {
        const char* what;
        int change;  // what the first listener does: 0 nothing, 1 remove itself,
                     // 2 remove the next, 3 add one, 4 destroy b's owner, 5 remove b's owner's
        Calls first;
        Calls second;
        std::size_t left;  // listeners after both walks
    };
    const std::vector<Case> cases = {
        {"nothing", 0, {"a:1", "b:1"}, {"a:2", "b:2"}, 3},
        {"a removes itself", 1, {"a:1", "b:1"}, {"b:2"}, 2},
        {"a removes b before its turn", 2, {"a:1"}, {"a:2"}, 2},
        {"a adds c", 3, {"a:1", "b:1"}, {"a:2", "b:2", "c:2"}, 4},
        {"b's owner dies before b's turn, never removing it", 4, {"a:1"}, {"a:2"}, 1},
        {"a removes every listener of b's owner", 5, {"a:1"}, {"a:2"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        GameObject* owner = GameObject::create("owner");
        ListenerList<int> list;
        Calls calls;
        std::size_t a = 0;
        std::size_t b = 0;
        bool changed = false;
        a = list.add([&](int n) {
            calls.push_back("a:" + std::to_string(n));
            if (changed) {
                return;
            }
            changed = true;
            if (c.change == 1) {
                list.remove(a);
            } else if (c.change == 2) {
                list.remove(b);
            } else if (c.change == 3) {
                list.add([&](int m) { calls.push_back("c:" + std::to_string(m)); });
            } else if (c.change == 4) {
                Object::destroyImmediate(owner);
            } else if (c.change == 5) {
                list.removeOwner(owner);
            }
        });
        b = list.add(owner, [&](int n) { calls.push_back("b:" + std::to_string(n)); });
        // A second listener of the same owner goes with it.
        list.add(owner, [](int) {});
        list.notify(1);
        EXPECT_EQ(calls, c.first);
        calls.clear();
        list.notify(2);
        EXPECT_EQ(calls, c.second);
        EXPECT_EQ(list.size(), c.left);
    }
}

TEST(ListenerListTest, RemovingAnUnknownOrSpentIdChangesNothing) {
    ListenerList<> list;
    int heard = 0;
    std::size_t id = list.add([&] { ++heard; });
    list.remove(id + 1);
    list.notify();
    list.remove(id);
    list.remove(id);
    list.notify();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(list.size(), 0u);
}

}  // namespace
}  // namespace glintmoor
