/*
 * Animates the row of slots each frame from an accumulated clock, so a pose depends on the time
 * and not on the previous frame's pose. In update(), resting() tells whether a slot sits still,
 * and that decides both its hop and the label's visibility; pointedSlot() then picks where the
 * finger goes. Hops are applied to a slot's look objects, while resting() reads the slot's own
 * position. The controller supplies the slots, the selection and the composing state, and without
 * it update() does nothing.
 */
#include "game/compose/SourceRowIdle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/compose/ComposeController.h"
#include "game/compose/SourceUI.h"
#include "game/core/PrefManager.h"

namespace glintmoor {
namespace {

// The axes are compared one by one with a tolerance of 0.0001, since a position reached by
// movement need not equal its target bit for bit.
bool near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-4f)));
}

}  // namespace

void SourceRowIdle::start() {
    firstVisit_ = PrefManager::getTotalLevelPassed() == 0;
    // Remembered here because update() overwrites this alpha with 0 while a slot flies and needs
    // the authored value to bring the label back.
    if (controller && controller->contentTxt) {
        labelAlpha_ = controller->contentTxt->color.a;
    }
    if (finger) {
        finger->setActive(false);
    }
}

// A chosen slot is matched to a target by its place in the selection: the first is compared with
// targetPos[0], the second with targetPos[1]. A place with no target counts as not resting. The
// controller must be set; both callers check that first.
bool SourceRowIdle::resting(const SourceUI& slot) const {
    const glm::vec3 at = slot.transform().position();
    const auto& chosen = controller->selectedSource;
    auto it = std::find_if(chosen.begin(), chosen.end(),
                           [&slot](const Ref<SourceUI>& s) { return s.get() == &slot; });
    if (it == chosen.end()) {
        return near(at, slot.initPos);
    }
    const auto index = static_cast<std::size_t>(it - chosen.begin());
    return index < controller->targetPos.size() && near(at, controller->targetPos[index]);
}

SourceUI* SourceRowIdle::pointedSlot() const {
    if (!firstVisit_ || !controller || controller->composing() ||
        controller->selectedSource.size() >= 2) {
        return nullptr;
    }
    SourceUI* pick = nullptr;
    for (const Ref<SourceUI>& slot : controller->allSourceUI) {
        if (!slot) {
            continue;
        }
        // The loop runs on after a pick is found because a later slot may still be moving, and
        // that cancels the pick.
        if (!resting(*slot)) {
            return nullptr;  // nothing points while a slot is on its way
        }
        const bool chosen =
            std::find(controller->selectedSource.begin(), controller->selectedSource.end(), slot) !=
            controller->selectedSource.end();
        if (pick == nullptr && !chosen && !slot->forbidden && slot->interactable) {
            pick = slot.get();
        }
    }
    return pick;
}

void SourceRowIdle::hop(SourceUI& slot, float height, glm::vec2 squash) {
    for (const Ref<GameObject>& look : {slot.contentEnable, slot.contentDisable, slot.newFlag}) {
        if (!look) {
            continue;
        }
        // try_emplace stores the pose only the first time a look is seen; later calls get the
        // stored one back. Offsets therefore start from the rest pose each frame and don't pile
        // up.
        auto [it, added] = rest_.try_emplace(
            look.get(), Rest{look->transform().localPosition(), look->transform().localScale()});
        look->transform().setLocalPosition(it->second.position + glm::vec3(0.0f, height, 0.0f));
        look->transform().setLocalScale(it->second.scale * glm::vec3(squash, 1.0f));
    }
}

void SourceRowIdle::update() {
    if (!controller) {
        return;
    }
    // Real time: the row keeps its life while a dialog holds game time.
    clock_ += Time::unscaledDeltaTime();
    bool flying = false;
    for (std::size_t i = 0; i < controller->allSourceUI.size(); ++i) {
        const Ref<SourceUI>& slot = controller->allSourceUI[i];
        if (!slot) {
            continue;
        }
        const bool rests = resting(*slot);
        flying = flying || (!rests && !controller->composing());
        float height = 0.0f;
        glm::vec2 squash(1.0f);
        if (rests && !slot->selected && !slot->forbidden && !controller->composing()) {
            constexpr float pi = std::numbers::pi_v<float>;
            // Each slot lags its left neighbour in the list by hopStagger: with the defaults, slot
            // 2 starts hopping at clock 0.28, where 0.28 + 2.4 - 0.28 wraps to phase 0. The added
            // period keeps early values from going negative, which fmod would pass on and which
            // would sink the slot below its rest.
            const float phase =
                std::fmod(clock_ + hopPeriod - static_cast<float>(i) * hopStagger, hopPeriod);
            const float landing = hopTime * 0.3f;
            if (phase < hopTime) {
                // Up and down, a little stretched while in the air...
                height = hopHeight * std::sin(pi * phase / hopTime);
                const float stretch = 0.05f * std::sin(pi * phase / hopTime);
                squash = {1.0f - stretch, 1.0f + stretch};
            } else if (phase < hopTime + landing) {
                // ...and squashed for a moment where it lands.
                const float press = 0.08f * std::sin(pi * (phase - hopTime) / landing);
                squash = {1.0f + press, 1.0f - press};
            }
        }
        // Called even with no height and no squash, so a slot that is touched in mid-hop returns
        // to its rest pose.
        hop(*slot, height, squash);
    }
    if (controller->composing()) {
        for (const Ref<GameObject>& object : hideOnCompose) {
            if (object && object->activeSelf()) {
                object->setActive(false);
            }
        }
    }
    if (controller->contentTxt) {
        controller->contentTxt->color.a = flying ? 0.0f : labelAlpha_;
    }
    if (finger) {
        SourceUI* target = pointedSlot();
        finger->setActive(target != nullptr);
        if (target != nullptr) {
            // The cosine is mapped to 0..1, so with the defaults the finger moves between 1.43
            // above the slot (tap 1) and 1.25 (tap 0, half a period later).
            const float tap =
                0.5f + 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * clock_ / tapPeriod);
            finger->transform().setPosition(target->transform().position() +
                                            glm::vec3(0.0f, fingerLift + tapDepth * tap, -0.6f));
        }
    }
}

}  // namespace glintmoor
