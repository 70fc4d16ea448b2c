#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class Animator;

// Steps every animator of the engine once a frame, after the components' updates, and keeps the
// controllers read from content so that each file is read (and its errors logged) once.
class AnimatorSystem : public EngineService {
public:
    // Its place in the frame (the comment above Engine::tick gives the order and why).
    static constexpr Engine::HookPlace hookPlace{Engine::Hook::Update, 20, "Animators"};
    AnimatorSystem();
    ~AnimatorSystem() override;
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    void add(Animator& animator);
    // The controller at a resource path; null (logged on the first request) when it is missing
    // or broken.
    std::shared_ptr<const AnimatorController> controller(const std::string& path);

private:
    void step(float scaledDelta);

    std::vector<Ref<Animator>> animators_;
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
    std::size_t hook_ = 0;
};

}  // namespace glintmoor
