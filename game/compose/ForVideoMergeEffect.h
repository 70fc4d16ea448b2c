#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ResourcePath.h"

namespace glintmoor {

class AudioClip;
class AudioSource;
class ComponentRegistry;
class Hovl_Laser_new1;

// A presentation figure: at rest, then, started by content, it gets ready and shoots two beams
// at mirrored points about x = 0. The home screen's own code never uses it.
class ForVideoMergeEffect : public Component {
public:
    static constexpr float prepareTime = 2.1666667f;
    static constexpr float firstShot = 0.8809524f;
    static constexpr float secondShot = 1.904762f;
    static constexpr float leftShotSound = 0.5f;
    static constexpr float anchorAdvance = 0.5f;

    static void registerType(ComponentRegistry& registry);

    Ref<GameObject> idleMan;
    Ref<GameObject> effectMan;
    ResourcePath laserPrefab;
    Ref<GameObject> shootAnchor;
    std::shared_ptr<AudioClip> shootSound;
    Ref<Hovl_Laser_new1> laser;
    Ref<GameObject> endAnchor;
    Ref<AudioSource> audioSource;

    void showIdlePrepare();
    void shoot();
    void stopSound();
};

}  // namespace glintmoor
