/*
 * Checks that a TransformWatch is marked by writes to the watched transform or to one above it,
 * and stays unmarked by writes below it, beside it or in another tree. Both tests build the same
 * small hierarchy, attach a watch in the middle, clear it, write to some transform and read
 * changed(). Attaching sets the mark by itself, so clear() has to come between watch() and the
 * write under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformWatch.h"
#include "tests/engine/core/EngineFixture.h"

namespace glintmoor {
namespace {

using TransformWatchTest = EngineFixture;

// Root > Parent > Watched > Child, Parent > Sibling, and an Elsewhere root.
struct Tree {
    // Members are initialised in declaration order and the later create() calls take transforms
    // made above them, so a parent must stay declared before its children.
    GameObject* root = GameObject::create("Root");
    GameObject* parent = GameObject::create("Parent", &root->transform());
    GameObject* watched = GameObject::create("Watched", &parent->transform());
    GameObject* child = GameObject::create("Child", &watched->transform());
    GameObject* sibling = GameObject::create("Sibling", &parent->transform());
    GameObject* elsewhere = GameObject::create("Elsewhere");
};

TEST_F(TransformWatchTest, WritesOnTheChainMarkItAndOthersDoNot) {
    struct Case {
        const char* what;
        std::function<void(Tree&)> write;
        bool marks;
    };
    const Case cases[] = {
        {"own local position",
         [](Tree& t) {
             t.watched->transform().setLocalPosition({1, 0, 0});
         },
         true},
        {"own world rotation",
         [](Tree& t) { t.watched->transform().setRotation(glm::quat(1, 0, 0, 0)); }, true},
        {"own scale",
         [](Tree& t) {
             t.watched->transform().setLocalScale({2, 2, 2});
         },
         true},
        {"own euler angles",
         [](Tree& t) {
             t.watched->transform().setLocalEulerAngles({0, 0, 5});
         },
         true},
        {"own rotate",
         [](Tree& t) {
             t.watched->transform().rotate({0, 0, 5});
         },
         true},
        {"own translate",
         [](Tree& t) {
             t.watched->transform().translate({0, 1, 0});
         },
         true},
        {"own look at",
         [](Tree& t) {
             t.watched->transform().lookAt({3, 0, 0});
         },
         true},
        {"the same value again",
         [](Tree& t) {
             // Writes back the value just read. The mark records that a write happened, not that
             // the value differs.
             t.watched->transform().setLocalPosition(t.watched->transform().localPosition());
         },
         true},
        {"parent position",
         [](Tree& t) {
             t.parent->transform().setPosition({0, 2, 0});
         },
         true},
        {"grandparent rotation",
         [](Tree& t) {
             // Root is two levels above Watched, so the mark has to pass through Parent to get
             // there.
             t.root->transform().setLocalEulerAngles({0, 0, 30});
         },
         true},
        {"parent scale",
         [](Tree& t) {
             t.parent->transform().setLocalScale({3, 1, 1});
         },
         true},
        {"own new parent", [](Tree& t) { t.watched->transform().setParent(nullptr); }, true},
        {"parent's new parent",
         [](Tree& t) { t.parent->transform().setParent(&t.elsewhere->transform(), false); }, true},
        {"a child",
         [](Tree& t) {
             // Marks travel down the hierarchy, not up: moving Child leaves Watched where it was.
             t.child->transform().setLocalPosition({1, 1, 1});
         },
         false},
        {"a sibling",
         [](Tree& t) {
             t.sibling->transform().setLocalPosition({1, 1, 1});
         },
         false},
        {"another root",
         [](Tree& t) {
             t.elsewhere->transform().setLocalScale({2, 2, 2});
         },
         false},
        {"sibling order", [](Tree& t) { t.watched->transform().setSiblingIndex(1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new tree, since a case that changes a parent would alter the chain for
        // the next one.
        Tree tree;
        TransformWatch watch;
        EXPECT_EQ(watch.target(), nullptr);
        watch.watch(tree.watched->transform());
        EXPECT_TRUE(watch.changed()) << "a new watch starts marked";
        watch.clear();
        c.write(tree);
        EXPECT_EQ(watch.changed(), c.marks);
        // A case may have made Watched a root or hung Parent under Elsewhere, so destroying Root
        // alone would not reach every object. These three calls cover each of those shapes.
        for (GameObject* g : {tree.root, tree.watched, tree.elsewhere}) {
            Object::destroy(g);
        }
        // The check on target() comes a frame after destroy(), once the destruction has taken
        // effect.
        frames(1);
        EXPECT_EQ(watch.target(), nullptr) << "the watch outlives its transform";
    }
}

TEST_F(TransformWatchTest, WatchesFollowTheirTransformToANewParent) {
    Tree tree;
    TransformWatch a;
    TransformWatch b;
    a.watch(tree.watched->transform());
    b.watch(tree.watched->transform());
    tree.watched->transform().setParent(&tree.elsewhere->transform());
    // The new parent has marked both watches, so they are cleared before the old chain is tried.
    a.clear();
    b.clear();
    tree.parent->transform().setLocalPosition({5, 0, 0});
    EXPECT_FALSE(a.changed()) << "the old parent no longer leads to it";
    tree.elsewhere->transform().setLocalPosition({5, 0, 0});
    EXPECT_TRUE(a.changed());
    EXPECT_TRUE(b.changed()) << "every watch on the transform is marked";

    // One watch leaving keeps the other; a watch moved to another transform follows that one.
    a.unwatch();
    a.clear();
    b.clear();
    b.watch(tree.sibling->transform());
    // Attaching to Sibling marked b again. Without this clear the next check would see that mark
    // and not the effect of the write.
    b.clear();
    tree.elsewhere->transform().setLocalPosition({6, 0, 0});
    EXPECT_FALSE(b.changed());
    EXPECT_FALSE(a.changed());
    // Sibling is still under Parent, so this write reaches b at its new transform, as the write to
    // Elsewhere did not.
    tree.parent->transform().setLocalPosition({6, 0, 0});
    EXPECT_TRUE(b.changed());
}

}  // namespace
}  // namespace glintmoor
