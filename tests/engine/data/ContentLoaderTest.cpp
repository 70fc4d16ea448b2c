/*
 * Loads scenes and templates from JSON text and checks the live objects that come out: their keys,
 * hierarchy, references, hook order and caching. Most tests share one crate template and differ in
 * how it is placed, either by a "template" entry in a scene or another template, or by
 * Resources::instantiate. References are written as paths, and much of the checking is about which
 * root a path starts from: the scene, the template instance, or a template nested in another. Hook
 * order is read from Prober's journal, which is cleared between stages so that a comparison sees
 * just the new lines.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/Resources.h"
#include "tests/engine/data/ContentFixture.h"

namespace glintmoor {
namespace {

using ContentLoaderTest = ContentFixture;
using Journal = std::vector<std::string>;

// Compares component by component with a tolerance of 1e-4, for vectors that went through a
// rotation or a parent's transform. Values copied straight from the JSON are compared exactly
// instead.
bool nearContent(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-4f)));
}

// Keeps the order of the scene's roots, so comparing the result also checks that objects come out
// in the order the file lists them.
std::vector<std::string> rootNames(Engine& engine) {
    std::vector<std::string> names;
    for (GameObject* g : engine.scenes().activeScene().rootObjects()) {
        names.push_back(g->name());
    }
    return names;
}

// A crate with a lid. Its Prober comes first, so its creation hook can only see the Marker
// after it and the lid if the whole crate is built before any hook runs.
constexpr const char* kCrateTemplate = R"({
    "name": "Crate", "tag": "Door", "layer": "SOLID", "position": [1, 0, 0],
    "components": [
        {"type": "Prober", "watched": "Lid"},
        {"type": "AllFields", "count": 1, "target": "Lid", "targets": [".", "", "Lid/Hinge"]},
        {"type": "Marker", "value": 3}
    ],
    "children": [{"name": "Lid", "position": [0, 1, 0], "children": [{"name": "Hinge"}]}]
})";

TEST_F(ContentLoaderTest, BuildsObjectsWithTheirKeysAndHierarchy) {
    ASSERT_TRUE(load("Keys", R"({"objects": [
        {"name": "Door", "tag": "Door", "layer": "SOLID", "active": true,
         "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": 2,
         "children": [{"name": "Knob", "scale": [1, 2, 3], "layer": "Ignore Raycast"}]},
        {"components": [{"type": "Marker"}]}
    ]})"));
    EXPECT_EQ(engine.scenes().activeScene().name(), "Keys");
    EXPECT_EQ(rootNames(engine), (std::vector<std::string>{"Door", "GameObject"}));
    GameObject* door = GameObject::find("Door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->tag(), "Door");
    EXPECT_EQ(door->layer(), 12);
    EXPECT_EQ(door->transform().localPosition(), glm::vec3(1, 2, 3));
    // A single number for "scale" applies to the three axes, so 2 becomes (2, 2, 2).
    EXPECT_EQ(door->transform().localScale(), glm::vec3(2));
    // Turning 90 degrees about z carries up, (0, 1, 0), to (-1, 0, 0), which fixes both the unit
    // and the direction of "rotation".
    EXPECT_TRUE(nearContent(door->transform().up(), glm::vec3(-1, 0, 0)));
    GameObject* knob = GameObject::find("Door/Knob");
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->transform().localScale(), glm::vec3(1, 2, 3));
    // "Ignore Raycast" is not in the fixture's project.json, yet it resolves to layer 2, so the
    // project's layers add to the built-in ones. The knob also takes nothing from its parent: its
    // tag is "Untagged" although the door's is "Door".
    EXPECT_EQ(knob->layer(), 2);
    EXPECT_EQ(knob->tag(), "Untagged");
    // An object without a "name" is called "GameObject" and gets layer 0 and a zero position.
    GameObject* unnamed = GameObject::find("GameObject");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->layer(), 0);
    EXPECT_EQ(unnamed->transform().localPosition(), glm::vec3(0));
}

// Early is listed before Late, so its paths can resolve only after the later objects exist.
// Resolving each reference while its object is being built would leave these empty.
TEST_F(ContentLoaderTest, ReferencesResolveByPathIncludingForwardOnes) {
    ASSERT_TRUE(load("Refs", R"({"objects": [
        {"name": "Early", "components": [
            {"type": "AllFields", "target": "Late/Inner", "marker": "/Late", "targets": [null, "Early"]}]},
        {"name": "Late", "components": [{"type": "Marker", "value": 4}],
         "children": [{"name": "Inner"}]}
    ]})"));
    AllFields* f = at<AllFields>("Early");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->target, GameObject::find("Late/Inner"));
    // The path names an object, but the field wants a Marker, so the loader has to fetch that
    // component from the object. The leading slash in "/Late" still leads to the scene root.
    ASSERT_TRUE(f->marker);
    EXPECT_EQ(f->marker->value, 4);
    // A null entry keeps its place in the list as an empty reference, so later entries do not
    // shift.
    ASSERT_EQ(f->targets.size(), 2u);
    EXPECT_FALSE(f->targets[0]);
    EXPECT_EQ(f->targets[1], GameObject::find("Early"));
}

// The two crates hold children with the same names. "Lid" must therefore be looked up from the
// instance's own root; a search from the scene would find neither, as Lid is not a root there.
TEST_F(ContentLoaderTest, EachInstanceOfATemplateReferencesItsOwnChildren) {
    content.write("Props/Crate.json", kCrateTemplate);
    ASSERT_TRUE(load("Two", R"({"objects": [
        {"template": "Props/Crate", "name": "Left"},
        {"template": "Props/Crate", "name": "Right", "position": [-1, 0, 0]}
    ]})"));
    for (const std::string name : {"Left", "Right"}) {
        SCOPED_TRACE(name);
        AllFields* f = at<AllFields>(name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->target, GameObject::find(name + "/Lid"));
        ASSERT_EQ(f->targets.size(), 3u);
        // Both "." and "" name the root of the instance itself.
        EXPECT_EQ(f->targets[0], GameObject::find(name));
        EXPECT_EQ(f->targets[1], GameObject::find(name));
        EXPECT_EQ(f->targets[2], GameObject::find(name + "/Lid/Hinge"));
    }
    // Right's placement gives a position and replaces the template's. Left gives none and keeps
    // the template's [1, 0, 0], just as it keeps layer 12.
    EXPECT_EQ(GameObject::find("Right")->transform().localPosition(), glm::vec3(-1, 0, 0));
    EXPECT_EQ(GameObject::find("Left")->transform().localPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(GameObject::find("Left")->layer(), 12);
}

// Two sets of names are in play. Keys under "overrides" use the template's names, so "Lid/Hinge"
// still matches although the entry before it renames Lid to Top. References written in the
// placement use the finished names seen from the scene, as in "Box/Top".
TEST_F(ContentLoaderTest, PlacementsOverrideTheRootAndChildrenAndAddToThem) {
    content.write("Props/Crate.json", kCrateTemplate);
    ASSERT_TRUE(load("Placed", R"({"objects": [
        {"name": "Shelf"},
        {"template": "Props/Crate", "name": "Box", "tag": "Man", "active": false,
         "position": [5, 6, 7], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "set": {"AllFields": {"count": 9, "label": "set"}, "Marker": {"value": 8}},
         "overrides": {
            "Lid": {"name": "Top", "position": [0, 3, 0], "active": false},
            "Lid/Hinge": {"layer": "BODY"}
         },
         "components": [{"type": "AllFields", "target": "Shelf", "count": 2}],
         "children": [{"name": "Label", "components": [{"type": "AllFields", "target": "Box/Top"}]}]
        }
    ]})"));
    // Box is inactive, so it is taken by its index among the roots: 1, because Shelf comes first.
    GameObject* box = engine.scenes().activeScene().rootObjects().at(1);
    ASSERT_EQ(box->name(), "Box");
    EXPECT_EQ(box->tag(), "Man");
    // The placement changes the tag but says nothing of the layer, so the template's "SOLID"
    // remains.
    EXPECT_EQ(box->layer(), 12);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(box->transform().localPosition(), glm::vec3(5, 6, 7));
    EXPECT_EQ(box->transform().localScale(), glm::vec3(2));
    // Turning 90 degrees about y carries right, (1, 0, 0), to (0, 0, -1).
    EXPECT_TRUE(nearContent(box->transform().right(), glm::vec3(0, 0, -1)));

    // "components" adds to the template's list and does not replace it. The template's AllFields
    // comes first, with its count changed from 1 to 9 by "set"; the placement's own comes second
    // and keeps its 2.
    std::vector<AllFields*> fields = box->getComponents<AllFields>();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0]->count, 9);
    EXPECT_EQ(fields[0]->label, "set");
    Transform* top = box->transform().find("Top");
    ASSERT_NE(top, nullptr);
    // The template's own reference still finds the renamed lid.
    EXPECT_EQ(fields[0]->target, &top->gameObject());
    EXPECT_EQ(fields[1]->count, 2);
    EXPECT_EQ(fields[1]->target, GameObject::find("Shelf"));
    EXPECT_EQ(box->getComponent<Marker>()->value, 8);

    EXPECT_EQ(box->transform().find("Lid"), nullptr);
    EXPECT_EQ(top->localPosition(), glm::vec3(0, 3, 0));
    EXPECT_FALSE(top->gameObject().activeSelf());
    Transform* hinge = box->transform().find("Top/Hinge");
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->gameObject().layer(), 10);

    Transform* label = box->transform().find("Label");
    ASSERT_NE(label, nullptr);
    // Top and the added Label make two. The placement's "children" joined the template's, and
    // Hinge is not counted because it sits below Top.
    ASSERT_EQ(box->transform().childCount(), 2u);
    EXPECT_EQ(label->gameObject().getComponent<AllFields>()->target, &top->gameObject());
}

// The cart's own reference crosses into the crate by the name it was placed under, "Load/Lid",
// while the crate's "Lid" still starts at the crate. Mixing the two roots would leave one of them
// unresolved.
TEST_F(ContentLoaderTest, TemplatesPlacedInsideTemplatesKeepTheirOwnNames) {
    content.write("Props/Crate.json", kCrateTemplate);
    content.write("Props/Cart.json", R"({"name": "Cart", "components": [
        {"type": "AllFields", "target": "Load/Lid", "marker": "Load"}],
        "children": [{"template": "Props/Crate", "name": "Load",
                      "set": {"Marker": {"value": 21}}}]})");
    GameObject* cart = Resources::instantiate("Props/Cart");
    ASSERT_NE(cart, nullptr);
    AllFields* outer = cart->getComponent<AllFields>();
    Transform* load = cart->transform().find("Load");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(outer->target, &load->find("Lid")->gameObject());
    ASSERT_TRUE(outer->marker);
    // "set" also works on a placement inside a template: 21 replaces the crate's own 3.
    EXPECT_EQ(outer->marker->value, 21);
    AllFields* inner = load->gameObject().getComponent<AllFields>();
    EXPECT_EQ(inner->target, &load->find("Lid")->gameObject());
    EXPECT_EQ(inner->targets[0], &load->gameObject());
}

TEST_F(ContentLoaderTest, InstantiateKeepsTheLocalPoseOrPlacesAtAWorldPose) {
    content.write("Props/Crate.json", kCrateTemplate);
    GameObject* parent = GameObject::create("Parent");
    parent->transform().setLocalPosition(glm::vec3(10, 0, 0));
    parent->transform().setLocalScale(glm::vec3(2));

    GameObject* local = Resources::instantiate("Props/Crate", &parent->transform());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->transform().parent(), &parent->transform());
    EXPECT_EQ(local->transform().localPosition(), glm::vec3(1, 0, 0));
    // The parent sits at x = 10 with scale 2, so the template's local x of 1 lands at 10 + 2 * 1 =
    // 12.
    EXPECT_TRUE(nearContent(local->transform().position(), glm::vec3(12, 0, 0)));

    glm::quat turn = Transform::fromEulerDegrees(glm::vec3(0, 0, 90));
    GameObject* placed =
        Resources::instantiate("Props/Crate", glm::vec3(4, 5, 6), turn, &parent->transform());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().parent(), &parent->transform());
    // With an explicit pose the numbers are world coordinates. The parent's offset and scale do
    // not move the crate, and the template's own position is dropped.
    EXPECT_TRUE(nearContent(placed->transform().position(), glm::vec3(4, 5, 6)));
    EXPECT_TRUE(nearContent(placed->transform().up(), glm::vec3(-1, 0, 0)));
    // The lid is one unit up in the crate. The 90 degree turn makes that (-1, 0, 0), and the
    // parent's scale of 2, which still applies, makes it (-2, 0, 0).
    EXPECT_TRUE(nearContent(placed->transform().find("Lid")->position(),
                            glm::vec3(4, 5, 6) + glm::vec3(-2, 0, 0)));

    GameObject* free =
        Resources::instantiate("Props/Crate", glm::vec3(0, 7, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->transform().parent(), nullptr);
    EXPECT_EQ(free->transform().position(), glm::vec3(0, 7, 0));
    // Each instance references its own lid.
    EXPECT_EQ(free->getComponent<AllFields>()->target,
              &free->transform().find("Lid")->gameObject());
    EXPECT_EQ(local->getComponent<AllFields>()->target,
              &local->transform().find("Lid")->gameObject());
}

TEST_F(ContentLoaderTest, CreationHooksRunOnceTheWholeObjectIsBuilt) {
    content.write("Props/Crate.json", kCrateTemplate);
    GameObject* crate = Resources::instantiate("Props/Crate");
    ASSERT_NE(crate, nullptr);
    // awake ran before instantiate returned, with the sibling's field and the reference in place.
    EXPECT_EQ(Prober::sharedJournal(),
              (Journal{"Crate.awake sibling=3 watched=Lid", "Crate.onEnable"}));
    Prober::sharedJournal().clear();

    ASSERT_TRUE(load("Hooks", R"({"objects": [
        {"name": "First", "components": [{"type": "Prober", "watched": "Second"},
                                         {"type": "Marker", "value": 1}]},
        {"name": "Second", "components": [{"type": "Marker", "value": 2}]},
        {"template": "Props/Crate", "name": "Third", "set": {"Prober": {"watched": null}}}
    ]})"));
    // Each object's awake is followed by its own onEnable before the next object wakes, yet First
    // already sees Second, so the whole scene is built before the first hook. Second has no Prober
    // and writes nothing, and the null in "set" cleared the template's reference on Third.
    EXPECT_EQ(Prober::sharedJournal(),
              (Journal{"First.awake sibling=1 watched=Second", "First.onEnable",
                       "Third.awake sibling=3 watched=none", "Third.onEnable"}));
    Prober::sharedJournal().clear();
    // start waits for the first frame, not for the load. The crate made earlier adds no line,
    // since loading replaced the scene it was in.
    engine.runFrames(1);
    EXPECT_EQ(Prober::sharedJournal(), (Journal{"First.start", "Third.start"}));
}

TEST_F(ContentLoaderTest, InactiveObjectsAndDisabledComponentsWaitUntilSwitchedOn) {
    ASSERT_TRUE(load("Sleepers", R"({"objects": [
        {"name": "Off", "active": false, "components": [{"type": "Prober", "watched": "On"}],
         "children": [{"name": "Kid", "components": [{"type": "Prober"}]}]},
        {"name": "On", "components": [{"type": "Prober", "enabled": false}, {"type": "Marker"}]}
    ]})"));
    // A disabled component wakes, but is neither enabled nor started.
    EXPECT_EQ(Prober::sharedJournal(), (Journal{"On.awake sibling=0 watched=none"}));
    Prober::sharedJournal().clear();
    // Running frames must not wake the inactive objects or start the disabled component.
    engine.runFrames(2);
    EXPECT_EQ(Prober::sharedJournal(), Journal{});

    GameObject* off = engine.scenes().activeScene().rootObjects().at(0);
    ASSERT_EQ(off->name(), "Off");
    EXPECT_FALSE(off->activeSelf());
    off->setActive(true);
    // setActive runs the hooks before it returns, the parent's before the child's. The reference
    // to On was kept while Off slept.
    EXPECT_EQ(Prober::sharedJournal(),
              (Journal{"Off.awake sibling=none watched=On", "Off.onEnable",
                       "Kid.awake sibling=none watched=none", "Kid.onEnable"}));
    Prober::sharedJournal().clear();

    Prober* sleeper = at<Prober>("On");
    ASSERT_NE(sleeper, nullptr);
    EXPECT_FALSE(sleeper->enabled());
    sleeper->setEnabled(true);
    engine.runFrames(1);
    // On was already awake, so enabling it gives onEnable alone, and at once. The starts follow in
    // the next frame, in the order the components were enabled: Off and Kid before On.
    EXPECT_EQ(Prober::sharedJournal(),
              (Journal{"On.onEnable", "Off.start", "Kid.start", "On.start"}));
}

TEST_F(ContentLoaderTest, TemplatesAreReadOnceUntilTheCacheIsCleared) {
    content.write("Props/Crate.json", kCrateTemplate);
    ASSERT_NE(Resources::instantiate("Props/Crate"), nullptr);
    // The rewrite goes unnoticed until the cache is cleared. Templates differ here from scenes,
    // whose files are checked for changes on each load.
    content.write("Props/Crate.json", R"({"name": "Changed"})");
    EXPECT_EQ(Resources::instantiate("Props/Crate")->name(), "Crate");
    ContentLoader::clearCache();
    EXPECT_EQ(Resources::instantiate("Props/Crate")->name(), "Changed");
}

// A scene loaded again is built from the plan of its first load, and its file is read again
// only once it has changed: a retry costs no parsing, an edited scene is never stale.
TEST_F(ContentLoaderTest, AScenePlanIsKeptUntilItsFileChanges) {
    ASSERT_TRUE(load("Again", R"({"objects": [{"name": "First"}]})"));
    ASSERT_TRUE(engine.scenes().loadSceneNow("Again"));
    // A second load replaces the scene's objects; adding to them would give "First" twice.
    EXPECT_EQ(rootNames(engine), (std::vector<std::string>{"First"}));
    // The file is rewritten right after it was loaded, so noticing the change cannot depend on
    // much time passing between the two.
    content.write("scenes/Again.json", R"({"objects": [{"name": "Second"}, {"name": "Third"}]})");
    ASSERT_TRUE(engine.scenes().loadSceneNow("Again"));
    EXPECT_EQ(rootNames(engine), (std::vector<std::string>{"Second", "Third"}));
    // The array and the outer object are left unclosed. The load must report failure and not fall
    // back on the plan kept from the last good text.
    content.write("scenes/Again.json", R"({"objects": [{"name": "Broken"})");
    EXPECT_FALSE(engine.scenes().loadSceneNow("Again")) << "a broken rewrite is read, not masked";
}

}  // namespace
}  // namespace glintmoor
