/*
 * Turns interface graphics into lists of loose triangles, three vertices apiece, carrying
 * position, picture coordinates and colour. An image goes through addImage, which first settles
 * the aspect, then picks a plain quad, a nine-slice grid or a partial fill, and appends the result
 * to the caller's list. Holes are handled apart from that: cutHole takes a finished list and clips
 * it triangle by triangle with the half-plane clipper, whose polygons are fanned back into
 * triangles. Nothing is stored between calls.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/ImageData.h"
#include "engine/ui/Image.h"

namespace glintmoor {
namespace {

using Vertex = SpriteBatch::Vertex;

// Makes a vertex at p with the picture coordinates p would have if uv were stretched over rect. A
// side of zero length gives fraction 0 instead of a division by zero.
Vertex at(glm::vec2 p, glm::vec4 rect, glm::vec4 uv, glm::vec4 color) {
    glm::vec2 size(rect.z - rect.x, rect.w - rect.y);
    glm::vec2 t((size.x != 0.0f ? (p.x - rect.x) / size.x : 0.0f),
                (size.y != 0.0f ? (p.y - rect.y) / size.y : 0.0f));
    return {p, glm::vec2(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y), color};
}

// Blends position, picture coordinates and colour alike, so a cut edge looks the same as before
// the cut.
Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
            a.color + (b.color - a.color) * t};
}

// Sutherland-Hodgman against one half-plane: keeps the side where sign * (p[axis] - edge) >= 0.
std::vector<Vertex> clipHalf(const std::vector<Vertex>& poly, int axis, float edge, float sign) {
    std::vector<Vertex> out;
    if (poly.empty()) {
        return out;
    }
    // Points exactly on the edge count as inside whichever sign is used, so neighbouring pieces
    // share their border without a gap.
    auto inside = [&](const Vertex& v) { return sign * (v.position[axis] - edge) >= 0.0f; };
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vertex& a = poly[i];
        const Vertex& b = poly[(i + 1) % poly.size()];
        bool ina = inside(a);
        bool inb = inside(b);
        if (ina) {
            out.push_back(a);
        }
        if (ina != inb) {
            // The two ends lie on different sides here, so their coordinates differ and the
            // division is sound. With the edge at 10 and ends at 4 and 16, t is 0.5.
            float t = (edge - a.position[axis]) / (b.position[axis] - a.position[axis]);
            out.push_back(lerp(a, b, t));
        }
    }
    return out;
}

// Works for convex polygons, which clipping a triangle by half-planes yields. Fewer than three
// points add nothing, and writing the test as i + 1 keeps an empty polygon from wrapping the
// unsigned size.
void fan(UiGeometry::Vertices& out, const std::vector<Vertex>& poly) {
    for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
        out.push_back(poly[0]);
        out.push_back(poly[i]);
        out.push_back(poly[i + 1]);
    }
}

void addSliced(UiGeometry::Vertices& out, const ImageData& picture, glm::vec4 rect, glm::vec4 color,
               float borderScale) {
    glm::vec4 b = picture.border * borderScale;  // l, b, r, t
    float w = rect.z - rect.x;
    float h = rect.w - rect.y;
    // A rect narrower than its borders shrinks them evenly rather than folding over.
    if (b.x + b.z > w && b.x + b.z > 0.0f) {
        // For a width of 30 and borders of 20 and 40, k is 0.5 and the borders become 10 and 20.
        // The middle column then has no width and is skipped below.
        float k = w / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > h && b.y + b.w > 0.0f) {
        float k = h / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    float pw = static_cast<float>(picture.width());
    float ph = static_cast<float>(picture.height());
    float xs[4] = {rect.x, rect.x + b.x, rect.z - b.z, rect.z};
    float ys[4] = {rect.y, rect.y + b.y, rect.w - b.w, rect.w};
    // Picture coordinates come from the unscaled border, so a shrunk or scaled border still shows
    // the whole of its part of the picture.
    float us[4] = {0.0f, picture.border.x / pw, 1.0f - picture.border.z / pw, 1.0f};
    float vs[4] = {0.0f, picture.border.y / ph, 1.0f - picture.border.w / ph, 1.0f};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) {
                continue;
            }
            UiGeometry::addQuad(out, {xs[i], ys[j], xs[i + 1], ys[j + 1]},
                                {us[i], vs[j], us[i + 1], vs[j + 1]}, color);
        }
    }
}

// Fills a wedge around the centre with triangles that reach out to the rect's sides. The amount
// must be above 0, since the angles are divided by the sweep; addImage returns earlier for an
// empty fill.
void addRadial(UiGeometry::Vertices& out, const Image& image, float amount, glm::vec4 rect,
               glm::vec4 color) {
    constexpr float kPi = std::numbers::pi_v<float>;
    // With y pointing up, the origins 0 to 3 start at the bottom, right, top and left.
    const float startAngles[4] = {-kPi / 2.0f, 0.0f, kPi / 2.0f, kPi};
    float start = startAngles[std::clamp(image.fillOrigin, 0, 3)];
    float sweep = amount * 2.0f * kPi * (image.fillClockwise ? -1.0f : 1.0f);
    glm::vec2 c((rect.x + rect.z) * 0.5f, (rect.y + rect.w) * 0.5f);
    glm::vec2 half((rect.z - rect.x) * 0.5f, (rect.w - rect.y) * 0.5f);
    if (half.x <= 0.0f || half.y <= 0.0f) {
        return;
    }
    // The wedge's outline on the rect: where its two edges leave it, and the corners between.
    std::vector<float> angles{start};
    float cornerAngles[4] = {std::atan2(half.y, half.x), std::atan2(half.y, -half.x),
                             std::atan2(-half.y, -half.x), std::atan2(-half.y, half.x)};
    std::vector<float> between;
    for (float corner : cornerAngles) {
        // atan2 keeps corners between -pi and pi, but a sweep may run beyond that, so the corners
        // are also tried whole turns away.
        for (int turn = -2; turn <= 2; ++turn) {
            float a = corner + static_cast<float>(turn) * 2.0f * kPi;
            // The fraction of the sweep at which the corner is met, valid for both directions
            // because sweep carries the sign. On a square, a clockwise quarter from the top has
            // start pi/2 and sweep -pi/2, so the corner at pi/4 gives 0.5 and splits the wedge
            // into two triangles.
            float d = (a - start) / sweep;
            if (d > 0.0f && d < 1.0f) {
                between.push_back(a);
            }
        }
    }
    std::sort(between.begin(), between.end(),
              [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    angles.insert(angles.end(), between.begin(), between.end());
    angles.push_back(start + sweep);
    glm::vec4 uv(0.0f, 0.0f, 1.0f, 1.0f);
    auto edgePoint = [&](float a) {
        glm::vec2 d(std::cos(a), std::sin(a));
        // Distance along the ray to the vertical sides, and next to the horizontal ones; the
        // nearer is where the ray leaves the rect. A ray parallel to a pair of sides gets a huge
        // distance, so the other pair decides.
        float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    Vertex centre = at(c, rect, uv, color);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        out.push_back(centre);
        out.push_back(at(edgePoint(angles[i]), rect, uv, color));
        out.push_back(at(edgePoint(angles[i + 1]), rect, uv, color));
    }
}

}  // namespace

void UiGeometry::addQuad(Vertices& out, glm::vec4 rect, glm::vec4 uv, glm::vec4 color) {
    Vertex bl{{rect.x, rect.y}, {uv.x, uv.y}, color};
    Vertex br{{rect.z, rect.y}, {uv.z, uv.y}, color};
    Vertex tr{{rect.z, rect.w}, {uv.z, uv.w}, color};
    Vertex tl{{rect.x, rect.w}, {uv.x, uv.w}, color};
    // Two triangles sharing the diagonal from bottom left to top right, both counter-clockwise
    // with y up.
    out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

glm::vec4 UiGeometry::fitAspect(glm::vec4 rect, float width, float height) {
    float w = rect.z - rect.x;
    float h = rect.w - rect.y;
    if (width <= 0.0f || height <= 0.0f || w <= 0.0f || h <= 0.0f) {
        return rect;
    }
    float aspect = width / height;
    glm::vec2 c((rect.x + rect.z) * 0.5f, (rect.y + rect.w) * 0.5f);
    // A 200 x 100 rect with a square picture has 2 > 1, so the width drops to 100 and 50 is left
    // free on either side.
    if (w / h > aspect) {
        w = h * aspect;
    } else {
        h = w / aspect;
    }
    return {c.x - w * 0.5f, c.y - h * 0.5f, c.x + w * 0.5f, c.y + h * 0.5f};
}

void UiGeometry::addImage(Vertices& out, const Image& image, const ImageData* picture,
                          glm::vec4 rect, glm::vec4 color, float borderScale) {
    // A nine-slice keeps its full rect, because its middle is meant to stretch.
    if (image.preserveAspect && picture != nullptr && image.type != Image::Type::Sliced) {
        rect = fitAspect(rect, static_cast<float>(picture->width()),
                         static_cast<float>(picture->height()));
    }
    const glm::vec4 full(0.0f, 0.0f, 1.0f, 1.0f);
    switch (image.type) {
        case Image::Type::Simple:
            addQuad(out, rect, full, color);
            return;
        case Image::Type::Sliced:
            if (picture != nullptr && picture->border != glm::vec4(0.0f)) {
                addSliced(out, *picture, rect, color, borderScale);
            } else {
                addQuad(out, rect, full, color);
            }
            return;
        case Image::Type::Filled:
            break;
    }
    float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) {
        return;
    }
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal: {
            // The rect and the picture range are cut by the same fraction, so the picture is
            // uncovered rather than squeezed. An amount of 0.25 from the right on a width of 200
            // draws the last 50 pixels with u from 0.75 to 1.
            float w = (rect.z - rect.x) * amount;
            if (image.fillOrigin == 1) {
                addQuad(out, {rect.z - w, rect.y, rect.z, rect.w},
                        {1.0f - amount, 0.0f, 1.0f, 1.0f}, color);
            } else {
                addQuad(out, {rect.x, rect.y, rect.x + w, rect.w}, {0.0f, 0.0f, amount, 1.0f},
                        color);
            }
            return;
        }
        case Image::FillMethod::Vertical: {
            float h = (rect.w - rect.y) * amount;
            if (image.fillOrigin == 1) {
                addQuad(out, {rect.x, rect.w - h, rect.z, rect.w},
                        {0.0f, 1.0f - amount, 1.0f, 1.0f}, color);
            } else {
                addQuad(out, {rect.x, rect.y, rect.z, rect.y + h}, {0.0f, 0.0f, 1.0f, amount},
                        color);
            }
            return;
        }
        case Image::FillMethod::Radial360:
            if (amount >= 1.0f) {
                addQuad(out, rect, full, color);
            } else {
                addRadial(out, image, amount, rect, color);
            }
            return;
    }
}

UiGeometry::Vertices UiGeometry::cutHole(const Vertices& in, glm::vec4 hole) {
    Vertices out;
    for (std::size_t i = 0; i + 2 < in.size(); i += 3) {
        std::vector<Vertex> tri{in[i], in[i + 1], in[i + 2]};
        // The outside of a box as four convex pieces: left, right, and below and above between.
        fan(out, clipHalf(tri, 0, hole.x, -1.0f));
        fan(out, clipHalf(tri, 0, hole.z, 1.0f));
        // Limiting the last two pieces to the hole's width keeps them from overlapping the left
        // and right ones, which would draw translucent colours twice.
        std::vector<Vertex> middle = clipHalf(clipHalf(tri, 0, hole.x, 1.0f), 0, hole.z, -1.0f);
        fan(out, clipHalf(middle, 1, hole.y, -1.0f));
        fan(out, clipHalf(middle, 1, hole.w, 1.0f));
    }
    return out;
}

}  // namespace glintmoor
