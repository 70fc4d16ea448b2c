/*
 * Loads small scenes through the scene manager and checks what is destroyed, what survives and in
 * which order hooks run. Loading has two steps: the preparer turns a name into a builder function,
 * and only if it succeeds is the old scene torn down and the builder run. loadSceneNow does this
 * inside the call, while loadScene records a request that is carried out at the end of a frame.
 * Recorders on the scene roots write to the fixture's journal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/EngineFixture.h"

namespace glintmoor {
namespace {

using Journal = std::vector<std::string>;

// Scenes built from a table: each known name makes one root object of that name, with a child
// and a recorder on the root; other names fail to prepare.
class SceneManagerTest : public EngineFixture {
protected:
    // An empty function from the preparer means failure; a returned builder creates the objects
    // later, after the old scene has gone.
    SceneManagerTest() {
        engine.scenes().setPreparer([this](const std::string& name) -> std::function<void()> {
            ++prepared;
            if (name != "Menu" && name != "Level") {
                return {};
            }
            // Copies the name, because the builder runs after the preparer has returned and its
            // reference parameter may no longer be valid.
            return [this, name] {
                GameObject* root = GameObject::create(name + "Root");
                GameObject::create(name + "Child", &root->transform());
                record(root, name);
            };
        });
    }

    // Lists the active scene only, so objects moved to the persistent scene do not appear.
    std::vector<std::string> rootNames() {
        std::vector<std::string> names;
        for (GameObject* g : engine.scenes().activeScene().rootObjects()) {
            names.push_back(g->name());
        }
        return names;
    }

    // Counts every preparer call, including those for names that fail.
    int prepared = 0;
};

TEST_F(SceneManagerTest, LoadReplacesEverythingButTheSurvivors) {
    ASSERT_TRUE(engine.scenes().loadSceneNow("Menu"));
    EXPECT_EQ(engine.scenes().activeScene().name(), "Menu");
    GameObject* survivor = GameObject::create("Survivor");
    GameObject* survivorChild = GameObject::create("SurvivorChild", &survivor->transform());
    record(survivorChild, "S");
    // Called on the child, yet the whole tree is kept: its root moves to the persistent scene
    // along with it.
    engine.scenes().dontDestroyOnLoad(*survivorChild);
    Ref<GameObject> menuRoot(GameObject::find("MenuRoot"));
    Ref<GameObject> menuChild(GameObject::find("MenuChild"));
    // Lets the survivor and the menu start now, so that S.start does not show up in the journal
    // after the load.
    frames(1);
    take();

    ASSERT_TRUE(engine.scenes().loadSceneNow("Level"));
    // A Ref compares equal to null once its object is destroyed, which makes this check valid
    // where a raw pointer would dangle.
    EXPECT_EQ(menuRoot, nullptr);
    EXPECT_EQ(menuChild, nullptr);
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"LevelRoot"}));
    EXPECT_EQ(GameObject::find("Survivor/SurvivorChild"), survivorChild);
    EXPECT_EQ(survivor->scene(), &engine.scenes().persistentScene());
    EXPECT_EQ(survivorChild->scene(), &engine.scenes().persistentScene());
    EXPECT_EQ(take(),
              (Journal{"Menu.onDisable", "Menu.onDestroy", "Level.awake", "Level.onEnable"}));

    // Loading wakes and enables the new objects, but their start waits for this frame. The
    // survivor, already started, goes straight to update.
    frames(1);
    EXPECT_EQ(take(), (Journal{"Level.start", "S.update", "Level.update", "S.lateUpdate",
                               "Level.lateUpdate"}));
    // The two survivors plus LevelRoot and LevelChild.
    EXPECT_EQ(engine.objectCount(), 4u);
}

TEST_F(SceneManagerTest, SceneLoadedListenerRunsOnceTheNewObjectsAreAwake) {
    std::vector<std::string> heard;
    // Reports "ready" only if the new root can be found and has been awakened exactly once by the
    // time the listener is called.
    std::size_t id = engine.scenes().addSceneLoadedListener([&](const std::string& name) {
        GameObject* root = GameObject::find(name + "Root");
        Recorder* r = root != nullptr ? root->getComponent<Recorder>() : nullptr;
        heard.push_back(name + (r != nullptr && r->count("awake") == 1 ? " ready" : " missing"));
    });
    engine.scenes().loadSceneNow("Menu");
    // A failed load must not notify listeners, so this name is absent from the list below.
    engine.scenes().loadSceneNow("Nowhere");
    engine.scenes().loadSceneNow("Level");
    EXPECT_EQ(heard, (std::vector<std::string>{"Menu ready", "Level ready"}));

    engine.scenes().removeSceneLoadedListener(id);
    engine.scenes().loadSceneNow("Menu");
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(SceneManagerTest, FailedLoadLeavesTheRunningSceneIntact) {
    engine.scenes().loadSceneNow("Menu");
    Ref<GameObject> root(GameObject::find("MenuRoot"));
    take();

    EXPECT_FALSE(engine.scenes().loadSceneNow("Nowhere"));
    // The deferred form has no result to check here, so frames are run to let the request fail.
    engine.scenes().loadScene("Nowhere");
    frames(2);
    EXPECT_NE(root, nullptr);
    EXPECT_EQ(engine.scenes().activeScene().name(), "Menu");
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"MenuRoot"}));
    Journal j = take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "Menu.onDestroy"), 0);
}

TEST_F(SceneManagerTest, LoadWithoutAPreparerFails) {
    // With no preparer installed even a known name fails, and existing objects stay.
    engine.scenes().setPreparer(nullptr);
    GameObject* object = GameObject::create("Kept");
    EXPECT_FALSE(engine.scenes().loadSceneNow("Menu"));
    EXPECT_EQ(GameObject::find("Kept"), object);
}

TEST_F(SceneManagerTest, LoadRequestedDuringAFrameHappensAtItsEnd) {
    engine.scenes().loadSceneNow("Menu");
    Recorder* menu = GameObject::find("MenuRoot")->getComponent<Recorder>();
    frames(1);
    take();
    menu->on("update", [&](Recorder&) {
        engine.scenes().loadScene("Menu");
        engine.scenes().loadScene("Level");
        // Records the active scene right after both requests; "Menu" shows that neither has been
        // carried out yet.
        journal.push_back(engine.scenes().activeScene().name());
    });
    frames(1);
    EXPECT_EQ(take(), (Journal{"Menu.update", "Menu", "Menu.lateUpdate", "Menu.onDisable",
                               "Menu.onDestroy", "Level.awake", "Level.onEnable"}))
        << "the frame finishes, then the last request of the frame wins";
    EXPECT_EQ(engine.scenes().activeScene().name(), "Level");
    EXPECT_FALSE(engine.scenes().hasPendingLoad());
    // One call for the first Menu load and one for Level: the overwritten Menu request was never
    // prepared.
    EXPECT_EQ(prepared, 2);
}

TEST_F(SceneManagerTest, TimersOfTheOldSceneDieWithIt) {
    engine.scenes().loadSceneNow("Menu");
    Recorder* menu = GameObject::find("MenuRoot")->getComponent<Recorder>();
    bool ran = false;
    Timer timer = menu->attachTimer(0.25f, [&] { ran = true; });
    engine.scenes().loadSceneNow("Level");
    // Twice the 16 frames the timer needed, so it would have fired had it outlived its owner.
    frames(32);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(timer.isDone());
}

}  // namespace
}  // namespace glintmoor
