/*
 * Listens to the log, the key store, the engine's services and the dialogs, and writes what it
 * hears as JSON lines. Each listener turns its event into fields and passes them to emit, which
 * adds the frame number, writes the line and tells onLine. The log and store listeners last from
 * constructor to destructor, the others from attach to detach. The listeners hold this object's
 * address, so they must be removed before it goes, and detach has to run while the engine still
 * exists.
 */
#include "app/EventPrinter.h"

#include <ostream>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "game/ui/dialogs/DialogController.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/AnalyticsLog.h"
#include "sdk/EventAnalyticsSdk.h"

namespace glintmoor {
namespace {

// The level events the driver reports on their own line, by the app event that carries them.
const char* levelEventOf(const AnalyticsLog::Entry& entry) {
    // The names below count only as events of this one SDK. The same name sent through another
    // gets its analytics line but no level line, which keeps a level from being reported twice.
    if (entry.sdk != EventAnalyticsSdk::kSdk || entry.kind != "event") {
        return nullptr;
    }
    if (entry.name == "Level_Started") {
        return "levelStarted";
    }
    if (entry.name == "Level_Complete") {
        return "levelWon";
    }
    if (entry.name == "Level_Fail") {
        return "levelFailed";
    }
    return nullptr;
}

}  // namespace

// frame is kept as a reference, so the counter and the stream must outlive this object. The log
// listener is added before releaseHeld so that it is already there when the log lets go of what it
// held.
EventPrinter::EventPrinter(std::ostream& out, const std::uint64_t& frame)
    : out_(out), frame_(frame) {
    logListener_ = Log::addListener([this](Log::Level level, std::string_view text) {
        const char* name = level == Log::Level::Error     ? "error"
                           : level == Log::Level::Warning ? "warning"
                                                          : "info";
        emit("log", {{"level", name}, {"message", std::string(text)}});
    });
    // The driver's output is the last of the log's sinks to exist.
    Log::releaseHeld();
    storeListener_ = KeyValueStore::shared().addWriteListener([this](
                                                                  const std::string& key,
                                                                  KeyValueStore::WriteState state) {
        emit(state == KeyValueStore::WriteState::Saved ? "saved" : "saveDeferred", {{"key", key}});
    });
}

// detach does nothing if it has been called before, so the owner may call it early.
EventPrinter::~EventPrinter() {
    detach();
    KeyValueStore::shared().removeWriteListener(storeListener_);
    Log::removeListener(logListener_);
}

// One id is kept for each listener, so detach must come between two calls of attach, or the first
// ids would be lost.
void EventPrinter::attach(Engine& engine) {
    engine_ = &engine;
    sceneListener_ = engine.scenes().addSceneLoadedListener([this](const std::string& name) {
        emit("sceneLoaded", {{"scene", name}});
    });
    analyticsListener_ =
        engine.service<AnalyticsLog>().addListener([this](const AnalyticsLog::Entry& entry) {
            emit("analytics", {{"sdk", entry.sdk},
                               {"kind", entry.kind},
                               {"name", entry.name},
                               {"parameters", entry.parameters}});
            // The level line follows the analytics line for the same event, with the same frame
            // number. The event's "level" parameter is printed as "scene", or as an empty string
            // if it is absent.
            if (const char* level = levelEventOf(entry)) {
                emit(level, {{"scene", entry.parameters.value("level", "")}});
                // Only the first end is kept: a level won at frame 300 and another failed at 500
                // leave 300. The string_view makes this a comparison of text and not of pointers.
                // The frame is stored after emit, so onLine sees the first end line before
                // levelEndFrame() has a value.
                if (std::string_view(level) != "levelStarted" && !levelEndFrame_) {
                    levelEndFrame_ = frame_;
                }
            }
        });
    adsObserver_ =
        engine.service<AdMediationSdk>().addObserver([this](const AdMediationSdk::Event& e) {
            const char* event = e.what == "shown"           ? "adShown"
                                : e.what == "closed"        ? "adClosed"
                                : e.what == "rewarded"      ? "adRewarded"
                                : e.what == "displayFailed" ? "adDisplayFailed"
                                                            : nullptr;
            // Other ad events have no line of their own and are dropped.
            if (event == nullptr) {
                return;
            }
            nlohmann::ordered_json fields{{"format", AdMediationSdk::formatName(e.format)},
                                          {"adUnit", e.adUnitId}};
            if (e.what == "closed") {
                fields["notified"] = e.notified;
            }
            emit(event, std::move(fields));
        });
    // Dialogs are announced by a static signal and not through the engine, so this is registered
    // under the object's address, by which detach removes it.
    DialogController::onAnyDialogShown().add(this, [this](Dialog* dialog, DialogShow option) {
        emit("dialogShown",
             {{"type", DialogTypeName(dialog->dialogType)}, {"option", DialogShowName(option)}});
    });
}

void EventPrinter::detach() {
    // engine_ also serves as the flag for being attached, so a second call returns here.
    if (engine_ == nullptr) {
        return;
    }
    DialogController::onAnyDialogShown().removeOwner(this);
    // findService may give no service, and then there is no listener to remove.
    if (auto* analytics = engine_->findService<AnalyticsLog>()) {
        analytics->removeListener(analyticsListener_);
    }
    if (auto* ads = engine_->findService<AdMediationSdk>()) {
        ads->removeObserver(adsObserver_);
    }
    engine_->scenes().removeSceneLoadedListener(sceneListener_);
    engine_ = nullptr;
}

// ordered_json keeps the order of insertion, which is what puts "frame" and "event" first. A field
// with either of those names would replace the value in its place. fields is a copy of its own, so
// its values can be moved out.
void EventPrinter::emit(const std::string& event, nlohmann::ordered_json fields) {
    nlohmann::ordered_json line{{"frame", frame_}, {"event", event}};
    for (auto& [key, value] : fields.items()) {
        line[key] = std::move(value);
    }
    // Scene names and log text come from content; a stray invalid byte must not throw.
    out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    if (onLine) {
        onLine(line);
    }
}

}  // namespace glintmoor
