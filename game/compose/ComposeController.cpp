/*
 * Takes the home screen from its row of materials to the start of a run. `start` fetches the
 * materials and may put a dialog first; `showSource` then builds the slots, whose callbacks lead
 * to `onSourceSelected` and `onSoucreCanceled`. Both change `selectedSource`, the ordered list of
 * choices from which the slots' looks, the effects and the text are worked out again after each
 * change. When a flight ends with two materials chosen, `compose` is scheduled once, and it sets
 * the timers for `reveal` and `depart`. Animations and timers outlast the call that starts them,
 * so slots are held through `Ref` and tested before use.
 */
#include "game/compose/ComposeController.h"

#include <algorithm>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/compose/ForVideoMergeEffect.h"
#include "game/compose/HandComposeIceAnim.h"
#include "game/compose/SourceUI.h"
#include "game/core/ComposeManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteConfig.h"
#include "game/core/SoundManager.h"
#include "game/core/TimerExtensions.h"
#include "game/core/Vibration.h"
#include "game/services/ads/AdsManager.h"
#include "game/ui/dialogs/DialogBonus.h"
#include "game/ui/dialogs/DialogController.h"
#include "game/ui/dialogs/DialogNewSource.h"

namespace glintmoor {
namespace {

// An unset or destroyed object is skipped, so callers can pass scene references without testing
// them first.
void show(const Ref<GameObject>& object, bool visible) {
    if (object) {
        object->setActive(visible);
    }
}

bool listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A fresh dialog of `type`, or null when the controller has no template for it: the screen then
// goes on without it.
Dialog* dialogFor(DialogType type) {
    DialogController* dialogs = DialogController::instance();
    if (dialogs == nullptr) {
        return nullptr;
    }
    // The enum's value is the index into `baseDialogs`, so both the range and an empty entry are
    // checked before a dialog is asked for.
    const auto index = static_cast<std::size_t>(type);
    if (index >= dialogs->baseDialogs.size() || dialogs->baseDialogs[index].empty()) {
        return nullptr;
    }
    return dialogs->GetDialog(type, "");
}

// A timer of real time, so that the screen's steps run on while a dialog pauses game time.
void after(Component* owner, float seconds, std::function<void()> callback) {
    TimerExtensions::AttachTimer(owner, seconds, std::move(callback), nullptr, false, true);
}

}  // namespace

glm::vec3 ComposeController::slotPosition(int index) {
    // 0 in the middle, then left and right of it, then further out: the row fills from the
    // middle, left before right.
    const float side = (index % 2 == 1) ? -1.0f : 1.0f;
    // Integer division pairs the places: indices 1 and 2 are one step out, 3 and 4 two steps. With
    // a spacing of 1.53, index 3 gives side -1 and 2 steps, so x is -3.06 from the centre.
    const float steps = static_cast<float>((index + 1) / 2);
    return sourceCenterPos + glm::vec3(side * steps * sourceDisX, 0.0f, 0.0f);
}

glm::vec3 ComposeController::rowShift(int count) {
    // An even row fills one more place left of the middle than right of it: shifting it by half
    // a place centres it on the screen.
    float sum = 0.0f;
    // Four slots have offsets 0, -1.53, 1.53 and -3.06, which sum to -3.06, so the shift is 3.06 /
    // 4 = 0.765. In an odd row the offsets cancel and the shift is zero. A count of zero is
    // answered apart to avoid dividing by it.
    for (int i = 0; i < count; ++i) {
        sum += slotPosition(i).x - sourceCenterPos.x;
    }
    return glm::vec3(count > 0 ? -sum / static_cast<float>(count) : 0.0f, 0.0f, 0.0f);
}

void ComposeController::start() {
    // Fetched before any dialog, because both `checkSourceDialog` and `showSource` read this list,
    // possibly much later from a dialog's callback.
    sources = ComposeManager::Instance().getComposeSource();
    if (LevelManager::Instance().isBonusLevel()) {
        if (Dialog* offer = dialogFor(DialogType::bonus)) {
            // Declining the offer lays out the row.
            if (auto* bonus = dynamic_cast<DialogBonus*>(offer)) {
                // The callback holds a `Ref` and not a bare `this`, so declining after the screen
                // has gone does nothing.
                bonus->onDeclined = [screen = Ref<ComposeController>(this)] {
                    if (screen) {
                        screen->checkSourceDialog();
                    }
                };
            }
            DialogController::instance()->ShowDialog(offer, DialogShow::OVER_CURRENT);
            // Nothing else is laid out here: while the offer is open, the row waits for
            // `onDeclined`.
            return;
        }
        Log::error(
            "vrd ComposeController: a bonus level is due but there is no bonus offer; "
            "laying out the row");
    }
    checkSourceDialog();
}

void ComposeController::checkSourceDialog() {
    const std::vector<std::string> shown = PrefManager::getSourceShowed();
    // Finds the first material, in the offered order, that the player has not been shown. Just
    // this one gets an introduction on a visit, since `showSource` then marks the whole row as
    // shown.
    auto fresh = std::find_if(sources.begin(), sources.end(), [&shown](HandSource source) {
        return !listed(shown, HandSourceName(source));
    });
    // With nothing new to introduce, or with the remote switch at a value other than 1, the row
    // comes at once.
    if (fresh == sources.end() || RemoteConfig::Instance()->source_dialog != 1) {
        showSource();
        return;
    }
    Dialog* dialog = dialogFor(DialogType::newSource);
    if (dialog == nullptr) {
        Log::error("vrd ComposeController: no new-material dialog to introduce " +
                   HandSourceName(*fresh) + "; laying out the row");
        showSource();
        return;
    }
    if (auto* introduction = dynamic_cast<DialogNewSource*>(dialog)) {
        // Set before `ShowDialog`, so the dialog knows its material by the time it opens.
        introduction->handSource = *fresh;
    }
    // The row comes once the introduction has closed.
    dialog->onDialogCompleteClosed.add(this, [this] { showSource(); });
    DialogController::instance()->ShowDialog(dialog, DialogShow::OVER_CURRENT);
}

void ComposeController::showSource() {
    if (!allSourceUI.empty()) {
        return;  // the row is laid out once a visit
    }
    std::optional<HandConfig> forced;
    // The limit is inclusive: with 10 levels passed the pair is still forced, with 11 the choice
    // is free. If no hand is being unlocked, `forced` stays empty and no slot is forbidden.
    if (PrefManager::getTotalLevelPassed() <= forcedPairLevels) {
        forced = ComposeManager::Instance().getCurrentUnlockHand();
    }
    // This copy is taken before the loop marks materials as shown. Reading the list again inside
    // the loop would find each name already there, and no slot would get its new flag.
    const std::vector<std::string> shown = PrefManager::getSourceShowed();
    // Only slots that fit are counted, so materials beyond `slotCount` do not pull the row off
    // centre.
    const glm::vec3 shift =
        rowShift(static_cast<int>(std::min(sources.size(), static_cast<std::size_t>(slotCount))));
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const HandSource source = sources[i];
        const std::string name = HandSourceName(source);
        if (i >= static_cast<std::size_t>(slotCount)) {
            Log::error("vrd ComposeController: no slot left for " + name);
            continue;
        }
        PrefManager::setSourceShowed(name);
        const glm::vec3 position = slotPosition(static_cast<int>(i)) + shift;
        GameObject* object = Resources::instantiate("Source/Source" + name);
        SourceUI* slot = object != nullptr ? object->getComponent<SourceUI>() : nullptr;
        if (slot == nullptr) {
            Log::error("vrd ComposeController: the slot template \"Source/Source" + name +
                       "\" is missing or has no SourceUI");
            if (object != nullptr) {
                Object::destroy(object);
            }
            // The place stays empty: positions follow the material's index, so the later slots do
            // not close the gap.
            continue;
        }
        object->transform().setPosition(position);
        // The home position includes the row's shift; `onSoucreCanceled` flies the slot back to
        // it.
        slot->initPos = position;
        slot->showNewFlag = !listed(shown, name);
        slot->onSelected = [this](SourceUI* picked) { onSourceSelected(picked); };
        slot->onCanceled = [this](SourceUI* putBack) { onSoucreCanceled(putBack); };
        // Both halves of the forced pair stay open, and the other slots are forbidden.
        if (forced && source != forced->mainSource && source != forced->secondSource) {
            slot->setForbidden();
        }
        allSourceUI.emplace_back(slot);
    }
}

