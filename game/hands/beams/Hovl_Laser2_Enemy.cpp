/*
 * Draws a beam as a row of particles along the object's forward axis and keeps the material's
 * start point, end point and distance in step with it. start looks up the particle system,
 * material and effect emitters that the rest relies on. While UpdateSaver is clear, update casts a
 * ray and passes the resulting distance and end to layOut, which sizes the row and has
 * AddParticles fill it. DisablePrepare freezes that layout and starts the dissolve, which update
 * then advances.
 */
#include "game/hands/beams/Hovl_Laser2_Enemy.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Color32.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "game/hands/beams/BeamEmitters.h"

namespace glintmoor {
namespace {

glm::vec4 shaderPoint(const glm::vec3& p) {
    return glm::vec4(p, 0.0f);
}

}  // namespace

void Hovl_Laser2_Enemy::registerType(ComponentRegistry& registry) {
    registry.add<Hovl_Laser2_Enemy>("Hovl_Laser2_Enemy")
        .field("laserScale", &Hovl_Laser2_Enemy::laserScale)
        .field("laserColor", &Hovl_Laser2_Enemy::laserColor)
        .field("HitEffect", &Hovl_Laser2_Enemy::HitEffect)
        .field("FlashEffect", &Hovl_Laser2_Enemy::FlashEffect)
        .field("HitOffset", &Hovl_Laser2_Enemy::HitOffset)
        .field("MaxLength", &Hovl_Laser2_Enemy::MaxLength);
}

void Hovl_Laser2_Enemy::start() {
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

void Hovl_Laser2_Enemy::update() {
    if (laserPS && !UpdateSaver) {
        glm::vec3 start = transform().position();
        glm::vec3 forward = transform().forward();
        if (laserMat) {
            laserMat->setVector("_StartPoint", shaderPoint(start));
        }
        RaycastHit hit;
        // With MaxLength at 0 the cast is skipped and the end equals the start, so layOut gets
        // distance 0 and hands over an empty row.
        if (MaxLength > 0.0f &&
            Physics::raycast(start, forward, MaxLength, Physics::kDefaultRaycastLayers, hit)) {
            layOut(hit.distance, hit.point);
            if (HitEffect) {
                Transform& effect = HitEffect->transform();
                // Held HitOffset off the surface along its normal, then turned to look back at the
                // point that was hit.
                effect.setPosition(hit.point + hit.normal * HitOffset);
                effect.lookAt(hit.point);
                BeamEmitters::playStopped(Hit);
                // The muzzle flashes only when the shot lands on something.
                BeamEmitters::playStopped(Flash);
            }
        } else {
            glm::vec3 end = start + forward * MaxLength;
            layOut(glm::length(end - start), end);
            if (HitEffect) {
                HitEffect->transform().setPosition(end);
                BeamEmitters::stopPlaying(Hit);
            }
        }
    }
    // Kept outside the layout branch because DisablePrepare sets UpdateSaver and startDissovle
    // together; inside it, the dissolve would never advance.
    if (startDissovle) {
        dissovleTimer += Time::deltaTime();
        if (laserMat) {
            laserMat->setFloat("_Dissolve", dissovleTimer * dissolveSpeed);
        }
    }
}

void Hovl_Laser2_Enemy::layOut(float distance, const glm::vec3& end) {
    // Rounds up to whole particles, each 2 * laserScale long, so laserScale must be above zero.
    // With scale 1, distance 4.4 gives 2.2, which rounds to 2 and is raised to 3; distance 5 gives
    // 2.5, which lround already takes to 3.
    float quotient = distance / (2.0f * laserScale);
    particleCount = static_cast<int>(std::lround(quotient));
    if (quotient > static_cast<float>(particleCount)) {
        ++particleCount;
    }
    particlesPositions.assign(static_cast<std::size_t>(particleCount), glm::vec3(0.0f));
    AddParticles();
    if (laserMat) {
        laserMat->setFloat("_Distance", distance);
        laserMat->setVector("_EndPoint", shaderPoint(end));
    }
}

// Needs particlesPositions to hold particleCount entries already, as layOut arranges, because the
// loop writes into it by index. Spacing equals particle length: at scale 1, three particles sit at
// z 0, 2 and 4.
void Hovl_Laser2_Enemy::AddParticles() {
    particles.assign(static_cast<std::size_t>(particleCount), ParticleSystem::Particle{});
    Color32 color = Color32::fromColor(laserColor);
    for (std::size_t i = 0; i < particles.size(); ++i) {
        particlesPositions[i] = glm::vec3(0.0f, 0.0f, 2.0f * static_cast<float>(i) * laserScale);
        particles[i].position = particlesPositions[i];
        particles[i].startSize3D = glm::vec3(0.001f, 0.001f, 2.0f * laserScale);
        particles[i].startColor = color;
    }
    if (laserPS) {
        laserPS->setParticles(particles);
    }
}

// Detaches the beam so that it no longer follows its parent while dissolving. Resetting the timer
// makes a repeated call start the dissolve from zero.
void Hovl_Laser2_Enemy::DisablePrepare() {
    transform().setParent(nullptr, true);
    dissovleTimer = 0.0f;
    startDissovle = true;
    UpdateSaver = true;
    if (FlashEffect && HitEffect) {
        BeamEmitters::stopPlaying(Hit);
        BeamEmitters::stopPlaying(Flash);
    }
}

}  // namespace glintmoor
