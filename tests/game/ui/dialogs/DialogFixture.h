/*
 * Provides the common ground for dialog tests: a controller, small templates written as content
 * files at run time, and a journal of the events that dialogs and controller raise. Templates are
 * JSON documents built per dialog type and registered in the controller's table, from which
 * GetDialog() creates a ProbeDialog. The usual path is templateFor(), then show(), then settle()
 * or waitHide() to let the animations pass, with stack(), order(), active() and liveDialogs() to
 * read the outcome.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"
#include "game/ui/dialogs/Dialog.h"
#include "game/ui/dialogs/DialogController.h"
#include "game/ui/dialogs/DialogTypes.h"
#include "tests/engine/data/ContentFixture.h"

namespace glintmoor {

// A dialog that notes what its creation hook saw.
class ProbeDialog : public Dialog {
public:
    // Both start with values that differ from what the test passes in, so a hook that never ran
    // can be told from one that did.
    DialogType typeAtAwake = DialogType::UpgradeClient;
    std::string fromAtAwake = "(not awake)";

    void awake() override {
        // The base class sets itself up first; the fields are then copied as they stand at
        // creation, before a caller can change them.
        Dialog::awake();
        typeAtAwake = dialogType;
        fromAtAwake = from;
    }
};

// Shows in 0.25 s and hides in 0.5 s.
constexpr const char* kTestDialogAnim = R"({
    "defaultState": "Idle",
    "states": {"Idle": {}, "Showing": {"clip": "Show"}, "Hiding": {"clip": "Hide"}},
    "transitions": [
        {"from": "Idle", "to": "Showing", "trigger": "show"},
        {"from": "Showing", "to": "Idle", "exitTime": 1},
        {"from": "Idle", "to": "Hiding", "trigger": "hide"}
    ],
    "clips": {"Show": {"length": 0.25}, "Hide": {"length": 0.5}}
})";

// A controller over dialog templates of the test's own, and a journal of every listener call:
// "dialogsOpened" and "dialogsClosed" from the controller, "<name>.opened", "<name>.closed" and
// "<name>.completeClosed" from the dialogs a test watches.
class DialogFixture : public ContentFixture {
protected:
    // Has to equal the length of the "Hide" clip in kTestDialogAnim, because waitHide() derives
    // its frame count from it.
    static constexpr float kHideSeconds = 0.5f;

    DialogFixture() {
        // The component types are registered before any template is instantiated, since the JSON
        // refers to them by name.
        ComponentRegistry& registry = ComponentRegistry::instance();
        AnimTypes::registerAll(registry);
        UiTypes::registerAll(registry);
        DialogTypes::registerAll(registry);
        // Dialog is given as the base type: the templates' close button addresses its target as
        // "Dialog", while the object carries a ProbeDialog.
        registry.add<ProbeDialog, Dialog>("ProbeDialog");
        content.write("Dialogs/TestAnim.json", kTestDialogAnim);
        controller = GameObject::create("Dialogs")->addComponent<DialogController>();
        listen(*controller);
    }

    // Takes the controller as a parameter so that a test which swaps in another one can hook that
    // up to the same journal.
    void listen(DialogController& c) {
        c.onDialogsOpened.add(&journal, [this] { journal.push_back("dialogsOpened"); });
        c.onDialogsClosed.add(&journal, [this] { journal.push_back("dialogsClosed"); });
    }

    struct Template {
        int sortingOrder = 0;
        bool closeOnBack = true;
        bool animated = true;
    };

    // A default argument of Template{} on the other overload would need the member initialisers
    // before the enclosing class is complete, which C++ does not allow; inside a function body it
    // is fine.
    void templateFor(DialogType type) { templateFor(type, Template{}); }
    // Writes the template of `type` and puts it in the controller's table.
    void templateFor(DialogType type, Template t) {
        const std::string name = DialogTypeName(type);
        std::string animator = t.animated
                                   ? R"({"type": "Animator", "controller": "Dialogs/TestAnim",
                                                "updateMode": "UnscaledTime"},)"
                                   : "";
        content.write("Dialogs/" + name + ".json",
                      R"({"name": ")" + name + R"(", "components": [
                            {"type": "Canvas", "sortingOrder": )" +
                          std::to_string(t.sortingOrder) + "}, " + animator +
                          R"({"type": "ProbeDialog", "hidingAnimation": "Hide",
                              "closeOnBack": )" +
                          (t.closeOnBack ? "true" : "false") + R"(}],
                          "children": [{"name": "Close", "components": [{"type": "Button",
                              "onClick": [{"object": "", "component": "Dialog",
                                           "method": "Close"}]}]}]})");
        // The table is indexed by the enum's number. It only ever grows here, so gaps below a new
        // type hold empty paths, and a second call for the same type overwrites its entry.
        auto index = static_cast<std::size_t>(type);
        if (controller->baseDialogs.size() <= index) {
            controller->baseDialogs.resize(index + 1);
        }
        controller->baseDialogs[index] = ResourcePath{"Dialogs/" + name};
    }

    // A new dialog of `type`, watched under its type's name, shown with `option`.
    Dialog* show(DialogType type, DialogShow option) {
        Dialog* dialog = controller->GetDialog(type, "");
        // An ASSERT cannot be used in a function that returns a value, so failure is recorded and
        // null is handed back.
        EXPECT_NE(dialog, nullptr) << DialogTypeName(type);
        if (dialog == nullptr) {
            return nullptr;
        }
        // Subscribed before the dialog is shown, or its opened event would be missed.
        watch(*dialog);
        controller->ShowDialog(dialog, option);
        return dialog;
    }

    void watch(Dialog& dialog) {
        // The closures copy the name, because they run long after this local is gone.
        const std::string name = DialogTypeName(dialog.dialogType);
        dialog.onDialogOpened.add(&journal,
                                  [this, name](Dialog*) { journal.push_back(name + ".opened"); });
        dialog.onDialogClosed.add(&journal,
                                  [this, name](Dialog*) { journal.push_back(name + ".closed"); });
        dialog.onDialogCompleteClosed.add(
            &journal, [this, name] { journal.push_back(name + ".completeClosed"); });
    }

    // Long enough for every show animation to end.
    void settle() { engine.runFrames(30); }
    // 0.5 s at 60 frames a second is 30 frames; two more cover the frame in which the trigger
    // takes effect and the one in which the dialog is removed.
    void waitHide() { engine.runFrames(static_cast<int>(kHideSeconds * 60.0f) + 2); }

    static int order(const Dialog* dialog) {
        return dialog->gameObject().getComponent<Canvas>()->sortingOrder;
    }
    static bool active(const Dialog* dialog) { return dialog->gameObject().activeSelf(); }

    // Dialogs that exist and are not on their way out.
    int liveDialogs() const {
        int count = 0;
        // Searches the whole engine rather than the controller's stack, so dialogs still playing
        // their hiding clip and instances never shown are counted too.
        engine.forEachComponent([&count](Component& c) {
            if (dynamic_cast<Dialog*>(&c) != nullptr && !c.isDestroying()) {
                ++count;
            }
        });
        return count;
    }
    // Bottom dialog first, as raw pointers that can be compared directly with those returned by
    // show().
    std::vector<Dialog*> stack() const {
        std::vector<Dialog*> out;
        for (const auto& d : controller->dialogs) {
            out.push_back(d.get());
        }
        return out;
    }

    // The helpers all work on this controller, so a test that creates another one must point it
    // there.
    DialogController* controller = nullptr;
    std::vector<std::string> journal;
};

}  // namespace glintmoor
