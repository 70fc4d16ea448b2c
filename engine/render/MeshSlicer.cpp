#include "engine/render/MeshSlicer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ObjectCloner.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sliceable.h"

namespace glintmoor {
namespace {

// Closer to the plane than this counts as on it: a face lying in the plane is not a cut.
constexpr float kOnPlane = 1e-4f;

struct LocalPlane {
    glm::vec3 normal;
    float distance;
    float at(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }
};

// The world plane in the frame of `t`: with x = M·l, dot(n, M·l) + d = dot(Mᵀn, l) + d, which
// holds for scaled frames too. The normal is not unit length there; only signs matter.
LocalPlane toLocal(const Transform& t, const glm::vec3& normal, float distance) {
    glm::mat4 m = t.localToWorldMatrix();
    glm::vec3 n = glm::transpose(glm::mat3(m)) * normal;
    float d = glm::dot(normal, glm::vec3(m[3])) + distance;
    return {n, d};
}

// Which sides of the plane the renderer's shape reaches: bit 1 positive, bit 2 negative.
int sidesReached(const MeshRenderer& renderer, const glm::vec3& normal, float distance) {
    LocalPlane plane = toLocal(renderer.transform(), normal, distance);
    float scale = std::max(glm::length(plane.normal), 1e-12f);
    int sides = 0;
    for (const glm::vec3& p : renderer.outlinePoints()) {
        float f = plane.at(p) / scale;
        if (f > kOnPlane) {
            sides |= 1;
        } else if (f < -kOnPlane) {
            sides |= 2;
        }
    }
    return sides;
}

// A box cut across one of its own axes stays a box: only its centre and size change.
bool trimBox(MeshRenderer& r, const LocalPlane& plane, float side) {
    glm::vec3 n = plane.normal;
    int axis = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::fabs(n[i]) > std::fabs(n[axis])) {
            axis = i;
        }
    }
    float len = glm::length(n);
    for (int i = 0; i < 3; ++i) {
        if (i != axis && std::fabs(n[i]) > 1e-5f * len) {
            return false;
        }
    }
    float cut = -plane.distance / n[axis];
    float half = std::fabs(r.meshSize[axis]) * 0.5f;
    float lo = r.meshCenter[axis] - half;
    float hi = r.meshCenter[axis] + half;
    if (side * n[axis] > 0.0f) {
        lo = std::max(lo, cut);
    } else {
        hi = std::min(hi, cut);
    }
    if (hi - lo <= kOnPlane) {
        r.setEnabled(false);
        return true;
    }
    r.meshCenter[axis] = (lo + hi) * 0.5f;
    r.meshSize[axis] = hi - lo;
    return true;
}

// Any other shape becomes the convex hull of its outline points on the kept side and the points
// where the segments between the two sides cross the plane: every edge of the hull is among
// those segments, so this is the exact half of the hull.
void trimHull(MeshRenderer& r, const LocalPlane& plane, float side) {
    std::vector<glm::vec3> points = r.outlinePoints();
    std::vector<float> f(points.size());
    float scale = std::max(glm::length(plane.normal), 1e-12f);
    for (std::size_t i = 0; i < points.size(); ++i) {
        f[i] = side * plane.at(points[i]) / scale;
    }
    std::vector<glm::vec3> kept;
    bool beyondPlane = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (f[i] >= -kOnPlane) {
            kept.push_back(points[i]);
            beyondPlane = beyondPlane || f[i] > kOnPlane;
        }
        if (f[i] <= kOnPlane) {
            continue;
        }
        for (std::size_t j = 0; j < points.size(); ++j) {
            if (f[j] < -kOnPlane) {
                kept.push_back(points[i] + (points[j] - points[i]) * (f[i] / (f[i] - f[j])));
            }
        }
    }
    if (!beyondPlane) {
        r.setEnabled(false);
        return;
    }
    r.mesh = MeshRenderer::Mesh::Convex;
    r.convexPoints = std::move(kept);
}

// Keeps the part of every mesh of `part` on one side (+1 positive, -1 negative); a mesh with
// nothing on that side stops drawing.
void trimToSide(GameObject& part, const glm::vec3& normal, float distance, float side) {
    for (MeshRenderer* r : part.getComponentsInChildren<MeshRenderer>(true)) {
        int sides = sidesReached(*r, normal, distance);
        int wanted = side > 0.0f ? 1 : 2;
        if ((sides & wanted) == 0) {
            r->setEnabled(false);
            continue;
        }
        if (sides == wanted) {
            continue;
        }
        LocalPlane plane = toLocal(r->transform(), normal, distance);
        if (r->mesh != MeshRenderer::Mesh::Cube || !trimBox(*r, plane, side)) {
            trimHull(*r, plane, side);
        }
    }
}

}  // namespace

MeshSlicer::MeshSlicer() {
    hook_ = Engine::current().addHook(hookPlace, [this](float) { deliver(); });
}

MeshSlicer::~MeshSlicer() {
    if (Engine* engine = Engine::currentOrNull()) {
        engine->removeHook(hook_);
    }
}

MeshSlicer& MeshSlicer::instance() {
    return Engine::current().service<MeshSlicer>();
}

void MeshSlicer::slice(Sliceable& target, const glm::vec3& normal, float distance, int sliceId,
                       Callback callback) {
    assert(glm::length(normal) > 0.0f && "a slicing plane needs a normal");
    Pending p{Engine::current().frameCount(),
              std::move(callback),
              &target.gameObject(),
              nullptr,
              nullptr,
              false};
    GameObject& character = target.gameObject();
    bool idUsed =
        std::find(target.usedIds_.begin(), target.usedIds_.end(), sliceId) != target.usedIds_.end();
    target.usedIds_.push_back(sliceId);

    bool crossed = false;
    for (MeshRenderer* r : character.getComponentsInChildren<MeshRenderer>(true)) {
        crossed = crossed || sidesReached(*r, normal, distance) == 3;
    }
    if (character.isDestroying() || target.cut_ || idUsed || !crossed) {
        pending_.push_back(std::move(p));
        return;
    }
    target.cut_ = true;
    {
        // The parts stay hidden, their hooks unrun, until the cut is reported.
        Engine::ConstructionScope scope;
        Transform* parent = character.transform().parent();
        GameObject* neg = ObjectCloner::clone(character, parent);
        neg->setActive(false);
        neg->setName(character.name() + "_Neg");
        GameObject* pos = ObjectCloner::clone(character, parent);
        pos->setActive(false);
        pos->setName(character.name() + "_Pos");
        trimToSide(*neg, normal, distance, -1.0f);
        trimToSide(*pos, normal, distance, 1.0f);
        p.neg = neg;
        p.pos = pos;
    }
    p.sliced = true;
    pending_.push_back(std::move(p));
}

void MeshSlicer::deliver() {
    std::uint64_t frame = Engine::current().frameCount();
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->askedInFrame < frame) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) {
        Result result;
        if (p.sliced && p.neg && p.pos) {
            p.neg->setActive(p.original ? p.original->activeSelf() : true);
            p.pos->setActive(p.original ? p.original->activeSelf() : true);
            // The original is only hidden, not destroyed: timers it owns (a dying man's fail
            // timer) must still run, and the scene clears it at the next load.
            if (p.original) {
                p.original->setActive(false);
            }
            result = {true, p.neg, p.pos};
        } else if (p.sliced) {
            // The parts went with their parent before the cut was done.
            Object::destroy(p.neg.get());
            Object::destroy(p.pos.get());
        }
        if (p.callback) {
            p.callback(result);
        }
    }
}

}  // namespace glintmoor
