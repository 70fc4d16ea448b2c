/*
 * Turns the engine's enabled renderers into draw items for one camera. collect() works in a fixed
 * order: it empties the list, finds how far each interpolated body is drawn from its real pose,
 * picks the light, sends each renderer to the add function of its kind and sorts at the end.
 * Meshes go out as a model matrix, while lines, particles and sprites append triangles to one
 * shared vertex stream and note their range as first and count. collectForWarmUp() fills the same
 * kind of list without a camera. Corrections and line points are held in members between steps, so
 * one pass must end before another starts on the same collector.
 */
#include "engine/render/SceneCollector.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace glintmoor {
namespace {

// Sprites are authored at 100 picture pixels to the world unit.
constexpr float kPixelsPerUnit = 100.0f;
// Particles fade out over this last part of their lives.
constexpr float kFadeFraction = 0.35f;
// The beam particles carry no usable width of their own; the beam's "_Scale" sets it.
constexpr float kBeamWidthPerScale = 0.3f;

// Each glm call multiplies on the right, so a point is scaled first, then turned, then moved. The
// result has no shear, since lossyScale() gives just one factor per axis; addLine() uses
// localToWorldMatrix() instead.
glm::mat4 worldMatrix(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.position());
    m *= glm::mat4_cast(t.rotation());
    return glm::scale(m, t.lossyScale());
}

// White stands in for a missing material, so multiplying by it leaves a vertex colour unchanged.
glm::vec4 materialColor(const Material* material) {
    return material != nullptr ? material->color.toVec4() : glm::vec4(1.0f);
}

// Solid meshes have no beam drawing of their own: beam materials on them add light.
DrawList::Blend blendOf(DrawList::Shader shader, float alpha, bool flat) {
    // `flat` is true for lines, particles and sprites. They are never Opaque, even at alpha 1,
    // because their vertex colours or pictures may still be see-through. A mesh with an ordinary
    // shader turns from Opaque to Alpha as soon as its material's alpha is below 1.
    switch (shader) {
        case DrawList::Shader::Additive:
            return DrawList::Blend::Additive;
        case DrawList::Shader::BeamLine:
        case DrawList::Shader::BeamParticles:
            return flat ? DrawList::Blend::Glow : DrawList::Blend::Additive;
        default:
            return flat || alpha < 1.0f ? DrawList::Blend::Alpha : DrawList::Blend::Opaque;
    }
}

std::shared_ptr<const ImageData> textureOf(const Material* material) {
    return material != nullptr ? material->texturePicture() : nullptr;
}

void placeInOrder(const Renderer& renderer, DrawList::Item& item) {
    item.layerRank = DrawList::layerRank(renderer.sortingLayerName);
    // A pointer into the renderer, not a copy, so the list must not be used after the renderer is
    // gone.
    item.layerName = &renderer.sortingLayerName;
    item.sortingOrder = renderer.sortingOrder;
}

// Two triangles a-b-c, a-c-d into the stream.
void addQuad(std::vector<DrawList::Vertex>& out, const DrawList::Vertex& a,
             const DrawList::Vertex& b, const DrawList::Vertex& c, const DrawList::Vertex& d) {
    // The corners must follow the outline in order, or the triangles would overlap instead of
    // tiling the quad. The diagonal a-c belongs to both, so four corners become six vertices.
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
    out.push_back(a);
    out.push_back(c);
    out.push_back(d);
}

// A side vector across a strip running along `along` at `point`, facing the viewer.
glm::vec3 stripSide(const glm::vec3& along, const glm::vec3& point, const CameraMatrices& camera) {
    // The cross product is at right angles to both the strip and the line of sight, which shows
    // the strip at its full width. Its length nears zero as the two line up, so it is checked
    // before the division.
    glm::vec3 side = glm::cross(along, camera.toViewer(point));
    float length = glm::length(side);
    // A strip pointing straight at the viewer has no visible side; any will do.
    return length > 1e-6f ? side / length : camera.up;
}

