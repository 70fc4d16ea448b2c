#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class Button;
class ComponentRegistry;

// A button that can always be pressed: it asks for a rewarded video with its source string when
// one is ready and shows the no-video toast otherwise. The dialog holding it may set the string
// (the progress-man offer sets "winUnlockMan" + the man's id).
class ZelkVideoBtn : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    std::string videoFrom;

    void start() override;
    void onDestroy() override;
    void onClick();

private:
    Ref<Button> button_;
    std::size_t clickListener_ = 0;
};

}  // namespace glintmoor
