#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace glintmoor {

class ComponentRegistry;

// A label that shows the coin balance wherever it is placed, right from its first frame and
// again whenever the balance changes.
class CoinUI : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    // Found on the same object when the template leaves it empty.
    Ref<Text> coinTxt;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void onCoinUpdate();
};

}  // namespace glintmoor