ImageData makeDisc() {
    constexpr int kSize = 32;
    ImageData disc(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Maps pixel centres to the range -1 to 1: x = 0 gives 0.5 / 32 * 2 - 1 = -0.969 and x
            // = 31 gives 0.969. Without the half pixel the disc would sit off centre.
            glm::vec2 d((static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f,
                        (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f);
            float r = glm::length(d);
            // The picture's corners have r above 1 and clamp to fully clear. The next step smooths
            // the slope at the middle and the rim: r = 0.5 stays at 0.5, while r = 0.75 drops from
            // 0.25 to 0.156. The colour stays white throughout, so a particle's tint comes through
            // as it is.
            float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            a = a * a * (3.0f - 2.0f * a);
            disc.setPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255))});
        }
    }
    return disc;
}

}  // namespace

SceneCollector::SceneCollector() : disc_(std::make_shared<const ImageData>(makeDisc())) {}

DrawList::Shader SceneCollector::shaderOf(const Material* material) {
    if (material == nullptr) {
        return DrawList::Shader::Standard;
    }
    const std::string& name = material->shader;
    // An empty name counts as Standard and is not reported.
    if (name == "Standard" || name.empty()) {
        return DrawList::Shader::Standard;
    }
    if (name == "Unlit") {
        return DrawList::Shader::Unlit;
    }
    if (name == "Additive") {
        return DrawList::Shader::Additive;
    }
    if (name == "BeamLine") {
        return DrawList::Shader::BeamLine;
    }
    if (name == "BeamParticles") {
        return DrawList::Shader::BeamParticles;
    }
    // insert() tells whether the name is new. The set is kept from frame to frame, so a wrong name
    // is logged once and not on each collect(), even when several materials share it.
    if (reportedShaders_.insert(name).second) {
        Log::error("render: material \"" + material->name() + "\" names the unknown shader \"" +
                   name + "\"; it draws as Standard");
    }
    return DrawList::Shader::Standard;
}

void SceneCollector::collect(const CameraMatrices& camera, DrawList& out) {
    out.clear();
    // Reset before the early return, so light() gives null and not an old pointer when no engine
    // is running.
    light_ = nullptr;
    Engine* engine = Engine::currentOrNull();
    if (engine == nullptr) {
        return;
    }
    // Must come before the renderers are walked, because drawnMatrix() reads the corrections this
    // leaves behind.
    findDrawnBodies(*engine);
    engine->forEachComponentOf<Light>([&](const Light& light) {
        if (light_ == nullptr && !light.isDestroying() && light.isActiveAndEnabled()) {
            light_ = &light;
        }
    });
    engine->forEachComponentOf<Renderer>([&](Renderer& renderer) {
        if (renderer.isDestroying() || !renderer.isActiveAndEnabled()) {
            return;
        }
        // The static casts below rely on the kind given to the Renderer constructor: a class that
        // passes Mesh must really be a MeshRenderer, and likewise for the others.
        switch (renderer.drawKind()) {
            case Renderer::DrawKind::Mesh:
                addMesh(static_cast<const MeshRenderer&>(renderer), camera, out);
                break;
            case Renderer::DrawKind::Line:
                addLine(static_cast<const LineRenderer&>(renderer), camera, out);
                break;
            case Renderer::DrawKind::Particles:
                addParticles(static_cast<const ParticleSystemRenderer&>(renderer), camera, out);
                break;
            case Renderer::DrawKind::Sprite:
                addSprite(static_cast<const SpriteRenderer&>(renderer), camera, out);
                break;
            case Renderer::DrawKind::Other:
                break;
        }
    });
    // Waits until the walk is over, when the items have their layer, order and distance.
    out.sort();
}

void SceneCollector::findDrawnBodies(const Engine& engine) {
    // Cleared before the service check, so without physics no correction from an earlier frame is
    // applied.
    corrections_.clear();
    const PhysicsWorld* physics = engine.findService<PhysicsWorld>();
    if (physics == nullptr) {
        return;
    }
    physics->drawnBodies(engine.fixedStepFraction(), drawnBodies_);
    for (const PhysicsWorld::DrawnBody& body : drawnBodies_) {
        // Takes the body's real pose to the drawn one; its whole subtree rides along.
        const glm::mat4 real = glm::translate(glm::mat4(1.0f), body.transform->position()) *
                               glm::mat4_cast(body.transform->rotation());
        const glm::mat4 drawn =
            glm::translate(glm::mat4(1.0f), body.position) * glm::mat4_cast(body.rotation);
        // Undoes the real pose, then applies the drawn one. For an unturned body really at x = 2
        // and drawn at x = 1.5 this is a shift of -0.5, so a child at x = 3 is drawn at 2.5.
        // Neither pose holds scale, so the scale in the matrix being corrected is kept.
        corrections_.emplace_back(body.transform, drawn * glm::inverse(real));
    }
}

