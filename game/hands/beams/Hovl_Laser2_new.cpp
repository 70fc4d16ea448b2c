/*
 * Stretches a row of particles from the object towards a target point, ending early at the first
 * surface the ray meets. With autoEnd set, update runs beamStep on the current touch position
 * every frame; otherwise update returns at once and updateStatus starts a routine that runs
 * beamStep once. beamStep turns the object, casts the ray, sizes the row, has AddParticles fill it
 * and then places the effects, using what start looked up. DisablePrepare sets UpdateSaver, which
 * makes beamStep return early, and startDissovle, which lets dissolveStep work.
 */
#include "game/hands/beams/Hovl_Laser2_new.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Color32.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "game/core/GameController.h"
#include "game/hands/beams/BeamEmitters.h"

namespace glintmoor {
namespace {

glm::vec4 shaderPoint(const glm::vec3& p) {
    return glm::vec4(p, 0.0f);
}

}  // namespace

void Hovl_Laser2_new::registerType(ComponentRegistry& registry) {
    registry.add<Hovl_Laser2_new>("Hovl_Laser2_new")
        .field("laserScale", &Hovl_Laser2_new::laserScale)
        .field("laserColor", &Hovl_Laser2_new::laserColor)
        .field("HitEffect", &Hovl_Laser2_new::HitEffect)
        .field("FlashEffect", &Hovl_Laser2_new::FlashEffect)
        .field("HitOffset", &Hovl_Laser2_new::HitOffset)
        .field("autoEnd", &Hovl_Laser2_new::autoEnd);
}

void Hovl_Laser2_new::start() {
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

void Hovl_Laser2_new::update() {
    if (!autoEnd) {
        return;
    }
    beamStep(GameController::getTouchPos());
    dissolveStep();
}

void Hovl_Laser2_new::updateStatus(glm::vec3 EndPos) {
    startRoutine(updateRoutine, updateStatus1(EndPos));
}

// EndPos is taken by value so that the coroutine keeps its own copy across the suspensions; a
// reference could outlive the caller's variable.
Routine Hovl_Laser2_new::updateStatus1(glm::vec3 EndPos) {
    // Two frames, so that the beam's own start-up has run before it is aimed.
    co_await Routine::nextFrame();
    co_await Routine::nextFrame();
    beamStep(EndPos);
    dissolveStep();
}

// Does nothing until start has found a particle system, and nothing more once DisablePrepare has
// set UpdateSaver, so a stopped beam keeps its last layout.
void Hovl_Laser2_new::beamStep(const glm::vec3& target) {
    if (!laserPS || UpdateSaver) {
        return;
    }
    // Turned first: the hit effect usually hangs under the beam, and would swing away if the
    // beam turned after placing it.
    transform().lookAt(target);
    glm::vec3 start = transform().position();
    if (laserMat) {
        laserMat->setVector("_StartPoint", shaderPoint(start));
    }

    // The ray reaches only as far as the target, so a surface behind it never affects the beam. A
    // zero reach skips the cast, since there would be no direction to cast along.
    glm::vec3 toTarget = target - start;
    float reach = glm::length(toTarget);
    RaycastHit hit;
    bool hitSomething = reach > 0.0f && Physics::raycast(start, toTarget, reach,
                                                         Physics::kDefaultRaycastLayers, hit);
    float distance = hitSomething ? hit.distance : reach;
    glm::vec3 end = hitSomething ? hit.point : target;

    // Rounded up so that the row covers the whole distance: at scale 0.5 a particle is 1 long, and
    // distance 3.2 rounds to 3, then goes up to 4. The last particle can therefore run past the
    // end. laserScale must not be zero.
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

    if (HitEffect) {
        Transform& effect = HitEffect->transform();
        if (hitSomething) {
            effect.setPosition(hit.point + hit.normal * HitOffset);
            effect.lookAt(hit.point);
            BeamEmitters::playStopped(Hit);
        } else {
            // With nothing in the way the effect object still moves to the target, but its
            // emitters are stopped.
            effect.setPosition(target);
            BeamEmitters::stopPlaying(Hit);
        }
    }
    // Outside the hit branch, so the flash needs neither a surface nor a HitEffect.
    BeamEmitters::playStopped(Flash);
}

// Sends seconds since DisablePrepare times dissolveSpeed: after 0.1 s the shader gets 0.5. The
// value is not clamped and keeps growing.
void Hovl_Laser2_new::dissolveStep() {
    if (!startDissovle) {
        return;
    }
    dissovleTimer += Time::deltaTime();
    if (laserMat) {
        laserMat->setFloat("_Dissolve", dissovleTimer * dissolveSpeed);
    }
}

// Relies on beamStep having just sized particlesPositions to particleCount. Particles run along z
// from 0 in steps of their own length, so neighbours neither overlap nor leave gaps.
void Hovl_Laser2_new::AddParticles() {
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

// The emitters are stopped only when both effect objects are set; the dissolve starts either way.
void Hovl_Laser2_new::DisablePrepare() {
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
