#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/HandSource.h"
#include "game/core/funsig.h"

namespace glintmoor {

class ComponentRegistry;

// One material's slot on the home screen: a touch on its collider chooses it or puts it back,
// and it shows whether it can be picked now and whether the material is new to the player.
class SourceUI : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    HandSource source = HandSource::IRON;
    Ref<GameObject> newFlag;
    Ref<GameObject> contentEnable;
    Ref<GameObject> contentDisable;
    // Set by the screen before the slot's first frame.
    bool showNewFlag = false;
    funsig<SourceUI*> onSelected;
    funsig<SourceUI*> onCanceled;
    bool interactable = true;
    bool forbidden = false;
    glm::vec3 initPos{0.0f};
    bool selected = false;

    void start() override;
    void onMouseDown() override;

    glm::vec3 getInitPos() const { return initPos; }
    // Locks the slot for this visit; nothing changes it back.
    void setForbidden();
    void setStatus(bool canChoose);
};

}  // namespace glintmoor