glm::mat4 SceneCollector::drawnMatrix(const Transform& t, const glm::mat4& world) const {
    if (corrections_.empty()) {
        return world;
    }
    // Climbs from `t` towards the root and stops at the nearest body. Corrections are world-space
    // moves worked out from each body's own pose, so a body below another body uses its own alone;
    // applying both would move it twice.
    for (const Transform* at = &t; at != nullptr; at = at->parent()) {
        for (const auto& [body, correction] : corrections_) {
            if (body == at) {
                return correction * world;
            }
        }
    }
    return world;
}

void SceneCollector::collectForWarmUp(DrawList& out) {
    out.clear();
    light_ = nullptr;
    Engine* engine = Engine::currentOrNull();
    if (engine == nullptr) {
        return;
    }
    // Three copies of one point make a triangle without area: a real draw call that fills no
    // pixels.
    const DrawList::Vertex corner{glm::vec3(0.0f), glm::vec2(0.0f), glm::vec4(1.0f)};
    engine->forEachComponentOf<Renderer>([&](Renderer& component) {
        Renderer* renderer = &component;
        if (component.isDestroying()) {
            return;
        }
        DrawList::Item item;
        item.material = renderer->sharedMaterial().get();
        item.shader = shaderOf(item.material);
        item.image = textureOf(item.material);
        if (auto* mesh = dynamic_cast<MeshRenderer*>(renderer)) {
            if (mesh->mesh == MeshRenderer::Mesh::Convex) {
                return;  // its hull is built when it first draws
            }
            item.blend = blendOf(item.shader, materialColor(item.material).a, false);
            item.isMesh = true;
            item.tiled = true;
            item.mesh = mesh->mesh;
            // Real geometry is drawn here, so it is shrunk to a thousandth of its size.
            item.model = glm::scale(glm::mat4(1.0f), glm::vec3(0.001f));
        } else {
            const bool particles = dynamic_cast<ParticleSystemRenderer*>(renderer) != nullptr;
            auto* sprite = dynamic_cast<SpriteRenderer*>(renderer);
            if (sprite != nullptr) {
                // The shader and picture choices here must stay in step with addSprite() and
                // addParticles(), or the state warmed up is not the one drawn later.
                if (item.shader == DrawList::Shader::Standard) {
                    item.shader = DrawList::Shader::Unlit;
                }
                item.image = sprite->sprite.empty() ? nullptr : ImageData::load(sprite->sprite);
            }
            if (particles && item.image == nullptr &&
                item.shader != DrawList::Shader::BeamParticles) {
                item.image = disc_;
            }
            item.blend = blendOf(item.shader, 1.0f, true);
            item.tiled = dynamic_cast<LineRenderer*>(renderer) != nullptr;
            item.first = out.vertices.size();
            out.vertices.insert(out.vertices.end(), {corner, corner, corner});
            item.count = 3;
        }
        out.items.push_back(std::move(item));
    });
    // Templates a touch will place (a beam, an effect) were read while the scene loaded, and
    // with them their materials; each is warmed up as a mesh (opaque and faded) and flat.
    for (const auto& material : Material::loaded()) {
        DrawList::Item item;
        item.material = material.get();
        item.shader = shaderOf(item.material);
        item.image = textureOf(item.material);
        item.isMesh = true;
        item.tiled = true;
        item.mesh = MeshRenderer::Mesh::Quad;
        item.model = glm::scale(glm::mat4(1.0f), glm::vec3(0.001f));
        // For ordinary shaders alpha 1 gives Opaque and 0.5 gives Alpha. Additive and beam shaders
        // ignore alpha, so they get the same blend twice.
        for (float alpha : {1.0f, 0.5f}) {
            item.blend = blendOf(item.shader, alpha, false);
            out.items.push_back(item);
        }
        item.isMesh = false;
        item.blend = blendOf(item.shader, 1.0f, true);
        // Lines are tiled and the other flat kinds are not, and a template's material may serve
        // either.
        for (bool tiled : {false, true}) {
            item.tiled = tiled;
            item.first = out.vertices.size();
            out.vertices.insert(out.vertices.end(), {corner, corner, corner});
            item.count = 3;
            out.items.push_back(item);
        }
        // Particles of a material without a picture draw the soft disc.
        if (item.image == nullptr && item.shader != DrawList::Shader::BeamParticles) {
            item.image = disc_;
            item.tiled = false;
            item.first = out.vertices.size();
            // item.count is still 3 from the loop above.
            out.vertices.insert(out.vertices.end(), {corner, corner, corner});
            out.items.push_back(item);
        }
    }
}

