#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/GameSession.h"

namespace glintmoor {

// A scene change behind an animated cover: the cover closes over the screen, the dialogs close,
// the next scene loads, and one frame after it has loaded the cover opens again. One transition
// at a time; a request made during one is ignored. The two cover managers differ only in their
// animation content, and each is the Instance of its own kind.
//
// The cover's animator must sit on the manager's own object: its "start" state calls
// onFadeOutEnd as an animation event once the screen is covered.
template <class Self>
class SceneAnimCover : public Component {
public:
    static constexpr const char* openRoutine = "open";
    static constexpr const char* checkRoutine = "checkLoad";

    // The session's live cover of this kind, or null: set when the component is created, cleared
    // when it is destroyed.
    static Self* Instance() { return GameSession::findLive<Self>(); }

    Ref<Animator> coverAnim;
    std::string sceneName;
    bool isAnimating = false;

    // On the registration of Self (a ComponentRegistry::Builder<Self>).
    template <class Builder>
    static void registerFields(Builder&& builder) {
        builder.field("coverAnim", &SceneAnimCover::coverAnim);
    }

    void awake() override {
        GameSession::current().setLive(static_cast<Self*>(this));
        if (!coverAnim) {
            coverAnim = gameObject().template getComponent<Animator>();
        }
        sceneLoadedListener_ = Engine::current().scenes().addSceneLoadedListener(
            [this](const std::string& name) { onSceneLoaded(name); });
    }

    void onDestroy() override {
        Engine::current().scenes().removeSceneLoadedListener(sceneLoadedListener_);
        GameSession::clearLive(static_cast<Self*>(this));
    }

    void onAnimationEvent(const std::string& function) override {
        if (function == "onFadeOutEnd") {
            onFadeOutEnd();
        }
    }

    void LoadScene(const std::string& name) {
        if (isAnimating) {
            return;
        }
        isAnimating = true;
        if (coverAnim) {
            coverAnim->setTrigger("start");
        }
        sceneName = name;
    }

    void onFadeOutEnd() {
        if (const auto& closeAll = GameSession::current().dialogs.closeAll) {
            closeAll();
        }
        fadeIn();
    }

    void fadeIn() {
        Time::setTimeScale(1.0f);
        SceneManager& scenes = Engine::current().scenes();
        scenes.loadScene(sceneName);
        startRoutine(checkRoutine, uncoverIfNotLoaded(this, scenes.loadCount()));
    }

private:
    void onSceneLoaded(const std::string& name) {
        // Only the end of this manager's own transition opens it: a stray "end" trigger would
        // stay set and open the next cover before its scene has loaded.
        if (isAnimating && name == sceneName) {
            startRoutine(openRoutine, openAfterAFrame());
        }
    }

    // A scene that cannot be loaded leaves the running one in place: the cover must come off it
    // rather than hide the game for good.
    static Routine uncoverIfNotLoaded(SceneAnimCover* self, std::uint64_t loadsBefore) {
        co_await Routine::nextFrame();
        if (Engine::current().scenes().loadCount() != loadsBefore || !self->isAnimating) {
            co_return;
        }
        Log::error("vrd the scene \"" + self->sceneName +
                   "\" could not be loaded; the cover opens on the scene that stays");
        if (self->coverAnim) {
            self->coverAnim->setTrigger("end");
        }
        self->isAnimating = false;
    }

    Routine openAfterAFrame() {
        co_await Routine::nextFrame();
        if (coverAnim) {
            coverAnim->setTrigger("end");
        }
        isAnimating = false;
    }

    std::size_t sceneLoadedListener_ = 0;
};

}  // namespace glintmoor
