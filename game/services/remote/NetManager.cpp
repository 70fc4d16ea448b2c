/*
 * Runs each download as a coroutine on one component that survives scene loads. loadRoutine starts
 * a timer and a web request that both write to a shared Race, then waits until either has marked
 * it. The timer reports a timeout itself, while the routine reports a body or a failure.
 */
#include "game/services/remote/NetManager.h"

#include <cassert>
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/WebClient.h"
#include "game/core/GameSession.h"

namespace glintmoor {
namespace {

// Held by shared_ptr because the timer and web callbacks may outlive the routine's frame.
struct Race {
    bool timerFired = false;
    std::optional<WebResponse> response;
};

// Lives in the routine's frame: a routine torn down with its owner drops its request too.
struct RequestGuard {
    WebClient::RequestId id = 0;
    ~RequestGuard() {
        if (id == 0) {
            return;
        }
        // The guard can run during shutdown, so a missing engine or web client is tolerated.
        if (Engine* engine = Engine::currentOrNull()) {
            if (WebClient* web = engine->findService<WebClient>()) {
                web->cancel(id);
            }
        }
    }
};

}  // namespace

NetManager& NetManager::Instance() {
    if (GameSession::findLive<NetManager>() == nullptr) {
        GameObject* object = GameObject::create("NetManager");
        Engine::current().scenes().dontDestroyOnLoad(*object);
        object->addComponent<NetManager>();
    }
    // The second lookup works because awake registers the new component.
    NetManager* live = GameSession::findLive<NetManager>();
    assert(live != nullptr && "the NetManager object must be active");
    return *live;
}

void NetManager::awake() {
    GameSession::current().setLive(this);
}

void NetManager::onDestroy() {
    GameSession::clearLive(this);
}

void NetManager::loadUrl(const std::string& url, int timeout, Finish finish) {
    assert(finish && "a download needs someone to hear its end");
    startRoutine("loadUrl" + std::to_string(nextRoutine_++),
                 loadRoutine(this, url, timeout, std::move(finish)));
}

// url and finish are taken by value: the coroutine frame needs its own copies once loadUrl has
// returned.
Routine NetManager::loadRoutine(NetManager* self, std::string url, int timeout, Finish finish) {
    auto race = std::make_shared<Race>();
    Timer timer = self->attachTimer(
        static_cast<float>(timeout),
        [race, url, finish] {
            race->timerFired = true;
            Log::error("vrd 数据加载超时:url:" + url);
            finish(std::nullopt);
        },
        nullptr, false, /*useRealTime=*/true);

    RequestGuard guard;
    guard.id = WebClient::instance().get(
        url, static_cast<float>(timeout),
        [race](const WebResponse& response) { race->response = response; });
    // A failed start is stored as a response, so the wait ends without sitting out the timeout.
    if (guard.id == 0) {
        WebResponse failed;
        failed.error = "the request could not be started";
        race->response = failed;
    }
    // Named first: g++ 12 mishandles a closure made inside a co_await operand (its captures
    // were freed before the routine resumed).
    std::function<bool()> decided = [race] {
        return race->timerFired || race->response.has_value();
    };
    co_await Routine::until(decided);
    // Tested before the response: if both arrive before the routine resumes, the timer has already
    // called finish.
    if (race->timerFired) {
        // The guard drops the request; its answer, if it ever comes, goes nowhere.
        co_return;
    }
    guard.id = 0;
    // Left running, the timer would later call finish a second time with nullopt.
    timer.cancel();
    const WebResponse& response = *race->response;
    if (!response.ok) {
        Log::error("vrd 数据加载失败:url:" + url + "\n error:" + response.error);
        finish(std::nullopt);
        co_return;
    }
    finish(response.body);
}

}  // namespace glintmoor