void SceneCollector::addMesh(const MeshRenderer& renderer, const CameraMatrices& camera,
                             DrawList& out) {
    // Fewer than four points cannot enclose a volume, so there is no hull to draw.
    if (renderer.mesh == MeshRenderer::Mesh::Convex && renderer.convexPoints.size() < 4) {
        return;
    }
    DrawList::Item item;
    // The item keeps a bare pointer. The renderer's own materials list keeps the material alive,
    // so the draw list must be used before that list changes.
    item.material = renderer.sharedMaterial().get();
    item.shader = shaderOf(item.material);
    item.blend = blendOf(item.shader, materialColor(item.material).a, false);
    item.image = textureOf(item.material);
    item.isMesh = true;
    item.tiled = true;
    item.mesh = renderer.mesh;
    item.convex = renderer.mesh == MeshRenderer::Mesh::Convex ? &renderer : nullptr;
    item.model = drawnMatrix(renderer.transform(), worldMatrix(renderer.transform()));
    // Moving before sizing keeps meshSize from stretching the offset: with centre (0, 1, 0) and
    // size (2, 2, 2) the shape sits one unit up in the object's frame, not two.
    item.model = glm::translate(item.model, renderer.meshCenter);
    item.model = glm::scale(item.model, renderer.meshSize);
    // Column 3 is where the mesh's centre ends up in the world, so sorting takes meshCenter into
    // account.
    item.distance = camera.sortDistance(glm::vec3(item.model[3]));
    placeInOrder(renderer, item);
    out.items.push_back(std::move(item));
}

