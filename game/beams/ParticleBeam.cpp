/*
 * Builds a beam from a row of stretched particles and feeds its material the start, end, distance
 * and dissolve values. start() finds the particle system, the material and the emitters; each
 * redraw then goes through setStartPoint and layOut. DisablePrepare ends the redraws and starts
 * the dissolve, which dissolveStep advances by the frame time.
 */
#include "game/beams/ParticleBeam.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Color32.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "game/beams/BeamEmitters.h"

namespace glintmoor {
namespace {

glm::vec4 shaderPoint(const glm::vec3& p) {
    return glm::vec4(p, 0.0f);
}

}  // namespace

void ParticleBeam::start() {
    laserPS = gameObject().getComponent<ParticleSystem>();
    if (auto* renderer = gameObject().getComponent<ParticleSystemRenderer>()) {
        laserMat = renderer->material();
    }
    Flash = BeamEmitters::of(FlashEffect.get());
    Hit = BeamEmitters::of(HitEffect.get());
    if (laserMat) {
        laserMat->setFloat("_Scale", laserScale);
    }
}

void ParticleBeam::setStartPoint(const glm::vec3& start) {
    if (laserMat) {
        laserMat->setVector("_StartPoint", shaderPoint(start));
    }
}

void ParticleBeam::layOut(float distance, const glm::vec3& end) {
    // Each particle covers 2 * laserScale, and the count is rounded up so the row reaches the end.
    // With laserScale 1, a distance of 4.4 gives 2.2, which lround makes 2 and the test below
    // raises to 3; a distance of 5 gives 2.5, which lround already makes 3.
    float quotient = distance / (2.0f * laserScale);
    particleCount = static_cast<int>(std::lround(quotient));
    if (quotient > static_cast<float>(particleCount)) {
        ++particleCount;
    }
    // Sized before AddParticles, which writes to it by index, one entry per particle.
    particlesPositions.assign(static_cast<std::size_t>(particleCount), glm::vec3(0.0f));
    AddParticles();
    if (laserMat) {
        laserMat->setFloat("_Distance", distance);
        laserMat->setVector("_EndPoint", shaderPoint(end));
    }
}

// HitEffect is used here without a test, so callers check it first.
void ParticleBeam::placeHitEffect(const glm::vec3& point, const glm::vec3& normal) {
    Transform& effect = HitEffect->transform();
    effect.setPosition(point + normal * HitOffset);
    effect.lookAt(point);
    BeamEmitters::playStopped(Hit);
}

void ParticleBeam::dissolveStep() {
    if (!startDissovle) {
        return;
    }
    dissovleTimer += Time::deltaTime();
    if (laserMat) {
        laserMat->setFloat("_Dissolve", dissovleTimer * dissolveSpeed);
    }
}

void ParticleBeam::AddParticles() {
    particles.assign(static_cast<std::size_t>(particleCount), ParticleSystem::Particle{});
    Color32 color = Color32::fromColor(laserColor);
    for (std::size_t i = 0; i < particles.size(); ++i) {
        // Particles follow one another along z, a particle's length apart: with laserScale 1 they
        // sit at 0, 2 and 4.
        particlesPositions[i] = glm::vec3(0.0f, 0.0f, 2.0f * static_cast<float>(i) * laserScale);
        particles[i].position = particlesPositions[i];
        particles[i].startSize3D = glm::vec3(0.001f, 0.001f, 2.0f * laserScale);
        particles[i].startColor = color;
    }
    if (laserPS) {
        laserPS->setParticles(particles);
    }
}

void ParticleBeam::DisablePrepare() {
    transform().setParent(nullptr, true);
    // The timer goes back to zero, so the dissolve runs from its beginning.
    dissovleTimer = 0.0f;
    startDissovle = true;
    UpdateSaver = true;
    if (FlashEffect && HitEffect) {
        BeamEmitters::stopPlaying(Hit);
        BeamEmitters::stopPlaying(Flash);
    }
}

}  // namespace glintmoor
