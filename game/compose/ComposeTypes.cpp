/*
 * Ties the home screen's components to the names under which content refers to them. `registerAll`
 * is the entry point: it makes the material names known, then calls each type's `registerType`,
 * which lists fields by name and member pointer. State that the components build up while running
 * is not listed. A name here is a contract with content, so renaming a C++ member does not require
 * changing its string, while changing the string does affect content.
 */
#include "game/compose/ComposeTypes.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipCodec.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EnumTable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/compose/ComposeController.h"
#include "game/compose/ForVideoMergeEffect.h"
#include "game/compose/HandComposeIceAnim.h"
#include "game/compose/PowerShelf.h"
#include "game/compose/SourceRowIdle.h"
#include "game/compose/SourceUI.h"
#include "game/core/HandSource.h"

namespace glintmoor {

void ComposeController::registerType(ComponentRegistry& registry) {
    // `BaseController` is given as the base type. The material lists, the chosen slots and `hand`
    // are left out because the controller fills them itself during a visit.
    registry.add<ComposeController, BaseController>("ComposeController")
        .field("targetPos", &ComposeController::targetPos)
        .field("effectLeft", &ComposeController::effectLeft)
        .field("effectRight", &ComposeController::effectRight)
        .field("composeEffect", &ComposeController::composeEffect)
        .field("sourceComposeEffect", &ComposeController::sourceComposeEffect)
        .field("contentTxt", &ComposeController::contentTxt)
        .field("mask", &ComposeController::mask)
        .field("weaponEffect", &ComposeController::weaponEffect)
        .field("bgSr", &ComposeController::bgSr)
        .field("bgSpForVideo", &ComposeController::bgSpForVideo)
        .field("forVideoMergeEffect", &ComposeController::forVideoMergeEffect);
}

void ForVideoMergeEffect::registerType(ComponentRegistry& registry) {
    // `laser`, `endAnchor` and `audioSource` are found or made at each shot, so they are not
    // listed. Only `showIdlePrepare` is callable by name; the shots follow from its timers.
    registry.add<ForVideoMergeEffect>("ForVideoMergeEffect")
        .field("idleMan", &ForVideoMergeEffect::idleMan)
        .field("effectMan", &ForVideoMergeEffect::effectMan)
        .field("laserPrefab", &ForVideoMergeEffect::laserPrefab)
        .field("shootAnchor", &ForVideoMergeEffect::shootAnchor)
        .field("shootSound", &ForVideoMergeEffect::shootSound)
        .method("showIdlePrepare", &ForVideoMergeEffect::showIdlePrepare);
}

void HandComposeIceAnim::registerType(ComponentRegistry& registry) {
    // Content can fill either beam prefab. If both are set, `shoot` uses `laserPrefab` and ignores
    // `laserPrefab1`.
    registry.add<HandComposeIceAnim>("HandComposeIceAnim")
        .field("laserPrefab", &HandComposeIceAnim::laserPrefab)
        .field("laserPrefab1", &HandComposeIceAnim::laserPrefab1)
        .field("shootAnchor", &HandComposeIceAnim::shootAnchor)
        .field("shootSound", &HandComposeIceAnim::shootSound)
        .field("animator", &HandComposeIceAnim::animator)
        .method("stopShoot", &HandComposeIceAnim::stopShoot);
}

void SourceUI::registerType(ComponentRegistry& registry) {
    // The home position, the new flag's state and the two callbacks are missing here because
    // `ComposeController::showSource` sets them on each slot it creates.
    registry.add<SourceUI>("SourceUI")
        .field("source", &SourceUI::source)
        .field("newFlag", &SourceUI::newFlag)
        .field("contentEnable", &SourceUI::contentEnable)
        .field("contentDisable", &SourceUI::contentDisable)
        .field("interactable", &SourceUI::interactable);
}

void SourceRowIdle::registerType(ComponentRegistry& registry) {
    registry.add<SourceRowIdle>("SourceRowIdle")
        .field("controller", &SourceRowIdle::controller)
        .field("finger", &SourceRowIdle::finger)
        .field("hideOnCompose", &SourceRowIdle::hideOnCompose)
        .field("hopHeight", &SourceRowIdle::hopHeight)
        .field("hopTime", &SourceRowIdle::hopTime)
        .field("hopPeriod", &SourceRowIdle::hopPeriod)
        .field("hopStagger", &SourceRowIdle::hopStagger)
        .field("fingerLift", &SourceRowIdle::fingerLift)
        .field("tapDepth", &SourceRowIdle::tapDepth)
        .field("tapPeriod", &SourceRowIdle::tapPeriod);
}

void PowerShelf::registerType(ComponentRegistry& registry) {
    registry.add<PowerShelf>("PowerShelf")
        .field("icons", &PowerShelf::icons)
        .field("caption", &PowerShelf::caption);
}

void ComposeTypes::registerAll(ComponentRegistry& registry) {
    // Slots name their material in content.
    if (!EnumTable<HandSource>::defined()) {
        EnumTable<HandSource>::define(HandSourceMembers());
    }
    SourceUI::registerType(registry);
    ComposeController::registerType(registry);
    HandComposeIceAnim::registerType(registry);
    ForVideoMergeEffect::registerType(registry);
    SourceRowIdle::registerType(registry);
    PowerShelf::registerType(registry);
}

}  // namespace glintmoor
