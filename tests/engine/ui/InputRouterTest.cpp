#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/TouchSurface.h"

namespace glintmoor {
namespace {

using Strings = std::vector<std::string>;

// Notes presses on its object's collider, with the pointer position it could read then.
class PressLog : public Component {
public:
    // The journal is borrowed, not owned, so it must outlive the component's callbacks. The label
    // tells apart two logs on the same object.
    PressLog(Strings* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void onMouseDown() override { journal_->push_back(label_ + ".mouseDown"); }
    void onMouseUp() override { journal_->push_back(label_ + ".mouseUp"); }

private:
    Strings* journal_;
    std::string label_;
};

// A camera at z = -10 looking at the plane z = 0, a box at the origin, and a full-screen surface.
class InputRouterTest : public ::testing::Test {
protected:
    InputRouterTest() {
        Input::reset();
        GameObject* cam = GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0.0f, 0.0f, -10.0f});
        camera = cam->addComponent<Camera>();
        GameObject* box = GameObject::create("Box");
        box->addComponent<BoxCollider>();
        box->addComponent<PressLog>(&journal, "box");
        // A second log on the same object shows that a press reaches both components, in the order
        // they were added.
        box->addComponent<PressLog>(&journal, "box2");
        surface = addSurface("surface");
        engine.runFrames(1);
    }

    TouchSurface* addSurface(const std::string& label, Transform* parent = nullptr) {
        auto* s = GameObject::create(label, parent)->addComponent<TouchSurface>();
        // The label is captured by value because the parameter is a reference that may be gone
        // when the callback fires.
        s->onPointerDown.addListener([this, label] { note(label + ".down"); });
        s->onDrag.addListener([this, label] { note(label + ".drag"); });
        s->onPointerUp.addListener([this, label] { note(label + ".up"); });
        return s;
    }
    // Reads the pointer position at the moment of the callback, so several events replayed in one
    // frame are noted with their own positions. Coordinates are cut to whole numbers, and the
    // expected strings in the tests must be cut the same way.
    void note(const std::string& what) {
        glm::vec2 p = Input::pointerPosition();
        journal.push_back(what + "@" + std::to_string(static_cast<int>(p.x)) + "," +
                          std::to_string(static_cast<int>(p.y)));
    }
    glm::vec2 screenOf(glm::vec3 world) const {
        return glm::vec2(camera->worldToScreenPoint(world));
    }

    Engine engine;
    // Initialised from the engine, so it has to stay declared after it.
    InputRouter& router = engine.service<InputRouter>();
    Camera* camera = nullptr;
    TouchSurface* surface = nullptr;
    Strings journal;
};

TEST_F(InputRouterTest, APressOnAColliderReachesItsObjectAndThenTheSurface) {
    glm::vec2 onBox = screenOf({0.0f, 0.0f, 0.0f});
    glm::vec2 away = screenOf({3.0f, 3.0f, 0.0f});
    Input::queuePointerDown(onBox);
    Input::queuePointerMove(onBox + glm::vec2(5.0f, 0.0f));
    Input::queuePointerMove(away);
    // The finger lifts away from the box, yet the box still gets its mouse-up: the release goes to
    // the object that took the press, not to whatever lies under the pointer.
    Input::queuePointerUp(away);
    engine.runFrames(1);

    auto at = [](glm::vec2 p) {
        return "@" + std::to_string(static_cast<int>(p.x)) + "," +
               std::to_string(static_cast<int>(p.y));
    };
    EXPECT_EQ(journal, (Strings{"box.mouseDown", "box2.mouseDown", "surface.down" + at(onBox),
                                "surface.drag" + at(onBox + glm::vec2(5.0f, 0.0f)),
                                "surface.drag" + at(away), "box.mouseUp", "box2.mouseUp",
                                "surface.up" + at(away)}));
    EXPECT_FALSE(Input::isPointerDown());
    EXPECT_EQ(router.pressedObject(), nullptr);
}

TEST_F(InputRouterTest, ATouchBesideEveryColliderReachesOnlyTheSurface) {
    glm::vec2 away = screenOf({3.0f, 3.0f, 0.0f});
    Input::queuePointerDown(away);
    engine.runFrames(1);
    EXPECT_TRUE(Input::isPointerDown());
    Input::queuePointerUp(away);
    engine.runFrames(1);
    EXPECT_EQ(journal.size(), 2u);
    // rfind with start 0 can match only at the beginning, so this tests the prefix and leaves the
    // coordinates open. With a journal of two entries, it also rules out calls to the box.
    EXPECT_EQ(journal[0].rfind("surface.down", 0), 0u);
    EXPECT_EQ(journal[1].rfind("surface.up", 0), 0u);
}

// Phones drop a release now and then; the next touch-down must end the old touch first, where
// the finger was last seen, or the pressed object and the surface stay pressed for good.
TEST_F(InputRouterTest, ATouchDownWhoseReleaseWasLostIsEndedByTheNextOne) {
    glm::vec2 onBox = screenOf({0.0f, 0.0f, 0.0f});
    glm::vec2 away = screenOf({3.0f, 3.0f, 0.0f});
    auto at = [](glm::vec2 p) {
        return "@" + std::to_string(static_cast<int>(p.x)) + "," +
               std::to_string(static_cast<int>(p.y));
    };
    struct Case {
        const char* name;
        bool sameFrame;  // the second down arrives in the same batch as the first
    };
    for (const Case c : {Case{"on a later frame", false}, Case{"in the same frame", true}}) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so the entries of the previous case must go first.
        journal.clear();
        Input::queuePointerDown(onBox);
        if (!c.sameFrame) {
            engine.runFrames(1);
            // Between frames the box is still held, which proves that the first touch was open
            // when the second one arrived. In the same-frame case there is no such moment to look
            // at.
            EXPECT_EQ(router.pressedObject(), GameObject::find("Box"));
        }
        Input::queuePointerDown(away);
        Input::queuePointerUp(away);
        engine.runFrames(1);
        // The first touch is released at the box's position, not at the new one, and its full
        // release comes before the second down. The second touch misses the box, so it adds
        // surface entries alone.
        EXPECT_EQ(journal, (Strings{"box.mouseDown", "box2.mouseDown", "surface.down" + at(onBox),
                                    "box.mouseUp", "box2.mouseUp", "surface.up" + at(onBox),
                                    "surface.down" + at(away), "surface.up" + at(away)}));
        EXPECT_FALSE(Input::isPointerDown());
        EXPECT_EQ(router.pressedObject(), nullptr);
    }
}

