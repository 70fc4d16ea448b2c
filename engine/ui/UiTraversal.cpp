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

const Mask* liveMask(const GameObject& object) {
    const Mask* mask = object.getComponent<Mask>();
    return mask != nullptr && mask->enabled() ? mask : nullptr;
}

// Narrows `clip` and `holes` to what `object` imposes on everything below it.
void enter(const GameObject& object, const UiLayout::Placement& placement,
           std::optional<glm::vec4>& clip, std::vector<glm::vec4>& holes) {
    if (const Mask* mask = liveMask(object)) {
        if (mask->inverted) {
            holes.push_back(placement.bounds());
        } else {
            clip = intersect(clip, placement.bounds());
        }
    }
    if (const auto* scroll = object.getComponent<ScrollRect>();
        scroll != nullptr && scroll->enabled()) {
        clip = intersect(clip, placement.bounds());
    }
}

bool skipped(const GameObject& object) {
    return !object.activeSelf() || object.isDestroying();
}

// A canvas with its own place in the painting order, and what the objects above it impose.
struct Layer {
    Canvas* canvas = nullptr;
    UiLayout::Placement placement;
    std::optional<glm::vec4> clip;
    std::vector<glm::vec4> holes;
};

// Fills in where a canvas sits and what clips it; false when something above hides it (an
// inactive or dying ancestor, a disabled canvas).
bool locate(Layer& layer) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = &layer.canvas->gameObject().transform(); t != nullptr;
         t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (skipped(o)) {
            return false;
        }
        if (const Canvas* c = o.getComponent<Canvas>(); c != nullptr && !c->enabled()) {
            return false;
        }
        chain.push_back(&o);
    }
    // chain.back() is the root; a root fills the screen and so does its placement.
    UiLayout::Placement placement = UiLayout::screen();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) {
            placement = UiLayout::childOf(placement, **it);
        }
        if (*it == chain.front()) {
            break;
        }
        enter(**it, placement, layer.clip, layer.holes);
    }
    layer.placement = placement;
    return true;
}

void walkObject(GameObject& object, const UiLayout::Placement& placement,
                const std::optional<glm::vec4>& clip, std::vector<glm::vec4>& holes,
                const UiTraversal::Visitor& before, const UiTraversal::Visitor& after) {
    const Mask* mask = liveMask(object);
    bool showGraphic = mask == nullptr || mask->showMaskGraphic;
    bool isHole = mask != nullptr && mask->inverted;
    UiTraversal::Visit visit{object, placement, clip, holes, showGraphic, isHole};
    before(visit);

    std::optional<glm::vec4> childClip = clip;
    std::size_t holeCount = holes.size();
    enter(object, placement, childClip, holes);
    // A copy, so a visitor that creates or moves objects does not disturb the walk.
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) {
        GameObject& c = child->gameObject();
        // A nested canvas is a layer of its own, walked in its turn of the painting order.
        if (skipped(c) || c.getComponent<Canvas>() != nullptr) {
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

std::vector<Layer> layers() {
    std::vector<Layer> out;
    Engine* engine = Engine::currentOrNull();
    if (engine == nullptr) {
        return out;
    }
    // Components are listed in creation order, which the stable sort keeps among equals.
    engine->forEachComponentOf<Canvas>([&out](Canvas& canvas) {
        if (canvas.isDestroying() || !canvas.isActiveAndEnabled()) {
            return;
        }
        Layer layer;
        layer.canvas = &canvas;
        if (locate(layer)) {
            out.push_back(std::move(layer));
        }
    });
    std::stable_sort(out.begin(), out.end(), [](const Layer& a, const Layer& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    return out;
}

}  // namespace

std::vector<Canvas*> UiTraversal::canvases() {
    std::vector<Canvas*> out;
    for (const Layer& layer : layers()) {
        out.push_back(layer.canvas);
    }
    return out;
}

void UiTraversal::walk(const Visitor& before, const Visitor& after) {
    for (Layer& layer : layers()) {
        walkObject(layer.canvas->gameObject(), layer.placement, layer.clip, layer.holes, before,
                   after);
    }
}

}  // namespace glintmoor
