/*
 * Lays the content's children out as pages, lists their normalized scroll positions, and turns a
 * released drag into a timed approach to one of them. The scroll view's drag callbacks lead to
 * OnBeginDrag and OnEndDrag; the release picks a page and a target, and update moves there frame
 * by frame until stopMove is set. pageTo sets the position directly instead. start has to run
 * first, because it fills posList and connects the callbacks.
 */
#include "game/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace glintmoor {

void PageView::start() {
    if (!rect) {
        rect = gameObject().getComponent<ScrollRect>();
    }
    if (!rect || !rect->content) {
        Log::error("PageView on " + gameObject().name() + " has no scroll view with a content");
        return;
    }
    rect->onBeginDrag = [this] { OnBeginDrag(); };
    rect->onEndDrag = [this] { OnEndDrag(); };

    RectTransform* own = RectTransform::of(gameObject());
    const float w = own != nullptr ? own->size().x : RectTransform::kReferenceWidth;
    RectTransform& content = *rect->content;
    const auto& pages = content.transform().children();
    const int n = static_cast<int>(pages.size());
    // Pages are laid from the content's left edge, one view width each.
    content.anchorMin = glm::vec2(0.0f, content.anchorMin.y);
    content.anchorMax = glm::vec2(0.0f, content.anchorMax.y);
    content.pivot = glm::vec2(0.0f, content.pivot.y);
    content.sizeDelta.x = w * static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        if (RectTransform* page =
                RectTransform::of(pages[static_cast<std::size_t>(i)]->gameObject())) {
            page->anchorMin = glm::vec2(0.0f, page->anchorMin.y);
            page->anchorMax = glm::vec2(0.0f, page->anchorMax.y);
            page->pivot = glm::vec2(0.0f, page->pivot.y);
            page->sizeDelta.x = w;
            page->anchoredPosition.x = w * static_cast<float>(i);
        }
    }
    posList.clear();
    // Scrolling covers the content width less one view, so page i sits at i / (n - 1): four pages
    // give 0, 1/3, 2/3 and 1. The loop needs at least three pages to run, so the zero range of a
    // single page is never divided by.
    const float range = content.sizeDelta.x - w;
    posList.push_back(0.0f);
    for (int i = 1; i <= n - 2; ++i) {
        posList.push_back(static_cast<float>(i) * w / range);
    }
    // A single page has no second position; it sits at the start like the first of many.
    if (n >= 2) {
        posList.push_back(1.0f);
    }
    // With currentPageIndex still at its initial -1, this call notifies the listeners of page 0.
    SetPageIndex(0);
}

void PageView::update() {
    if (isDrag || stopMove || !rect) {
        return;
    }
    startTime += Time::deltaTime();
    const float t = startTime * smooting;
    const float now = rect->horizontalNormalizedPosition();
    // Each step starts from the present position, not the release point, so the view closes in
    // faster than linearly; at t = 1 it lands exactly on the target.
    rect->setHorizontalNormalizedPosition(now + (targethorizontal - now) * std::min(t, 1.0f));
    if (t >= 1.0f) {
        stopMove = true;
    }
}

void PageView::SetPageIndex(int index) {
    if (index != currentPageIndex) {
        currentPageIndex = index;
        OnPageChanged.notify(index);
    }
}

void PageView::pageTo(int index) {
    if (index < 0 || index >= static_cast<int>(posList.size()) || !rect) {
        Log::warning("页码不存在");
        return;
    }
    rect->setHorizontalNormalizedPosition(posList[static_cast<std::size_t>(index)]);
    SetPageIndex(index);
}

void PageView::OnBeginDrag() {
    isDrag = true;
    startDragHorizontal = rect ? rect->horizontalNormalizedPosition() : 0.0f;
}

void PageView::OnEndDrag() {
    if (!rect || posList.empty()) {
        isDrag = false;
        return;
    }
    float position = rect->horizontalNormalizedPosition();
    // With pages at 0, 0.5 and 1, a drag from 0 to 0.2 stays on page 0 at sensitivity 0; at
    // sensitivity 1 it counts as 0.4 and goes to page 1.
    position += (position - startDragHorizontal) * sensitivity;
    position = std::clamp(position, 0.0f, 1.0f);
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < posList.size(); ++i) {
        // Strictly nearer only: a tie keeps the lower page.
        if (std::abs(posList[i] - position) < std::abs(posList[nearest] - position)) {
            nearest = i;
        }
    }
    SetPageIndex(static_cast<int>(nearest));
    targethorizontal = posList[nearest];
    isDrag = false;
    startTime = 0.0f;
    stopMove = false;
}

}  // namespace glintmoor