TEST_F(InputRouterTest, MovesWithTheFingerUpDragNothing) {
    // The move still updates the pointer position; without a preceding down there is just no
    // surface to drag.
    Input::queuePointerMove({10.0f, 10.0f});
    engine.runFrames(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(10.0f, 10.0f));
}

TEST_F(InputRouterTest, TheTopmostActiveSurfaceTakesTheTouchAndKeepsItToTheEnd) {
    GameObject* high = GameObject::create("HighCanvas");
    high->addComponent<Canvas>()->sortingOrder = 5;
    TouchSurface* top = addSurface("top", &high->transform());
    GameObject* low = GameObject::create("LowCanvas");
    // An order of -1 puts this canvas beneath the fixture's surface, which has no canvas, so once
    // the high canvas is off this surface still does not win.
    low->addComponent<Canvas>()->sortingOrder = -1;
    addSurface("below", &low->transform());
    EXPECT_EQ(router.topmostSurface(), top);

    high->setActive(false);
    EXPECT_EQ(router.topmostSurface(), addSurface("later")) << "equal orders: the later wins";

    // The surface that took the down keeps the touch after it is switched off.
    TouchSurface* holder = router.topmostSurface();
    Input::queuePointerDown({1.0f, 1.0f});
    engine.runFrames(1);
    holder->gameObject().setActive(false);
    Input::queuePointerMove({2.0f, 2.0f});
    Input::queuePointerUp({2.0f, 2.0f});
    engine.runFrames(1);
    // Drag and up reach the holder although it is inactive by then. Choosing the surface again for
    // each event would have handed them to another one in mid-touch.
    EXPECT_EQ(journal, (Strings{"later.down@1,1", "later.drag@2,2", "later.up@2,2"}));
}

// Surfaces die with their scenes: a long session of loads without a single touch (replays, an
// idle player) holds only the live ones, not every scene's.
TEST_F(InputRouterTest, DeadSurfacesAreDroppedEvenWithoutATouch) {
    for (int i = 0; i < 50; ++i) {
        TouchSurface* level = addSurface("level" + std::to_string(i));
        engine.runFrames(1);
        Object::destroy(&level->gameObject());
        engine.runFrames(1);
    }
    addSurface("last");
    EXPECT_EQ(router.surfaceCount(), 2u);
    EXPECT_EQ(router.topmostSurface()->gameObject().name(), "last");
}

TEST_F(InputRouterTest, TheBackKeyCountsForTheOneFrameAfterItWasQueued) {
    Input::queueBackKey();
    // Queuing alone changes nothing; the press becomes visible when the next frame takes it from
    // the queue, and the frame after that clears it.
    EXPECT_FALSE(Input::backKeyPressed());
    engine.runFrames(1);
    EXPECT_TRUE(Input::backKeyPressed());
    engine.runFrames(1);
    EXPECT_FALSE(Input::backKeyPressed());
}

// Content binds a surface's lists to operations that take the touch: each gets the point and the
// phase of the touch it is told of, the lost release included; invoked without a touch, the list
// leaves such an operation out.
TEST_F(InputRouterTest, OperationsBoundToASurfaceAreHandedEachTouch) {
    struct TouchLog : Component {
        std::vector<PointerEvent> heard;
    };
    auto* log = GameObject::create("Log")->addComponent<TouchLog>();
    auto record = [](Component& c, const PointerEvent& touch) {
        static_cast<TouchLog&>(c).heard.push_back(touch);
    };
    for (ActionList* list : {&surface->onPointerDown, &surface->onDrag, &surface->onPointerUp}) {
        list->addBinding({log, {}, record});
    }
    const glm::vec2 a = screenOf({3.0f, 3.0f, 0.0f});
    const glm::vec2 b = screenOf({2.0f, -1.0f, 0.0f});
    const glm::vec2 c = screenOf({-3.0f, 2.0f, 0.0f});
    Input::queuePointerDown(a);
    Input::queuePointerMove(b);
    Input::queuePointerDown(c);  // the release of the first touch was lost
    engine.runFrames(1);
    using Phase = PointerEvent::Phase;
    const std::vector<std::pair<Phase, glm::vec2>> expected = {
        {Phase::Down, a}, {Phase::Drag, b}, {Phase::Up, b}, {Phase::Down, c}};
    ASSERT_EQ(log->heard.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log->heard[i].phase, expected[i].first) << i;
        EXPECT_EQ(log->heard[i].position, expected[i].second) << i;
        EXPECT_EQ(log->heard[i].finger, 0);
    }
    EXPECT_EQ(router.lastTouch().position, c);
    surface->onPointerDown.invoke();
    EXPECT_EQ(log->heard.size(), expected.size());
}

}  // namespace
}  // namespace glintmoor
