#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/data/ResourcePath.h"
#include "game/ui/dialogs/Dialog.h"
#include "game/ui/dialogs/DialogShow.h"
#include "game/ui/dialogs/DialogType.h"

namespace glintmoor {

class ComponentRegistry;

// Creates dialogs from their templates, keeps the open ones on a stack, decides how a new dialog
// treats the one showing (refuse, replace, stack over it hidden, or lay over it), re-shows the
// dialog beneath when the top one closes, and drops every dialog when a scene loads. Each scene
// that opens dialogs holds one; the most recently created is `instance`.
class DialogController : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    // The session's most recently created controller, or null.
    static DialogController* instance();

    // Every dialog any controller shows, with the option it was shown with (SHOW_PREVIOUS for a
    // dialog re-shown from the stack): for tools that watch a run, such as the headless driver.
    // The session's.
    static ListenerList<Dialog*, DialogShow>& onAnyDialogShown();

    Ref<Dialog> current;
    // Template paths indexed by DialogType value; empty where a type has no dialog.
    std::vector<ResourcePath> baseDialogs;
    // After every dialog shown.
    ListenerList<> onDialogsOpened;
    // When the stack becomes empty, and at the end of closeAll.
    ListenerList<> onDialogsClosed;
    // The open dialogs, the top last.
    std::vector<Ref<Dialog>> dialogs;

    void awake() override;
    void onDestroy() override;

    // For callers that hold the type as a plain integer: DONT_SHOW_IF_OTHERS_SHOWING, no tag.
    void ShowDialog(int type);
    // Nothing when a dialog of this type is current; otherwise GetDialog, then ShowDialog.
    void ShowDialog(DialogType type, DialogShow option, const std::string& from);
    // A new instance of the type's template at the controller's pose, not shown yet, so the
    // caller can configure it; its creation hook already sees `dialogType` and `from`. Null,
    // logged, when the type has no template.
    Dialog* GetDialog(DialogType type, const std::string& from);
    void ShowDialog(Dialog* dialog, DialogShow option);

    void CloseCurrentDialog();
    void CloseDialog(DialogType type);
    bool IsDialogShowing() const;
    bool IsDialogShowing(DialogType type) const;
    bool isTopDialog(DialogType type) const;

    void OnOneDialogOpened(Dialog* dialog);
    void OnOneDialogClosed(Dialog* dialog);

    // Closes every open dialog, each with its hiding animation where it can.
    void closeAll();
    // Destroys every open dialog at once, telling no listener.
    void forceClear();
    void OnSceneLoaded(const std::string& scene);

private:
    static void setSortingOrder(Dialog& dialog, int order);
    static int sortingOrder(const Dialog& dialog);

    std::size_t sceneLoadedListener_ = 0;
};

}  // namespace glintmoor
