#include "game/compose/SourceUI.h"

#include "engine/data/ComponentRegistry.h"
#include "game/ui/sound/SoundManager.h"

namespace glintmoor {
namespace {

void show(const Ref<GameObject>& object, bool visible) {
    if (object) {
        object->setActive(visible);
    }
}

}  // namespace

void SourceUI::registerType(ComponentRegistry& registry) {
    registry.add<SourceUI>("SourceUI")
        .field("source", &SourceUI::source)
        .field("newFlag", &SourceUI::newFlag)
        .field("contentEnable", &SourceUI::contentEnable)
        .field("contentDisable", &SourceUI::contentDisable)
        .field("interactable", &SourceUI::interactable);
}

void SourceUI::start() {
    initPos = transform().position();
    show(newFlag, showNewFlag);
}

void SourceUI::onMouseDown() {
    if (forbidden || !interactable) {
        return;
    }
    show(newFlag, false);
    if (selected) {
        if (onCanceled) {
            onCanceled(this);
        }
    } else if (onSelected) {
        onSelected(this);
    }
    selected = !selected;
    SoundManager::Instance().playSound(SoundManager::Sound::sourceClick);
}

void SourceUI::setForbidden() {
    forbidden = true;
    show(contentEnable, false);
    show(contentDisable, true);
}

void SourceUI::setStatus(bool canChoose) {
    if (forbidden) {
        return;
    }
    interactable = canChoose;
    show(contentEnable, canChoose);
    show(contentDisable, !canChoose);
}

}  // namespace glintmoor
