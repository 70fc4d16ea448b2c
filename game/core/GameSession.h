#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class GameObject;
class RemoteConfig;

// One game: the game-wide managers (progression, the level run, coins, dialogs, sound, ads,
// composition, localization, brushes, remote settings...) and the state of the run. It is a
// service of the engine the game runs on, made when the game sets up and gone with that engine,
// so a new engine is a fresh game and nothing of a game outlives it in the process.
//
// Managers of the layers above this one are kept by type, so this class names none of them:
// each manager's own accessor (ComposeManager::Instance(), CoinManager::Instance()...) reaches
// the session's one. Main thread only.
class GameSession : public EngineService {
public:
    GameSession();
    ~GameSession() override;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Makes the game's session on `engine`, which owns it: the program does so at launch, before
    // anything of the game runs. The one already there when called again.
    static GameSession& open(Engine& engine);
    // The running engine's session, made on first use where nothing opened one (tools, tests).
    static GameSession& current();
    // The running engine's session, or null when there is no engine or no session yet (for
    // destroy hooks, which must not make one while the engine goes).
    static GameSession* find();

    // The session's T, or null before one was made.
    template <class T>
    T* existingPart() const {
        for (const auto& [type, value] : parts_) {
            if (type == std::type_index(typeid(T))) {
                return static_cast<T*>(value.get());
            }
        }
        return nullptr;
    }
    // The session's T, made on first use with T's default constructor, then handed to `init`
    // (the part is the session's before init runs, so init may reach it through its accessor).
    template <class T, class Init>
    T& part(Init&& init) {
        if (T* existing = existingPart<T>()) {
            return *existing;
        }
        auto made = std::make_shared<T>();
        T& ref = *made;
        parts_.emplace_back(std::type_index(typeid(T)), std::move(made));
        init(ref);
        return ref;
    }
    template <class T>
    T& part() {
        return part<T>([](T&) {});
    }

    // The one live component of type T that manages something for the whole game (the sound
    // manager, the coin payer, the ads manager...): set by its creation hook, cleared by its
    // destroy hook.
    template <class T>
    T* live() const {
        for (const auto& [type, component] : live_) {
            if (type == std::type_index(typeid(T))) {
                return static_cast<T*>(component);
            }
        }
        return nullptr;
    }
    template <class T>
    void setLive(T* component) {
        for (auto& [type, existing] : live_) {
            if (type == std::type_index(typeid(T))) {
                existing = component;
                return;
            }
        }
        live_.emplace_back(std::type_index(typeid(T)), component);
    }
    // A live manager the game cannot run without (the views call it without a second path):
    // named at set-up, checked once the persistent object that carries them is made.
    template <class T>
    void require(std::string name) {
        required_.emplace_back(std::type_index(typeid(T)), std::move(name));
    }
    // The names of the required managers that are not live, in the order they were required.
    std::vector<std::string> missingRequired() const;
    // Logs `message` the first time the game finds the manager `name` missing, and nothing the
    // times after: the set-up names what the persistent object lacks once, and what needed it
    // later fails without saying so again. True when this call logged.
    bool reportMissing(const std::string& name, const std::string& message);

    // The running session's live T, or null (no engine, no session, or no live T).
    template <class T>
    static T* findLive() {
        GameSession* session = find();
        return session != nullptr ? session->live<T>() : nullptr;
    }
    // Clears T's entry only while it is still `component`: a newer one may have taken over.
    template <class T>
    static void clearLive(T* component) {
        GameSession* session = find();
        if (session != nullptr && session->live<T>() == component) {
            session->setLive<T>(nullptr);
        }
    }

    // The remote settings record every reader uses (RemoteConfig::Instance()).
    std::shared_ptr<RemoteConfig> remoteConfig;
    // Coins of the bonus levels of the run, paid when the run ends.
    int totalBonusCoinCount = 0;
    // The object that survives scene loads, made by the first scene controller of the game.
    Ref<GameObject> persistentObject;
    // What Util::getCameraRect measured last, which it keeps while there is no camera.
    Rect cameraRect;
    // The remote master switch of every ad (HelpManager mirrors it): on until the service says
    // otherwise.
    bool adsEnabled = true;

    // What the layers under the interface ask of the dialogs, given by the set-up
    // (GameSetup::init), which knows both: whether a dialog is still revealing a button (an ad
    // waits for it before it covers the screen), and closing every dialog (the scene cover, as
    // the next scene loads). Unset without the set-up, where there are no dialogs.
    struct DialogCalls {
        std::function<bool()> anyRevealing;
        std::function<void()> closeAll;
    };
    DialogCalls dialogs;

private:
    // Made in order, gone in the reverse order: a manager may lean on one made before it.
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> parts_;
    std::vector<std::pair<std::type_index, void*>> live_;
    std::vector<std::pair<std::type_index, std::string>> required_;
    std::vector<std::string> reported_;
};

}  // namespace glintmoor
