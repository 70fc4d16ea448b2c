/*
 * Exercises the small display components one at a time: timers, a rotator, a button shake, text
 * outlines, sorting helpers and the hole in an overlay. Objects are built in code, the component's
 * fields are set before the first frame, and the fixture's seconds() or frames() then lets it run.
 * The outlines need no frames, since offsets() and ModifyMesh() are called directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "game/ui/BoxOutline.h"
#include "game/ui/ButtonShake.h"
#include "game/ui/CanvasLayerWithCanvas.h"
#include "game/ui/CircleOutline.h"
#include "game/ui/DestroyOnTime.h"
#include "game/ui/DisableOnTime.h"
#include "game/ui/Hole.h"
#include "game/ui/ListPool.h"
#include "game/ui/Outline8.h"
#include "game/ui/ParticalLayerWithCanvas.h"
#include "game/ui/SpriteLayerWithCanvas.h"
#include "game/ui/YRotate.h"
#include "tests/game/core/LevelTestSupport.h"

namespace glintmoor {
namespace {

using DisplayHelpersTest = LevelFixture;

TEST_F(DisplayHelpersTest, DestroyOnTimeCountsGameTimeUnlessToldToUseRealTime) {
    GameObject* game = GameObject::create("Game");
    game->addComponent<DestroyOnTime>()->time = 0.5f;
    GameObject* real = GameObject::create("Real");
    auto* onReal = real->addComponent<DestroyOnTime>();
    onReal->time = 0.5f;
    onReal->inDependenceTimeScale = true;
    // The components destroy their objects, which would leave plain pointers dangling; a Ref turns
    // false instead.
    Ref<GameObject> gameRef(game), realRef(real);
    Time::setTimeScale(0.0f);
    // Twice the set time passes, but at scale 0 none of it is game time, so only the real-time
    // object goes.
    seconds(1.0f);
    EXPECT_TRUE(gameRef) << "paused game time";
    EXPECT_FALSE(realRef);
    Time::setTimeScale(1.0f);
    seconds(0.6f);
    EXPECT_FALSE(gameRef);
}

TEST_F(DisplayHelpersTest, DisableOnTimeStartsAgainOnEveryActivation) {
    GameObject* object = GameObject::create("Tip");
    object->addComponent<DisableOnTime>()->time = 1.0f;
    seconds(0.75f);
    object->setActive(false);
    object->setActive(true);
    // 1.5 s have passed in total, more than the 1.0 s limit, but only 0.75 s since the object was
    // switched on again. The next half second takes that to 1.25 s.
    seconds(0.75f);
    EXPECT_TRUE(object->activeSelf()) << "the count restarted";
    seconds(0.5f);
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(DisplayHelpersTest, ARotatorTurnsItsSpeedEachSecond) {
    GameObject* object = GameObject::create("Coin");
    auto* rotate = object->addComponent<YRotate>();
    rotate->speed = 45.0f;
    seconds(1.0f);
    const glm::vec3 forward = object->transform().forward();
    // The angle of the forward vector about the vertical axis, measured from +z. The tolerance of
    // a degree leaves room for a frame more or less.
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 45.0f, 1.0f);
}

TEST_F(DisplayHelpersTest, ButtonShakeSqueezesSwellsAndSettlesAfterItsDelayThenEveryTwoSeconds) {
    GameObject* object = GameObject::create("RewardButton");
    object->addComponent<ButtonShake>()->delay = 0.5f;
    auto scale = [object] { return object->transform().localScale().x; };
    Time::setTimeScale(0.0f);  // real time: a paused game still shakes its reward buttons
    // The delay ends here with the scale still at rest. The checks then fall at 0.6 s for the
    // squeeze, 0.7 s for the swell and 0.8 s for the return to full size.
    seconds(0.5f);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    seconds(0.1f);
    EXPECT_NEAR(scale(), 0.8f, 0.03f);
    seconds(0.1f);
    EXPECT_NEAR(scale(), 1.1f, 0.03f);
    seconds(0.1f);
    EXPECT_NEAR(scale(), 1.0f, 0.01f);
    seconds(1.5f);
    EXPECT_NEAR(scale(), 1.0f, 0.01f) << "resting between shakes";
    // Now 2.9 s in. The two seconds count from the end of the first shake at 0.8 s, so the second
    // starts near 2.8 s and is in its squeeze. Counted from the first shake's start at 0.5 s, it
    // would already be over.
    seconds(0.6f);
    EXPECT_LT(scale(), 0.95f) << "the next shake";
    Time::setTimeScale(1.0f);
}

TEST_F(DisplayHelpersTest, TheOutlineCopiesSampleTheEffectDistance) {
    GameObject* object = GameObject::create("Label");
    auto* eight = object->addComponent<Outline8>();
    eight->effectDistance = {2.0f, 3.0f};
    std::vector<glm::vec2> offsets = eight->offsets();
    // A 3 by 3 grid without its centre, where the graphic itself is drawn.
    EXPECT_EQ(offsets.size(), 8u);
    EXPECT_EQ(std::count(offsets.begin(), offsets.end(), glm::vec2(0.0f)), 0);
    EXPECT_EQ(std::count(offsets.begin(), offsets.end(), glm::vec2(-2.0f, 3.0f)), 1);

    auto* box = object->addComponent<BoxOutline>();
    box->effectDistance = {4.0f, 4.0f};
    struct BoxCase {
        int nx, ny;
        std::size_t copies;
    };
    // The count is (2nx + 1)(2ny + 1) - 1, the centre being left out: 2 by 1 gives 5 * 3 - 1 = 14.
    // Sample counts are held in a range: 0 is treated as 1, giving 8, and 50 as 20, giving 41 * 3
    // - 1 = 122.
    for (BoxCase c : {BoxCase{1, 1, 8}, BoxCase{2, 1, 14}, BoxCase{0, 0, 8}, BoxCase{50, 1, 122}}) {
        box->halfSampleCountX = c.nx;
        box->halfSampleCountY = c.ny;
        offsets = box->offsets();
        EXPECT_EQ(offsets.size(), c.copies) << c.nx << "x" << c.ny;
        for (glm::vec2 o : offsets) {
            // More samples fill the same distance more densely; they do not widen the outline.
            EXPECT_LE(std::abs(o.x), 4.0f);
        }
    }

    auto* circle = object->addComponent<CircleOutline>();
    circle->effectDistance = {2.0f, 2.0f};
    offsets = circle->offsets();  // rings of 4 and 6
    ASSERT_EQ(offsets.size(), 10u);
    // The odd first ring starts half a step round, at 45 degrees, at half the distance.
    EXPECT_NEAR(offsets[0].x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(offsets[0].y, std::sqrt(0.5f), 1e-5f);
    // The even second ring starts on the axis, at the full distance.
    EXPECT_NEAR(offsets[4].x, 2.0f, 1e-5f);
    EXPECT_NEAR(offsets[4].y, 0.0f, 1e-5f);
}

TEST_F(DisplayHelpersTest, AnOutlineDrawsTintedCopiesBehindTheGraphicFromAPooledList) {
    GameObject* object = GameObject::create("Label");
    auto* outline = object->addComponent<Outline8>();
    outline->effectColor = {1.0f, 0.0f, 0.0f, 0.5f};
    const ModifiedShadow::UIVertex v{{10.0f, 20.0f}, {1.0f, 1.0f, 1.0f, 0.5f}, {}};
    std::vector<ModifiedShadow::UIVertex> triangle(3, v);
    outline->ModifyMesh(triangle);
    // Eight copies of three vertices and the three of the graphic: 9 * 3 = 27.
    ASSERT_EQ(triangle.size(), 27u);
    EXPECT_EQ(triangle.back().color, v.color) << "the graphic itself is drawn last";
    // The copy's alpha is the effect's times the vertex's, 0.5 * 0.5 = 0.25, so an outline fades
    // along with its text.
    EXPECT_EQ(triangle[0].color, glm::vec4(1.0f, 0.0f, 0.0f, 0.25f)) << "the effect colour, faded";
    EXPECT_EQ(triangle[0].position, glm::vec2(9.0f, 21.0f));

    auto list = ListPool<ModifiedShadow::UIVertex>::Get();
    EXPECT_TRUE(list->empty()) << "a reused list comes back empty";
    ListPool<ModifiedShadow::UIVertex>::Release(std::move(list));
    // Counted after the release, when the pool has a list to spare; ModifyMesh must take that one,
    // so the number of lists made stays the same.
    const int made = ListPool<ModifiedShadow::UIVertex>::pool().countAll();
    outline->ModifyMesh(triangle);
    EXPECT_EQ(ListPool<ModifiedShadow::UIVertex>::pool().countAll(), made) << "no new list";

    outline->setEnabled(false);
    std::vector<ModifiedShadow::UIVertex> untouched(3, v);
    outline->ModifyMesh(untouched);
    // A disabled outline leaves the mesh as it was, with no copies added.
    EXPECT_EQ(untouched.size(), 3u);
}

TEST_F(DisplayHelpersTest, LayerHelpersSortAboveTheirDialogCanvas) {
    GameObject* dialog = GameObject::create("Dialog");
    Canvas* base = dialog->addComponent<Canvas>();
    base->sortingOrder = 110;
    GameObject* effect = GameObject::create("Effect");
    auto* canvasLayer = effect->addComponent<CanvasLayerWithCanvas>();
    canvasLayer->baseCanvas = base;
    canvasLayer->order = 2;
    GameObject* sprite = GameObject::create("Sprite");
    auto* renderer = sprite->addComponent<SpriteRenderer>();
    auto* spriteLayer = sprite->addComponent<SpriteLayerWithCanvas>();
    spriteLayer->baseCanvas = base;
    spriteLayer->order = 5;
    // One told to wait for its updateLayer, as content does for an effect shown later.
    GameObject* sparks = GameObject::create("Sparks");
    auto* particles = sparks->addComponent<ParticleSystemRenderer>();
    particles->sortingOrder = 7;
    auto* particleLayer = sparks->addComponent<ParticalLayerWithCanvas>();
    particleLayer->baseCanvas = base;
    particleLayer->order = -3;
    particleLayer->updateLayerOnStart = false;
    // The helpers that update on start do so within this frame, by which time their base canvas
    // and order must be set.
    frames(1);
    ASSERT_NE(effect->getComponent<Canvas>(), nullptr) << "given a canvas of its own";
    // The base order plus the helper's own: 110 + 2 here, and 110 + 5 for the sprite.
    EXPECT_EQ(effect->getComponent<Canvas>()->sortingOrder, 112);
    EXPECT_EQ(renderer->sortingOrder, 115);
    EXPECT_EQ(particles->sortingOrder, 7);
    particleLayer->updateLayer();
    // The old value 7 is replaced, not added to: 110 - 3 = 107. A negative order puts the sparks
    // below the dialog.
    EXPECT_EQ(particles->sortingOrder, 107);
}

TEST_F(DisplayHelpersTest, AHoleLetsTouchesThroughOnlyWhileEnabled) {
    GameObject* object = GameObject::create("Highlight");
    Hole* hole = object->addComponent<Hole>();
    // The test adds no mask; Hole brings its own, and switching the hole off or on has to carry
    // over to it.
    Mask* mask = object->getComponent<Mask>();
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->inverted);
    EXPECT_TRUE(mask->enabled());
    hole->setEnabled(false);
    EXPECT_FALSE(mask->enabled()) << "the overlay is whole again";
    hole->setEnabled(true);
    EXPECT_TRUE(mask->enabled());
}

}  // namespace
}  // namespace glintmoor
