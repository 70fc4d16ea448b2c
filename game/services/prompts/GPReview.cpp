/*
 * Runs the store's two-step review flow as a routine on an object of its own. show() creates that
 * object, start() launches the routine, and review() waits for the request to finish before
 * passing its info to the launch. An error in the request ends the routine before the launch.
 */
#include "game/services/prompts/GPReview.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/StoreReview.h"

namespace glintmoor {
namespace {

// Result slot shared by a store callback and the waiting routine. Both hold it through a
// shared_ptr, so a late callback still writes to live memory.
struct Step {
    bool done = false;
    std::string error;
    StoreReview::ReviewInfo info;
};

}  // namespace

void GPReview::show() {
    GameObject* object = GameObject::create("GPReview");
    Engine::current().scenes().dontDestroyOnLoad(*object);
    object->addComponent<GPReview>();
}

void GPReview::start() {
    startRoutine("review", review(this));
}

Routine GPReview::review(GPReview* self) {
    (void)self;
    auto request = std::make_shared<Step>();
    StoreReview::requestReviewFlow(
        [request](const std::string& error, StoreReview::ReviewInfo info) {
            request->error = error;
            request->info = info;
            // Set last, so the routine sees done only once the error and the info are filled in.
            request->done = true;
        });
    // Named first: g++ 12 mishandles a closure made inside a co_await operand (its captures
    // were freed before the routine resumed).
    std::function<bool()> requested = [request] { return request->done; };
    co_await Routine::until(requested);
    if (!request->error.empty()) {
        Log::error("vrd GP review error:" + request->error);
        co_return;
    }
    auto launch = std::make_shared<Step>();
    StoreReview::launchReviewFlow(request->info, [launch](const std::string& error) {
        launch->error = error;
        launch->done = true;
    });
    std::function<bool()> launched = [launch] { return launch->done; };
    co_await Routine::until(launched);
    if (!launch->error.empty()) {
        Log::error("vrd GP review error:" + launch->error);
    }
}

}  // namespace glintmoor
