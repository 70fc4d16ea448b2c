/*
 * Works out where canvas objects land on the screen. A placement starts as the whole screen and is
 * narrowed by childOf one generation at a time, so parents must be placed before their children;
 * placementOf does this for a single object by climbing to the canvas root and coming back down.
 * Rects stay free of scale and rotation, which gather in the matrix instead, and corners, bounds
 * and hit tests apply that matrix on demand.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace glintmoor {
namespace {

glm::mat3 translation(glm::vec2 t) {
    glm::mat3 m(1.0f);
    // GLM matrices are indexed by column, so the third column holds the shift.
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

}  // namespace

std::array<glm::vec2, 4> UiLayout::Placement::corners() const {
    return {toScreenPoint({rect.x, rect.y}), toScreenPoint({rect.z, rect.y}),
            toScreenPoint({rect.z, rect.w}), toScreenPoint({rect.x, rect.w})};
}

// The upright box around the four transformed corners, larger than the shape itself when it is
// turned by an odd angle.
glm::vec4 UiLayout::Placement::bounds() const {
    auto c = corners();
    glm::vec2 lo = c[0];
    glm::vec2 hi = c[0];
    for (const glm::vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x, hi.y};
}

// Takes the point back into unscaled space, where the test is a plain box test even for a rotated
// rect. Points on the border count as inside.
bool UiLayout::Placement::contains(glm::vec2 screen) const {
    float det = glm::determinant(toScreen);
    if (std::abs(det) < 1e-12f) {
        return false;  // scaled to nothing
    }
    glm::vec2 p = glm::vec2(glm::inverse(toScreen) * glm::vec3(screen, 1.0f));
    return p.x >= rect.x && p.x <= rect.z && p.y >= rect.y && p.y <= rect.w;
}

UiLayout::Placement UiLayout::screen() {
    Placement p;
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    p.rect = {0.0f, 0.0f, w, h};
    p.canvasScale = RectTransform::canvasScale(w, h);
    return p;
}

bool UiLayout::isCanvasRoot(const GameObject& object) {
    if (object.getComponent<Canvas>() == nullptr) {
        return false;
    }
    // A canvas nested in another is not a root and is laid out like an ordinary child.
    for (Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject().getComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

UiLayout::Placement UiLayout::childOf(const Placement& parent, const GameObject& child) {
    Placement out;
    out.canvasScale = parent.canvasScale;
    const float s = parent.canvasScale;
    glm::vec2 p0(parent.rect.x, parent.rect.y);
    glm::vec2 p1(parent.rect.z, parent.rect.w);
    glm::vec2 pivot(0.5f);
    const auto* rt = child.getComponent<RectTransform>();
    if (rt == nullptr) {
        out.rect = parent.rect;
    } else {
        pivot = rt->pivot;
        glm::vec2 a0 = p0 + rt->anchorMin * (p1 - p0);
        glm::vec2 a1 = p0 + rt->anchorMax * (p1 - p0);
        // Anchors that coincide make sizeDelta the whole size; anchors apart make it an addition
        // to the stretch between them. In a parent from 0 to 1000 at scale 2, with anchors and
        // pivot at 0.5, sizeDelta 200 and position 100, size is 400, at is 700 and the rect runs
        // from 500 to 900.
        glm::vec2 size = (a1 - a0) + rt->sizeDelta * s;
        glm::vec2 at = a0 + (a1 - a0) * pivot + rt->anchoredPosition * s;
        glm::vec2 lo = at - size * pivot;
        out.rect = {lo.x, lo.y, lo.x + size.x, lo.y + size.y};
    }
    const Transform& t = child.transform();
    glm::vec2 scale(t.localScale().x, t.localScale().y);
    if (const auto* button = child.getComponent<Button>();
        button != nullptr && button->isActiveAndEnabled()) {
        scale *= button->scaleNow();
    }
    // The direction the turned x axis takes in the screen plane gives the z rotation.
    glm::vec3 turned = t.localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    float angle = std::atan2(turned.y, turned.x);
    if (scale == glm::vec2(1.0f) && std::abs(angle) < 1e-6f) {
        out.toScreen = parent.toScreen;
        return out;
    }
    glm::vec2 at(out.rect.x + (out.rect.z - out.rect.x) * pivot.x,
                 out.rect.y + (out.rect.w - out.rect.y) * pivot.y);
    float c = std::cos(angle);
    float sn = std::sin(angle);
    glm::mat3 rs(1.0f);
    rs[0] = glm::vec3(c * scale.x, sn * scale.x, 0.0f);
    rs[1] = glm::vec3(-sn * scale.y, c * scale.y, 0.0f);
    // Read from the right: the pivot moves to the origin, is scaled and turned there, moves back,
    // and then the parent's matrix applies. Without the two shifts the object would swing about
    // the space's origin.
    out.toScreen = parent.toScreen * translation(at) * rs * translation(-at);
    return out;
}

UiLayout::Placement UiLayout::placementOf(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o != nullptr;) {
        if (isCanvasRoot(*o)) {
            break;
        }
        chain.push_back(o);
        Transform* parent = o->transform().parent();
        o = parent != nullptr ? &parent->gameObject() : nullptr;
    }
    Placement p = screen();
    // The chain was gathered from the object upwards, so it is walked backwards to place the
    // outermost ancestor first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        p = childOf(p, **it);
    }
    return p;
}

}  // namespace glintmoor
