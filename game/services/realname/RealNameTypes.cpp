/*
 * Ties string names to members of the two component types, so that the registry can reach them by
 * name. registerAll is the entry point and hands one registry to both registerType functions,
 * which add their type and chain its fields and methods onto the result. Nothing is kept here
 * between calls.
 */
#include "game/services/realname/RealNameTypes.h"

#include "engine/anim/Animator.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/services/realname/CNAuthManager.h"
#include "game/services/realname/TestAuth.h"

namespace glintmoor {

// The compiler checks each member pointer but not the string beside it, so a renamed member can
// keep its string, while a changed string changes the name the registry holds. The methods listed
// take no arguments. State set by code, such as forceShiming, fangjia and _onAuthFinish, is left
// out.
void CNAuthManager::registerType(ComponentRegistry& registry) {
    registry.add<CNAuthManager>("CNAuthManager")
        .field("authObj", &CNAuthManager::authObj)
        .field("closeObj", &CNAuthManager::closeObj)
        .field("progressObj", &CNAuthManager::progressObj)
        .field("pcodeInputField", &CNAuthManager::pcodeInputField)
        .field("pnameInputField", &CNAuthManager::pnameInputField)
        .field("authBtn", &CNAuthManager::authBtn)
        .field("closeBtn", &CNAuthManager::closeBtn)
        .field("toastAnim", &CNAuthManager::toastAnim)
        .field("toastMsg", &CNAuthManager::toastMsg)
        .field("cadpaImg", &CNAuthManager::cadpaImg)
        .field("img8", &CNAuthManager::img8)
        .field("img12", &CNAuthManager::img12)
        .field("img16", &CNAuthManager::img16)
        .field("privaceWindow", &CNAuthManager::privaceWindow)
        .field("cadpaWindow", &CNAuthManager::cadpaWindow)
        .method("tongyi", &CNAuthManager::tongyi)
        .method("jujue", &CNAuthManager::jujue)
        .method("openXieyi", &CNAuthManager::openXieyi)
        .method("openYinsi", &CNAuthManager::openYinsi)
        .method("openCadpaWindow", &CNAuthManager::openCadpaWindow)
        .method("closeCadpaWindow", &CNAuthManager::closeCadpaWindow)
        .method("auth", &CNAuthManager::auth)
        .method("quitGame", &CNAuthManager::quitGame);
}

void TestAuth::registerType(ComponentRegistry& registry) {
    // The field is a Ref to CNAuthManager, which registerAll adds first.
    registry.add<TestAuth>("TestAuth").field("cNAuthManager", &TestAuth::cNAuthManager);
}

void RealNameTypes::registerAll(ComponentRegistry& registry) {
    CNAuthManager::registerType(registry);
    TestAuth::registerType(registry);
}

}  // namespace glintmoor