void ComposeController::onSourceSelected(SourceUI* source) {
    // Added before the refresh, which goes by the number chosen. The order also matters: the first
    // choice flies to `targetPos[0]`, the second to `targetPos[1]`.
    selectedSource.emplace_back(source);
    refreshStatuses();
    const std::size_t chosen = selectedSource.size();
    if (targetPos.size() < chosen) {
        Log::error("vrd ComposeController: no target point for a chosen material");
        return;
    }
    Transform& slot = source->transform();
    const glm::vec3 from = slot.position();
    const glm::vec3 to = targetPos[chosen - 1];
    const glm::vec3 scale = slot.localScale();
    // Not touchable in flight, so a slot cannot be put back before it has landed.
    source->interactable = false;
    Ref<SourceUI> moving(source);
    Tween::to(
        *this, [] { return 0.0f; },
        [moving, from, to, scale](float t) {
            if (moving) {
                moving->transform().setPosition(glm::mix(from, to, t));
                // Growth is relative to the scale at take-off: halfway the factor is 1.15, on
                // landing 1.3.
                moving->transform().setLocalScale(scale * (1.0f + flightGrowth * t));
            }
        },
        1.0f, flightTime)
        .onComplete([this, moving] { onFlightEnd(moving); });
}

void ComposeController::onFlightEnd(const Ref<SourceUI>& source) {
    Vibration::vibrateShort();
    if (selectedSource.size() == 2) {
        // Two flights can overlap, and then both land with two materials chosen. The flag lets the
        // first landing schedule the composition and keeps the second from scheduling it again.
        // The delay of 1 second is longer than a flight of 0.2, so both slots have arrived when
        // `compose` runs.
        if (!composeScheduled_) {
            composeScheduled_ = true;
            for (const Ref<SourceUI>& chosen : selectedSource) {
                if (chosen) {
                    Tween::shakePosition(chosen->transform(), 1.0f, 0.4f, 90, 90.0f, false, true);
                }
            }
            SoundManager::Instance().playSound(SoundManager::Sound::sourceVibrate);
            after(this, composeDelay, [this] { compose(); });
        }
    } else if (source) {
        // Touching it again puts it back.
        source->interactable = true;
    }
    updateEffects();
    updateContentText();
}