void SceneCollector::addLine(const LineRenderer& renderer, const CameraMatrices& camera,
                             DrawList& out) {
    const int count = renderer.positionCount();
    if (count < 2) {
        return;
    }
    points_.clear();
    if (renderer.useWorldSpace) {
        points_.assign(renderer.positions.begin(), renderer.positions.end());
    } else {
        const glm::mat4 m =
            drawnMatrix(renderer.transform(), renderer.transform().localToWorldMatrix());
        for (const glm::vec3& p : renderer.positions) {
            points_.emplace_back(m * glm::vec4(p, 1.0f));
        }
    }
    // Repeating the first point draws the closing segment: a square's four points become five and
    // give four quads. With two points the closing segment would only retrace the first, so such a
    // line stays open.
    if (renderer.loop && count > 2) {
        points_.push_back(points_.front());
    }
    float total = 0.0f;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        total += glm::length(points_[i] - points_[i - 1]);
    }
    // All points coincide, so there is nothing to draw, and `along / total` below would divide by
    // zero.
    if (total <= 0.0f) {
        return;
    }

    DrawList::Item item;
    item.material = renderer.sharedMaterial().get();
    item.shader = shaderOf(item.material);
    item.blend = blendOf(item.shader, 1.0f, true);
    item.image = textureOf(item.material);
    item.tiled = true;
    item.first = out.vertices.size();
    placeInOrder(renderer, item);

    const glm::vec4 tint = materialColor(item.material);
    const glm::vec4 startColor = renderer.startColor.toVec4() * tint;
    const glm::vec4 endColor = renderer.endColor.toVec4() * tint;
    const std::size_t n = points_.size();
    const bool closed = renderer.loop && count > 2;
    glm::vec3 centre(0.0f);
    float along = 0.0f;
    DrawList::Vertex previousA;
    DrawList::Vertex previousB;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& p = points_[i];
        if (i > 0) {
            along += glm::length(p - points_[i - 1]);
        }
        // The strip turns with the mean of the segments on either side, so corners join.
        glm::vec3 in = i > 0 ? p - points_[i - 1] : (closed ? p - points_[n - 2] : glm::vec3(0));
        // In a closed path the last point repeats the first, so the neighbour before the start is
        // points_[n - 2] and the one after the end is points_[1]. Both ends then get the same
        // direction. At the ends of an open path the missing side is zero and the one real segment
        // decides.
        glm::vec3 outDir =
            i + 1 < n ? points_[i + 1] - p : (closed ? points_[1] - p : glm::vec3(0.0f));
        // Gives zero for a tiny vector instead of dividing by it, so repeated points add nothing
        // to the direction.
        auto unit = [](const glm::vec3& v) {
            float l = glm::length(v);
            return l > 1e-6f ? v / l : glm::vec3(0.0f);
        };
        // Both sides are brought to length one first, so a long segment does not outweigh a short
        // one.
        glm::vec3 tangent = unit(unit(in) + unit(outDir));
        // The two directions cancel when the path doubles straight back. The outgoing one is then
        // used, or the incoming one if that is zero too.
        if (tangent == glm::vec3(0.0f)) {
            tangent = unit(outDir) != glm::vec3(0.0f) ? unit(outDir) : unit(in);
        }
        // Goes by length, not by point number. With segments of 1 and 3 units the middle point has
        // t = 0.25, and widths from 0.2 to 0.6 give 0.3 there.
        const float t = along / total;
        const float width = renderer.startWidth + (renderer.endWidth - renderer.startWidth) * t;
        const glm::vec3 side = stripSide(tangent, p, camera) * (width * 0.5f);
        const glm::vec4 color = startColor + (endColor - startColor) * t;
        DrawList::Vertex a{p - side, {t, 0.0f}, color};
        DrawList::Vertex b{p + side, {t, 1.0f}, color};
        if (i > 0) {
            // Joins the previous point's pair of edge vertices to this one's, so n points give n -
            // 1 quads.
            addQuad(out.vertices, previousA, a, b, previousB);
        }
        previousA = a;
        previousB = b;
        centre += p;
    }
    item.count = out.vertices.size() - item.first;
    item.distance = camera.sortDistance(centre / static_cast<float>(n));
    out.items.push_back(std::move(item));
}

