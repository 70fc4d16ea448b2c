/*
 * Feeds pointer events to the interface and checks who receives them. Tests queue presses, moves
 * and releases, run frames so the engine handles them, and compare a journal of strings with the
 * expected sequence. A touch surface below the canvases writes to the same journal, which shows
 * whether a touch was clicked, swallowed or let through; a swallowed one leaves no entry. The
 * scroll tests at the end add a view with wide content and follow that content's position and
 * speed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchSurface.h"
#include "engine/ui/UiPointer.h"

namespace glintmoor {
namespace {

using Strings = std::vector<std::string>;

// A 1080x1920 screen (reference pixels are pixels) with a full-screen touch surface below.
class UiPointerTest : public ::testing::Test {
protected:
    // Input and Screen are reached through static calls, so both are put into a known state before
    // anything is built. The frame at the end runs before any test queues a touch.
    UiPointerTest() {
        Input::reset();
        Screen::setSize(1080, 1920);
        surface = GameObject::create("Surface")->addComponent<TouchSurface>();
        surface->onPointerDown.addListener([this] { journal.push_back("surface.down"); });
        surface->onPointerUp.addListener([this] { journal.push_back("surface.up"); });
        engine.runFrames(1);
    }
    ~UiPointerTest() override { Screen::resetSize(); }

    GameObject* canvas(const char* name, int order) {
        GameObject* c = GameObject::create(name);
        c->addComponent<Canvas>()->sortingOrder = order;
        return c;
    }
    // Makes a layout rect with no graphic, given as corners in the parent's space. Anchors and
    // pivot at the bottom left make the low corner the position, as in {400, 800, 700, 1100}:
    // position (400, 800), size (300, 300).
    GameObject* box(const char* name, GameObject* parent, glm::vec4 rect) {
        GameObject* o = GameObject::create(name, &parent->transform());
        auto* rt = o->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {rect.x, rect.y};
        rt->sizeDelta = {rect.z - rect.x, rect.w - rect.y};
        return o;
    }
    // The Image gives the button something a touch can hit. The listener captures its own copy of
    // the name and writes it to the journal, "B" becoming "B.click".
    Button* button(const char* name, GameObject* parent, glm::vec4 rect) {
        GameObject* o = box(name, parent, rect);
        o->addComponent<Image>();
        auto* b = o->addComponent<Button>();
        std::string label = name;
        b->onClick.addListener([this, label] { journal.push_back(label + ".click"); });
        return b;
    }
    // Queues press and release before a single frame, so both are handled within that frame.
    void tap(glm::vec2 p) {
        Input::queuePointerDown(p);
        Input::queuePointerUp(p);
        engine.runFrames(1);
    }

    Engine engine;
    // Initialised from engine, so it has to stay declared after it.
    InputRouter& router = engine.service<InputRouter>();
    TouchSurface* surface = nullptr;
    Strings journal;
};

TEST_F(UiPointerTest, TheTopmostCanvasWinsAndAGraphicWithoutAControlStillBlocks) {
    GameObject* low = canvas("Low", 0);
    GameObject* high = canvas("High", 3);
    button("Under", low, {0, 0, 500, 500});
    button("Over", high, {100, 100, 300, 300});
    // A later sibling on the lower canvas paints over Under but stays below the higher canvas.
    box("Plain", low, {400, 400, 600, 600})->addComponent<Image>();

    // The four taps hit, in turn, Over above Under, Under alone, Plain above Under, and no
    // graphic. The third leaves no entry: Plain has no control, yet Under below it doesn't click.
    tap({150, 150});
    tap({50, 50});
    tap({450, 450});
    tap({800, 1500});
    EXPECT_EQ(journal, (Strings{"Over.click", "Under.click", "surface.down", "surface.up"}));
}

TEST_F(UiPointerTest, AButtonWhoseReleaseWasLostLetsTheNextTouchThrough) {
    button("B", canvas("C", 0), {0, 0, 500, 500});
    Input::queuePointerDown({100, 100});
    engine.runFrames(1);
    // The release never comes; the next touch lands outside the interface.
    tap({800, 1500});
    tap({800, 1500});
    // Without four entries the iterators below would point before the start of the journal. What
    // came earlier is left open, apart from the check that B never clicked.
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(Strings(journal.end() - 4, journal.end()),
              (Strings{"surface.down", "surface.up", "surface.down", "surface.up"}))
        << "the interface let go of the finger";
    EXPECT_FALSE(Input::isPointerDown());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B.click"), 0)
        << "the button held when the release was lost fired late";

    // Lost on the button, and the next touch is on the button again: one click, the new one.
    journal.clear();
    Input::queuePointerDown({100, 100});
    engine.runFrames(1);
    tap({100, 100});
    // The exact match rules out a second click from the abandoned press.
    EXPECT_EQ(journal, (Strings{"B.click"}));
}

// Raised sits under the lowest canvas but has order 5, above Mid's 3; Sunk sits under Mid but has
// order -1, below Low's 0. At (700, 700) Base therefore wins over Sunk.
TEST_F(UiPointerTest, ANestedCanvasTakesTouchesByItsOwnOrder) {
    GameObject* low = canvas("Low", 0);
    GameObject* mid = canvas("Mid", 3);
    GameObject* raised = GameObject::create("Raised", &low->transform());
    raised->addComponent<Canvas>()->sortingOrder = 5;
    button("Nested", raised, {100, 100, 300, 300});
    button("Mid", mid, {0, 0, 500, 500});
    button("Base", low, {600, 600, 900, 900});
    GameObject* sunk = GameObject::create("Sunk", &mid->transform());
    sunk->addComponent<Canvas>()->sortingOrder = -1;
    button("Sunk", sunk, {600, 600, 900, 900});

    tap({150, 150});
    tap({50, 50});
    tap({700, 700});
    EXPECT_EQ(journal, (Strings{"Nested.click", "Mid.click", "Base.click"}));
}

TEST_F(UiPointerTest, GraphicsThatDoNotCatchLetTouchesThrough) {
    GameObject* c = canvas("C", 0);
    Button* b = button("B", c, {0, 0, 500, 500});
    // The button's own graphic no longer catches, so the touch passes the button as well.
    b->gameObject().getComponent<Image>()->raycastTarget = false;
    box("Label", c, {0, 0, 500, 500})->addComponent<Text>();  // Text catches nothing by default
    Image* hidden = box("Hidden", c, {0, 0, 500, 500})->addComponent<Image>();
    hidden->gameObject().setActive(false);
    tap({100, 100});
    EXPECT_EQ(journal, (Strings{"surface.down", "surface.up"}));

    // A clear Image that catches still blocks: content turns raycastTarget off where it must not.
    hidden->color.a = 0.0f;
    hidden->gameObject().setActive(true);
    journal.clear();
    tap({100, 100});
    // Neither a click nor a surface entry: the touch was swallowed by an image that paints
    // nothing.
    EXPECT_TRUE(journal.empty());
}

TEST_F(UiPointerTest, AnInvertedMaskPassesTouchesInItsHoleAndBlocksTheRest) {
    GameObject* c = canvas("Tutorial", 10);
    GameObject* hole = box("Hole", c, {400, 800, 700, 1100});
    hole->addComponent<Image>();
    hole->addComponent<Mask>()->inverted = true;
    GameObject* dim = GameObject::create("Dim", &hole->transform());
    // The dimming sheet covers the screen: stretched well past the hole's rect.
    auto* rt = dim->addComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // With the anchors at opposite corners this is added to the hole's 300 by 300, making a sheet
    // of 2300 by 4300.
    rt->sizeDelta = {2000, 4000};
    dim->addComponent<Image>()->color = {0, 0, 0, 0.6f};

    // Asks directly, without queueing an event. The hole object has an Image of its own, and that
    // must not catch here either.
    EXPECT_EQ(UiPointer::hitAt({500, 900}), nullptr);
    EXPECT_EQ(UiPointer::hitAt({100, 100}), dim);
    tap({500, 900});
    EXPECT_EQ(journal, (Strings{"surface.down", "surface.up"}));
    journal.clear();
    tap({100, 100});
    EXPECT_TRUE(journal.empty());

    // Not inverted, the same mask clips the sheet to the hole instead.
    hole->getComponent<Mask>()->inverted = false;
    // The same two points swap answers, since the sheet now exists only inside the hole.
    EXPECT_EQ(UiPointer::hitAt({100, 100}), nullptr);
    EXPECT_EQ(UiPointer::hitAt({500, 900}), dim);
}

TEST_F(UiPointerTest, AButtonClicksOnATapAndADragOffCancels) {
    GameObject* c = canvas("C", 0);
    Button* b = button("B", c, {100, 100, 300, 300});

    Input::queuePointerDown({200, 200});
    engine.runFrames(1);
    EXPECT_TRUE(b->pressed());
    EXPECT_EQ(b->tint(), b->pressedColor);
    // Drawn pressed, the 200 wide button shrinks to 0.94 of its size about its low corner and ends
    // at 100 + 188 = 288. Testing against that size would drop a finger at 290, so the rest size
    // counts.
    Input::queuePointerMove({290, 290});  // inside at rest size, outside the pressed size
    engine.runFrames(1);
    EXPECT_TRUE(b->pressed());
    Input::queuePointerUp({290, 290});
    engine.runFrames(1);
    EXPECT_FALSE(b->pressed());
    EXPECT_EQ(journal, (Strings{"B.click"}));

    journal.clear();
    // The whole path is queued for one frame and ends where it began. Looking only at the last
    // position would click, so each move has to be handled in turn.
    Input::queuePointerDown({200, 200});
    Input::queuePointerMove({400, 200});
    Input::queuePointerMove({200, 200});
    Input::queuePointerUp({200, 200});
    engine.runFrames(1);
    EXPECT_TRUE(journal.empty()) << "leaving the button lets it go for good";
    EXPECT_FALSE(b->pressed());

    b->interactable = false;
    tap({200, 200});
    // The surface is silent as well, which shows that the disabled button still catches the touch.
    EXPECT_TRUE(journal.empty()) << "a greyed-out button blocks but does not click";
    EXPECT_EQ(b->tint(), b->disabledColor);
}

// A view 1000 wide over content 3000 wide, so the content can travel from 0 to 1000 - 3000 =
// -2000. Item lies inside the content, which lets a drag begin on a button. The drag callbacks
// write to the shared journal.
class ScrollTest : public UiPointerTest {
protected:
    ScrollTest() {
        GameObject* c = canvas("C", 0);
        GameObject* view = box("View", c, {0, 0, 1000, 500});
        view->addComponent<Image>();
        scroll = view->addComponent<ScrollRect>();
        scroll->vertical = false;
        GameObject* contentObject = box("Content", view, {0, 0, 3000, 500});
        content = contentObject->getComponent<RectTransform>();
        scroll->content = content;
        item = button("Item", contentObject, {100, 100, 400, 400});
        scroll->onBeginDrag = [this] { journal.push_back("begin"); };
        scroll->onEndDrag = [this] { journal.push_back("end"); };
        engine.runFrames(1);
    }
    // Goes a tenth of the way first and then the rest, in one frame. The first move passes the
    // threshold and starts the drag there; the content follows only what comes after.
    void drag(glm::vec2 from, glm::vec2 to) {
        Input::queuePointerDown(from);
        Input::queuePointerMove(from + (to - from) * 0.1f);
        Input::queuePointerMove(to);
        Input::queuePointerUp(to);
        engine.runFrames(1);
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* item = nullptr;
};

TEST_F(ScrollTest, ADragMovesTheContentAndTakesOverFromAButton) {
    // Without this the content could coast on after the release and blur the exact position below.
    scroll->inertia = false;
    drag({200, 200}, {-300, 200});
    EXPECT_EQ(journal, (Strings{"begin", "end"})) << "no click after the drag";
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -500.0f + 50.0f)
        << "the drag starts once past the threshold, where the finger then is";
    // The content moved 450 of its 2000 units of travel, so 0.225.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 450.0f / 2000.0f, 1e-4f);
    EXPECT_FALSE(item->pressed());
}

TEST_F(ScrollTest, ClampedStopsAtTheEdgesAndElasticSpringsBack) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    drag({500, 200}, {900, 200});
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.0f);
    drag({900, 200}, {-4000, 200});
    // The finger travels far more than the 2000 units available, and the content stops with its
    // right edge on the view's.
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -2000.0f);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1.0f);

    scroll->movementType = ScrollRect::MovementType::Elastic;
    // Brings the content back to its start after the clamped drag left it at the far end.
    scroll->setNormalizedPosition({0, 0});
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.0f);
    // No release is queued yet, so the stretch is measured while the finger still holds the
    // content.
    Input::queuePointerDown({100, 200});
    Input::queuePointerMove({400, 200});
    Input::queuePointerMove({700, 200});
    engine.runFrames(1);
    float stretched = content->anchoredPosition.x;
    EXPECT_GT(stretched, 0.0f);
    EXPECT_LT(stretched, 600.0f) << "past the edge the content lags the finger";
    Input::queuePointerUp({700, 200});
    // Sixty frames give the spring time to settle within 0.05 of the edge.
    engine.runFrames(60);
    EXPECT_NEAR(content->anchoredPosition.x, 0.0f, 0.05f);
}

TEST_F(ScrollTest, AFlingCoastsAndSlowsDown) {
    Input::queuePointerDown({800, 200});
    engine.runFrames(1);
    // One move of 40 a frame, from 800 down to 600, so the speed builds up over several frames
    // instead of within one.
    for (int i = 1; i <= 5; ++i) {
        Input::queuePointerMove({800.0f - 40.0f * static_cast<float>(i), 200});
        engine.runFrames(1);
    }
    Input::queuePointerUp({600, 200});
    engine.runFrames(1);
    float released = content->anchoredPosition.x;
    float speed = scroll->velocity().x;
    EXPECT_LT(speed, 0.0f);
    engine.runFrames(10);
    EXPECT_LT(content->anchoredPosition.x, released);
    // Velocity is negative when moving left, so a greater value means it has slowed.
    EXPECT_GT(scroll->velocity().x, speed);
}

}  // namespace
}  // namespace glintmoor