void ComposeController::onSoucreCanceled(SourceUI* source) {
    // Removed at take-off and not on landing, so a material touched during the flight home counts
    // as the first choice.
    std::erase_if(selectedSource,
                  [source](const Ref<SourceUI>& chosen) { return chosen.get() == source; });
    source->interactable = false;
    Transform& slot = source->transform();
    const glm::vec3 from = slot.position();
    const glm::vec3 to = source->initPos;
    const glm::vec3 scale = slot.localScale();
    Ref<SourceUI> moving(source);
    Tween::to(
        *this, [] { return 0.0f; },
        [moving, from, to, scale](float t) {
            if (moving) {
                moving->transform().setPosition(glm::mix(from, to, t));
                // Dividing undoes the growth exactly: a slot that landed at 1.3 times its size
                // ends at 1.3 / 1.3 = 1. Multiplying by 1 - 0.3 would leave it at 0.91.
                moving->transform().setLocalScale(scale / (1.0f + flightGrowth * t));
            }
        },
        1.0f, flightTime)
        .onComplete([this, moving] { onPutBack(moving); });
}

void ComposeController::onPutBack(const Ref<SourceUI>& source) {
    // If two others were chosen during the flight, the row is locked for the composition and this
    // slot must stay untouchable.
    if (source && selectedSource.size() < 2) {
        source->interactable = true;
    }
    // Another material may have been chosen while this one flew home: its partners rule then.
    refreshStatuses();
    updateEffects();
    updateContentText();
}

// Works from the number chosen alone, so it can be called after any change. With none chosen all
// slots get the status true, with one only its partners do, and with two every slot is locked.
void ComposeController::refreshStatuses() {
    if (selectedSource.empty()) {
        for (const Ref<SourceUI>& slot : allSourceUI) {
            if (slot) {
                slot->setStatus(true);
            }
        }
    } else if (selectedSource.size() == 1) {
        const Ref<SourceUI>& first = selectedSource.front();
        if (!first) {
            return;
        }
        const std::vector<HandSource> partners =
            ComposeManager::Instance().getMatchingSource(first->source);
        for (const Ref<SourceUI>& slot : allSourceUI) {
            // The chosen slot itself is left out, because a material need not be its own partner.
            // Its touchability is set by `onFlightEnd`.
            if (slot && slot != first) {
                slot->setStatus(std::find(partners.begin(), partners.end(), slot->source) !=
                                partners.end());
            }
        }
    } else {
        for (const Ref<SourceUI>& slot : allSourceUI) {
            if (slot) {
                slot->interactable = false;
            }
        }
    }
}

// The left effect belongs to the first choice and the right one to the second, so one chosen
// material lights the left alone.
void ComposeController::updateEffects() {
    show(effectLeft, !selectedSource.empty());
    show(effectRight, selectedSource.size() >= 2);
}

void ComposeController::updateContentText() {
    if (!contentTxt) {
        return;
    }
    ComposeManager& compose = ComposeManager::Instance();
    std::string text;
    // Both references must be alive to show the pair. With nothing chosen the text stays empty,
    // which clears the label after a material is put back.
    if (selectedSource.size() >= 2 && selectedSource[0] && selectedSource[1]) {
        text = compose.getSourceDesc(selectedSource[0]->source) + "  +  " +
               compose.getSourceDesc(selectedSource[1]->source);
    } else if (selectedSource.size() == 1 && selectedSource[0]) {
        text = compose.getSourceDesc(selectedSource[0]->source);
    }
    contentTxt->text = text;
}

