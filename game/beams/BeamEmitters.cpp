/*
 * Gathers the particle systems below an object and switches them as a group. It touches just those
 * whose state has to change, so beams can repeat the same request on every redraw.
 */
#include "game/beams/BeamEmitters.h"

#include "engine/core/GameObject.h"

namespace glintmoor {

std::vector<Ref<ParticleSystem>> BeamEmitters::of(const GameObject* root) {
    std::vector<Ref<ParticleSystem>> out;
    // A beam without an effect object gets an empty list, on which both switches do nothing.
    if (root == nullptr) {
        return out;
    }
    for (ParticleSystem* ps : root->getComponentsInChildren<ParticleSystem>()) {
        out.emplace_back(ps);
    }
    return out;
}

void BeamEmitters::playStopped(const std::vector<Ref<ParticleSystem>>& emitters) {
    for (const Ref<ParticleSystem>& ps : emitters) {
        if (ps && !ps->isPlaying()) {
            ps->play();
        }
    }
}

void BeamEmitters::stopPlaying(const std::vector<Ref<ParticleSystem>>& emitters) {
    for (const Ref<ParticleSystem>& ps : emitters) {
        if (ps && ps->isPlaying()) {
            ps->stop();
        }
    }
}

}  // namespace glintmoor
