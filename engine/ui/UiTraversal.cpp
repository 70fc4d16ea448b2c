#include "engine/ui/UiTraversal.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"

namespace glintmoor {
namespace {

std::optional<glm::vec4> intersect(const std::optional<glm::vec4>& a, glm::vec4 b) {
    if (!a) {
        return b;
    }
    glm::vec4 out(std::max(a->x, b.x), std::max(a->y, b.y), std::min(a->z, b.z),
                  std::min(a->w, b.w));
    out.z = std::max(out.z, out.x);
    out.w = std::max(out.w, out.y);
    return out;
}

void walkObject(GameObject& object, const UiLayout::Placement& placement,
                const std::optional<glm::vec4>& clip, std::vector<glm::vec4>& holes,
                const UiTraversal::Visitor& before, const UiTraversal::Visitor& after) {
    const Mask* mask = object.getComponent<Mask>();
    if (mask != nullptr && !mask->enabled()) {
        mask = nullptr;
    }
    bool showGraphic = mask == nullptr || mask->showMaskGraphic;
    bool isHole = mask != nullptr && mask->inverted;
    UiTraversal::Visit visit{object, placement, clip, holes, showGraphic, isHole};
    before(visit);

    std::optional<glm::vec4> childClip = clip;
    std::size_t holeCount = holes.size();
    if (mask != nullptr && !mask->inverted) {
        childClip = intersect(clip, placement.bounds());
    } else if (isHole) {
        holes.push_back(placement.bounds());
    }
    if (const auto* scroll = object.getComponent<ScrollRect>();
        scroll != nullptr && scroll->enabled()) {
        childClip = intersect(childClip, placement.bounds());
    }
    // A copy, so a visitor that creates or moves objects does not disturb the walk.
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) {
        GameObject& c = child->gameObject();
        if (!c.activeSelf() || c.isDestroying()) {
            continue;
        }
        walkObject(c, UiLayout::childOf(placement, c), childClip, holes, before, after);
    }
    holes.resize(holeCount);
    if (after) {
        UiTraversal::Visit done{object, placement, clip, holes, showGraphic, isHole};
        after(done);
    }
}

}  // namespace

std::vector<Canvas*> UiTraversal::canvases() {
    std::vector<Canvas*> out;
    Engine* engine = Engine::currentOrNull();
    if (engine == nullptr) {
        return out;
    }
    engine->forEachComponent([&out](Component& c) {
        auto* canvas = dynamic_cast<Canvas*>(&c);
        if (canvas != nullptr && !canvas->isDestroying() && canvas->isActiveAndEnabled() &&
            UiLayout::isCanvasRoot(canvas->gameObject())) {
            out.push_back(canvas);
        }
    });
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void UiTraversal::walk(const Visitor& before, const Visitor& after) {
    std::vector<glm::vec4> holes;
    for (Canvas* canvas : canvases()) {
        walkObject(canvas->gameObject(), UiLayout::screen(), std::nullopt, holes, before, after);
    }
}

}  // namespace glintmoor
