#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/ui/ScrollRect.h"

namespace glintmoor {

class ComponentRegistry;

// A horizontal scroll view that snaps to whole pages: its content's children are laid side by
// side, one view width each; a released drag (pushed on by `sensitivity` for a fling) settles on
// the nearest page.
class PageView : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    // The scroll view on the same object.
    Ref<ScrollRect> rect;
    // The normalized position being approached.
    float targethorizontal = 0.0f;
    bool isDrag = false;
    // The normalized position of each page.
    std::vector<float> posList;
    int currentPageIndex = -1;
    // Told the new page index on every change of page.
    ListenerList<int> OnPageChanged;
    bool stopMove = true;
    // Snap speed: a snap takes 1 / smooting seconds.
    float smooting = 4.0f;
    // Fling gain: how far past the release the drag's own motion carries the choice of page.
    float sensitivity = 0.0f;
    float startTime = 0.0f;
    float startDragHorizontal = 0.0f;

    void start() override;
    void update() override;

    void SetPageIndex(int index);
    // Jumps to the page at once; an index that names no page is logged and ignored.
    void pageTo(int index);

    void OnBeginDrag();
    void OnEndDrag();
};

}  // namespace glintmoor
