#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/CameraMatrices.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageData.h"

namespace glintmoor {

class Engine;
class Light;
class LineRenderer;
class Material;
class MeshRenderer;
class ParticleSystemRenderer;
class SpriteRenderer;
class Transform;

// Walks the running engine's renderers and fills a draw list for one camera: solid meshes with
// their model matrices, and lines, particles and sprites built facing the camera. Only active,
// enabled renderers on active objects draw. A rigid body that asks for interpolation is drawn,
// with everything below it, between its last two physics poses (PhysicsWorld::drawnPose).
class SceneCollector {
public:
    SceneCollector();

    void collect(const CameraMatrices& camera, DrawList& out);
    // One item for every renderer of the engine, active or not, drawn or empty, with the
    // shader, blend, picture and mesh it will draw with, and a stand-in triangle where it would
    // build its geometry: drawing the list once compiles every state the scene can need and
    // uploads every picture, so their first real use costs nothing.
    void collectForWarmUp(DrawList& out);
    // The first active Light met by the last collect(); null when the scene has none.
    const Light* light() const { return light_; }

    // What a material's shader name draws as; unknown names draw as Standard (logged once).
    DrawList::Shader shaderOf(const Material* material);

    // The soft round picture of particles whose material has no texture.
    const std::shared_ptr<const ImageData>& disc() const { return disc_; }

private:
    void addMesh(const MeshRenderer& renderer, const CameraMatrices& camera, DrawList& out);
    void addLine(const LineRenderer& renderer, const CameraMatrices& camera, DrawList& out);
    void addParticles(const ParticleSystemRenderer& renderer, const CameraMatrices& camera,
                      DrawList& out);
    void addSprite(const SpriteRenderer& renderer, const CameraMatrices& camera, DrawList& out);

    void findDrawnBodies(const Engine& engine);
    // `world`, the matrix of `t`, moved with the drawn pose of the body it belongs to, if any.
    glm::mat4 drawnMatrix(const Transform& t, const glm::mat4& world) const;

    std::vector<PhysicsWorld::DrawnBody> drawnBodies_;
    std::vector<std::pair<const Transform*, glm::mat4>> corrections_;
    std::shared_ptr<const ImageData> disc_;
    std::set<std::string> reportedShaders_;
    std::vector<glm::vec3> points_;  // reused for line paths
    const Light* light_ = nullptr;
};

}  // namespace glintmoor
