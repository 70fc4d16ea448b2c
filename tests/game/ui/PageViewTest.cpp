/*
 * Checks how a paged scroll view places its pages, chooses the page to snap to after a drag, and
 * reports page changes. The tests build the object tree by hand, run one frame so the components
 * can set themselves up, and then compare the view's public state with the page numbers and
 * warnings the fixture has collected. Drags are made either by calling the view's drag handlers
 * directly or by queuing pointer events that travel through the input system.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/PageView.h"

namespace glintmoor {
namespace {

// A 1000-wide view over `pages` pages on a 1080x1920 screen (reference pixels are pixels).
class PageViewTest : public ::testing::Test {
protected:
    // Input and Screen hold static state that outlives a single test, so both are put in a known
    // condition before anything is built.
    PageViewTest() {
        Input::reset();
        Screen::setSize(1080, 1920);
        engine.service<InputRouter>();
        logListener = Log::addListener([this](Log::Level level, std::string_view message) {
            if (level == Log::Level::Warning) {
                warnings.emplace_back(message);
            }
        });
    }
    // The listener captures this fixture, so it has to go before the members it writes to are
    // destroyed.
    ~PageViewTest() override {
        Log::removeListener(logListener);
        Screen::resetSize();
    }

    // The content and its pages exist before the PageView is added, and the listener is attached
    // before a frame runs, so even the very first page report lands in `reported`.
    PageView* build(int pages) {
        GameObject* canvas = GameObject::create("Canvas");
        canvas->addComponent<Canvas>();
        GameObject* view = GameObject::create("View", &canvas->transform());
        auto* rect = view->addComponent<RectTransform>();
        // Anchors and pivot in one corner make the view cover x 0 to 1000 and y 0 to 500, which is
        // where the queued pointer positions fall.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->sizeDelta = {1000, 500};
        view->addComponent<Image>();
        scroll = view->addComponent<ScrollRect>();
        scroll->vertical = false;
        // Without inertia the scroll view does not glide on by itself after a release, so later
        // movement comes from the snap.
        scroll->inertia = false;
        GameObject* content = GameObject::create("Content", &view->transform());
        scroll->content = content->addComponent<RectTransform>();
        for (int i = 0; i < pages; ++i) {
            GameObject::create("Page" + std::to_string(i), &content->transform())
                ->addComponent<RectTransform>();
        }
        PageView* pageView = view->addComponent<PageView>();
        pageView->sensitivity = 0.5f;
        pageView->OnPageChanged.add(this, [this](int page) { reported.push_back(page); });
        return pageView;
    }

    Engine engine;
    ScrollRect* scroll = nullptr;
    std::vector<int> reported;
    std::vector<std::string> warnings;
    std::size_t logListener = 0;
};

TEST_F(PageViewTest, PagesAreLaidSideBySideAndPageZeroIsReportedBeforeTheFirstFrame) {
    struct Case {
        int pages;
        std::vector<float> positions;
    };
    // Positions are normalised, so n pages sit 1 / (n - 1) apart: five pages give steps of 0.25.
    for (const Case& c :
         {Case{2, {0, 1}}, Case{3, {0, 0.5f, 1}}, Case{5, {0, 0.25f, 0.5f, 0.75f, 1}}}) {
        SCOPED_TRACE(c.pages);
        reported.clear();
        PageView* view = build(c.pages);
        engine.runFrames(1);
        EXPECT_EQ(view->posList, c.positions);
        EXPECT_EQ(reported, std::vector<int>{0});
        EXPECT_EQ(view->currentPageIndex, 0);
        EXPECT_FLOAT_EQ(scroll->content->sizeDelta.x, 1000.0f * static_cast<float>(c.pages));
        auto* last = RectTransform::of(*GameObject::find("Page" + std::to_string(c.pages - 1)));
        ASSERT_NE(last, nullptr);
        EXPECT_FLOAT_EQ(last->anchoredPosition.x, 1000.0f * static_cast<float>(c.pages - 1));
        // The pages are looked up by name, so the old tree must be gone before the next case
        // creates its own "Page0".
        Object::destroy(GameObject::find("Canvas"));
        engine.runFrames(1);
    }
}

TEST_F(PageViewTest, AReleaseSnapsToTheNearestPageAfterTheFlingTiesGoingLow) {
    PageView* view = build(3);
    engine.runFrames(1);
    // Dragged from page 0 to 0.2: the fling carries it to 0.3, nearer page 1.
    view->OnBeginDrag();
    scroll->setHorizontalNormalizedPosition(0.2f);
    view->OnEndDrag();
    EXPECT_EQ(view->currentPageIndex, 1);
    EXPECT_FLOAT_EQ(view->targethorizontal, 0.5f);
    // A snap takes 1 / smooting = 0.25 s.
    engine.runFrames(8, 1.0f / 60.0f);
    // Eight frames are about 0.133 s, short of the 0.25 s snap; sixteen are about 0.267 s, just
    // past it.
    EXPECT_FALSE(view->stopMove);
    engine.runFrames(8, 1.0f / 60.0f);
    EXPECT_TRUE(view->stopMove);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4f);

    // Exactly halfway between pages 1 and 2 after the push: the lower page.
    view->sensitivity = 0.0f;
    view->OnBeginDrag();
    // With sensitivity at zero nothing is added to 0.75, which lies 0.25 from both 0.5 and 1.
    scroll->setHorizontalNormalizedPosition(0.75f);
    view->OnEndDrag();
    EXPECT_EQ(view->currentPageIndex, 1);
    // The second release lands on page 1 again, which is already current, so it adds no entry.
    EXPECT_EQ(reported, (std::vector<int>{0, 1})) << "one report per change of page";
}

TEST_F(PageViewTest, ADragOfTheScrollViewTurnsThePage) {
    PageView* view = build(2);
    engine.runFrames(1);
    Input::queuePointerDown({800, 200});
    Input::queuePointerMove({700, 200});
    // The pointer travels 500 to the left while two pages of 1000 leave a scroll range of 1000, so
    // the drag covers at most half a page.
    Input::queuePointerMove({300, 200});
    Input::queuePointerUp({300, 200});
    engine.runFrames(1);
    EXPECT_EQ(view->currentPageIndex, 1);
    engine.runFrames(30);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-4f);
}

TEST_F(PageViewTest, PageToJumpsOrWarnsOfAPageThatIsNotThere) {
    PageView* view = build(3);
    engine.runFrames(1);
    view->pageTo(2);
    EXPECT_EQ(view->currentPageIndex, 2);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1.0f);
    // With three pages the valid indices are 0 to 2, so these calls miss by one on either side;
    // each logs one warning and leaves the page alone.
    view->pageTo(3);
    view->pageTo(-1);
    EXPECT_EQ(view->currentPageIndex, 2);
    EXPECT_EQ(warnings, (std::vector<std::string>{"页码不存在", "页码不存在"}));
}

}  // namespace
}  // namespace glintmoor