void SceneCollector::addParticles(const ParticleSystemRenderer& renderer,
                                  const CameraMatrices& camera, DrawList& out) {
    const ParticleSystem* system = renderer.gameObject().getComponent<ParticleSystem>();
    if (system == nullptr || system->getParticles().empty()) {
        return;
    }
    DrawList::Item item;
    item.material = renderer.sharedMaterial().get();
    item.shader = shaderOf(item.material);
    item.blend = blendOf(item.shader, 1.0f, true);
    item.image = textureOf(item.material);
    // A beam material without a texture keeps its null picture; the soft disc is only for ordinary
    // particles.
    const bool beam = item.shader == DrawList::Shader::BeamParticles;
    if (item.image == nullptr && !beam) {
        item.image = disc_;
    }
    item.first = out.vertices.size();
    placeInOrder(renderer, item);

    const glm::vec4 tint = materialColor(item.material);
    const glm::vec3 forward = system->transform().transformDirection(glm::vec3(0, 0, 1));
    static const int kScaleId = Material::propertyId("_Scale");
    // A "_Scale" of 1 gives a width of 0.3, and below about 0.17 the floor of 0.05 takes over. The
    // material cannot be null when `beam` is true, since shaderOf() answers Standard for null.
    const float beamWidth =
        beam ? std::max(0.05f, kBeamWidthPerScale * item.material->getFloat(kScaleId)) : 0.0f;
    for (const ParticleSystem::Particle& particle : system->getParticles()) {
        glm::vec4 color = particle.startColor.toColor().toVec4() * tint;
        // Particles set by hand have an infinite lifetime by default, and infinity over infinity
        // is not a number; they skip the fade and keep their full alpha.
        if (std::isfinite(particle.startLifetime) && particle.startLifetime > 0.0f) {
            float life = particle.remainingLifetime / particle.startLifetime;
            // With a lifetime of 5 seconds the fade starts at 1.75 seconds left; at 0.7 left, life
            // is 0.14 and alpha is multiplied by 0.4.
            color.a *= std::clamp(life / kFadeFraction, 0.0f, 1.0f);
        }
        const glm::vec3 p = system->worldPosition(particle);
        if (beam) {
            // A stretched particle runs from its position along the beam by its length.
            const glm::vec3 end = p + forward * particle.startSize3D.z;
            // Worked out once, at the start point, and used at both ends, so the beam's edges stay
            // parallel.
            const glm::vec3 side = stripSide(forward, p, camera) * (beamWidth * 0.5f);
            addQuad(out.vertices, {p - side, {0, 0}, color}, {end - side, {1, 0}, color},
                    {end + side, {1, 1}, color}, {p + side, {0, 1}, color});
        } else {
            // Built from the camera's own axes, so the quad faces the view whatever the object's
            // rotation; startSize3D.z plays no part here.
            const glm::vec3 right = camera.right * (particle.startSize3D.x * 0.5f);
            const glm::vec3 up = camera.up * (particle.startSize3D.y * 0.5f);
            addQuad(out.vertices, {p - right - up, {0, 0}, color}, {p + right - up, {1, 0}, color},
                    {p + right + up, {1, 1}, color}, {p - right + up, {0, 1}, color});
        }
    }
    item.count = out.vertices.size() - item.first;
    // The whole system is one item and sorts by its object's position, not particle by particle.
    item.distance = camera.sortDistance(system->transform().position());
    out.items.push_back(std::move(item));
}

void SceneCollector::addSprite(const SpriteRenderer& renderer, const CameraMatrices& camera,
                               DrawList& out) {
    if (renderer.sprite.empty()) {
        return;
    }
    std::shared_ptr<const ImageData> image = ImageData::load(renderer.sprite);
    // A picture that did not load or has no pixels draws nothing.
    if (image == nullptr || image->empty()) {
        return;
    }
    DrawList::Item item;
    item.material = renderer.sharedMaterial().get();
    item.shader = item.material != nullptr ? shaderOf(item.material) : DrawList::Shader::Unlit;
    if (item.shader == DrawList::Shader::Standard) {
        item.shader = DrawList::Shader::Unlit;  // pictures keep their own colours
    }
    item.blend = blendOf(item.shader, 1.0f, true);
    item.image = image;
    item.first = out.vertices.size();
    placeInOrder(renderer, item);

    // The quad lies in the object's own x-y plane and turns and scales with it, unlike particles,
    // which follow the camera's axes.
    const glm::mat4 m = drawnMatrix(renderer.transform(), worldMatrix(renderer.transform()));
    // Half the size in world units, measured from the centre: a picture 200 pixels wide gives hx =
    // 1 and spans 2 units before the object's scale.
    const float hx = static_cast<float>(image->width()) / kPixelsPerUnit * 0.5f;
    const float hy = static_cast<float>(image->height()) / kPixelsPerUnit * 0.5f;
    auto at = [&m](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    // Flipping swaps texture coordinates and leaves the corners where they are, so the quad's
    // outline and winding do not change.
    const float u0 = renderer.flipX ? 1.0f : 0.0f;
    const float v0 = renderer.flipY ? 1.0f : 0.0f;
    const glm::vec4 color = renderer.color.toVec4() * materialColor(item.material);
    addQuad(out.vertices, {at(-hx, -hy), {u0, v0}, color}, {at(hx, -hy), {1 - u0, v0}, color},
            {at(hx, hy), {1 - u0, 1 - v0}, color}, {at(-hx, hy), {u0, 1 - v0}, color});
    item.count = out.vertices.size() - item.first;
    item.distance = camera.sortDistance(glm::vec3(m[3]));
    out.items.push_back(std::move(item));
}

}  // namespace glintmoor
