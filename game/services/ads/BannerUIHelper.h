#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class ComponentRegistry;

// Lifts the lower edge of the rectangle it sits on (the lowest panel of a screen) above the
// banner while the banner may show, and shows the picture drawn behind the banner with it.
class BannerUIHelper : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    Ref<GameObject> bannerBG;
    // The rectangle's lower-left offset as laid out.
    glm::vec2 offsetMin{0.0f};
    bool inited = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void OnLevelFinishedLoading(const std::string& scene);
    void updateStatus();

private:
    std::size_t sceneListener_ = 0;
    // The laid-out rect, so a second update lifts from there and not again.
    glm::vec2 laidPosition_{0.0f};
    glm::vec2 laidSize_{0.0f};
};

}  // namespace glintmoor