void ComposeController::compose() {
    show(effectLeft, false);
    show(effectRight, false);
    std::vector<HandSource> materials;
    for (const Ref<SourceUI>& chosen : selectedSource) {
        if (chosen) {
            materials.push_back(chosen->source);
        }
    }
    // The hand is looked up before any sound, shake or timer starts, so a pair without a result
    // sets off none of them.
    std::optional<HandConfig> result = ComposeManager::Instance().getComposeResult(materials);
    if (!result) {
        Log::error("vrd ComposeController: the chosen materials make no hand");
        return;
    }
    SoundManager::Instance().playSound(SoundManager::Sound::sourceCompose);
    show(composeEffect, true);
    if (Camera* camera = Camera::main()) {
        // The resting place is noted before the shake moves the camera; `reveal` starts its rise
        // from it. The shake lasts 2.1 seconds and the reveal comes at 1.8, so the two would
        // otherwise overlap.
        cameraRest_ = camera->transform().position();
        cameraShake_ = Tween::shakePosition(camera->transform(), 2.1f, 0.5f, 60, 90.0f, false, true)
                           .setEase(Ease::OutCubic);
    }
    Vibration::vibrateShortStrong();
    // Without a merge effect in the scene the materials meet at the world's origin.
    const glm::vec3 meeting =
        sourceComposeEffect ? sourceComposeEffect->transform().position() : glm::vec3(0.0f);
    for (const Ref<SourceUI>& chosen : selectedSource) {
        if (chosen) {
            Tween::move(chosen->transform(), meeting, mergeTime).setEase(Ease::Linear);
        }
    }
    // Runs as the slots reach the meeting point, so the merge effect takes their place there.
    after(this, mergeTime, [this] {
        for (const Ref<SourceUI>& chosen : selectedSource) {
            if (chosen) {
                chosen->gameObject().setActive(false);
            }
        }
        show(sourceComposeEffect, true);
    });
    // The timers get their own copy, since `result` is gone by the time they fire. Both count from
    // now: the hand appears at 1.8 seconds and the run starts at 4.5, which leaves it on view for
    // 2.7.
    const HandType handType = result->handType;
    after(this, revealTime, [this, handType] { reveal(handType); });
    after(this, departureTime, [this, handType] { depart(handType); });
}

void ComposeController::reveal(HandType handType) {
    if (contentTxt) {
        contentTxt->text = ComposeManager::Instance().getHandDesc(handType);
    }
    const std::string path = "Hand/Compose/Hand" + HandTypeName(handType);
    GameObject* shown = Resources::instantiate(path);
    // A missing hand is only logged: the effects still play and the departure timer is already
    // running. `depart` therefore tests `hand` before stopping its sound.
    hand = shown != nullptr ? shown->getComponent<HandComposeIceAnim>() : nullptr;
    if (!hand) {
        Log::error("vrd ComposeController: the shown hand \"" + path + "\" is missing");
    }
    show(weaponEffect, true);
    show(mask, true);
    Camera* camera = Camera::main();
    if (camera == nullptr) {
        return;
    }
    // The shake's faded tail would fight the rise for the camera's position: the rise starts
    // from where the camera rests and the shake ends here.
    cameraShake_.kill();
    const glm::vec3 from = cameraRest_;
    Ref<Camera> view(camera);
    Tween::to(
        *this, [] { return 0.0f; },
        [view, from](float t) {
            if (view) {
                // The view narrows from 9.6 to 8.4 while the camera rises by 2 units. Both are
                // computed from fixed starting values, so no error builds up from frame to frame.
                view->orthographicSize = revealStartSize - revealSizeDrop * t;
                view->transform().setPosition(from + glm::vec3(0.0f, revealRise * t, 0.0f));
            }
        },
        1.0f, revealZoomTime);
}

void ComposeController::depart(HandType handType) {
    LevelManager& levels = LevelManager::Instance();
    // The hand, the count and the theme are set before `goToLevel`, so the run begins with them in
    // place.
    levels.handType = handType;
    levels.finishSmallLevelCount = 0;
    // The upper bound is excluded, so the theme is 1 or 2.
    levels.theme = Random::range(1, 3);
    levels.goToLevel(true);
    if (hand) {
        hand->stopSound();
    }
    AdsManager::Instance().check();
}

}  // namespace glintmoor
