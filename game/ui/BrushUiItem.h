#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace glintmoor {

class ComponentRegistry;
class DialogPens;

// A slot of the brush dialog's first tab: one normal brush, bought with the random unlock and
// then chosen with a tap. The dialog gives it its id before it draws itself.
class BrushUiItem : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    std::string ID;
    Ref<GameObject> select;
    Ref<Image> bg;
    Ref<Image> brushShortcut;
    Ref<GameObject> raffle;
    Ref<DialogPens> dialog;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void onUnlocked();
    void onBrushChanged();
    void onClick();
    void setSelectVisibility(bool visible);
    void setRaffleVisibility(bool visible);

private:
    std::size_t clickListener_ = 0;
    bool listening_ = false;
};

}  // namespace glintmoor
