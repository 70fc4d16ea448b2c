#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/compose/HandType.h"

namespace glintmoor {

// The home screen until the composition of materials exists: a button per power that starts a
// run with that hand the way the composition does at its departure (hand type, no small level
// won, a theme of 1 or 2, the next level with the full-screen cover). A fresh game must play
// its first run with ice, since the tutorials follow the ice hand, so the other powers wait
// until the first level is won.
class ComposeStandIn : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    Ref<Button> fireButton;
    Ref<Button> hideButton;
    Ref<Button> zoominButton;

    void start() override;

    void playIce() { play(HandType::ICE); }
    void playFire() { play(HandType::FIRE); }
    void playHide() { play(HandType::HIDE); }
    void playZoomin() { play(HandType::ZOOMIN); }
    // Once per visit: a second tap while the cover closes starts nothing more.
    bool leaving() const { return leaving_; }

private:
    void play(HandType hand);

    bool leaving_ = false;
};

}  // namespace glintmoor
