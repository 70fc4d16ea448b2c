#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ResourcePath.h"

namespace glintmoor {

class Animator;
class AudioClip;
class AudioSource;
class ComponentRegistry;
class Hovl_Laser2_new;
class Hovl_Laser_new1;

// The newly composed hand on the home screen: half a second after it appears it spins once,
// then shoots its beam at the scene's "LaserEnd" with its shoot sound looping.
class HandComposeIceAnim : public Component {
public:
    static constexpr const char* endAnchorName = "LaserEnd";
    static constexpr float rotateDelay = 0.5f;
    static constexpr float rotateSpeed = 720.0f;  // degrees a second: one turn in half a second
    static constexpr float beamDestroyDelay = 1.0f;

    static void registerType(ComponentRegistry& registry);

    // The line beam wins when both are set.
    ResourcePath laserPrefab;
    ResourcePath laserPrefab1;
    Ref<GameObject> shootAnchor;
    std::shared_ptr<AudioClip> shootSound;
    Ref<Animator> animator;
    Ref<Hovl_Laser_new1> laser;
    Ref<Hovl_Laser2_new> laser1;
    float rotateAngles = 0.0f;
    bool canRotate = false;
    Ref<GameObject> endAnchor;
    Ref<AudioSource> audioSource;

    void awake() override;
    void start() override;
    void update() override;

    void shoot();
    void stopSound();
    // For the hand's animation content; the screen never calls it.
    void stopShoot();
};

}  // namespace glintmoor
