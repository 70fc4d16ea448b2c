// The part of WebClient that the desktop's transfers (WebClientCurl.cpp) and the browser's
// (web/WebClient.cpp) share: how a finished request's answer reaches its callback.
#include "engine/platform/WebClient.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/platform/Clock.h"

namespace glintmoor {

WebClient& WebClient::instance() {
    return Engine::current().service<WebClient>();
}

WebClient::RequestId WebClient::get(const std::string& url, float timeoutSeconds, Callback done) {
    return start(url, nullptr, timeoutSeconds, std::move(done));
}

WebClient::RequestId WebClient::post(const std::string& url, const std::string& body,
                                     float timeoutSeconds, Callback done) {
    // The pointer, not the body's length, selects the method, so an empty body is still sent as a
    // POST.
    return start(url, &body, timeoutSeconds, std::move(done));
}

// Counts held and posted requests too, so it can exceed transfersInFlight.
std::size_t WebClient::pending() const {
    return live_->size();
}

float WebClient::realtime() {
    Engine* engine = Engine::currentOrNull();
    return engine != nullptr ? engine->realtimeSinceStartup() : 0.0f;
}

void WebClient::deliver(RequestId id, float limitAt, WebResponse response, Callback done) {
    if (response.timedOut && Clock::isVirtual()) {
        held_.push_back({id, limitAt + kVirtualTimeoutGrace, std::move(response), std::move(done)});
        return;
    }
    dispatch(id, std::move(response), std::move(done));
}

void WebClient::releaseHeld() {
    const float now = realtime();
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->releaseAt > now) {
            ++it;
            continue;
        }
        dispatch(it->id, std::move(it->response), std::move(it->done));
        it = held_.erase(it);
    }
}

void WebClient::dispatch(RequestId id, WebResponse response, Callback done) {
    // The callback runs only if the request is still live when the dispatcher gets to it.
    MainThreadDispatcher::instance().post(
        [live = live_, id, done = std::move(done), response = std::move(response)] {
            if (live->erase(id) != 0) {
                done(response);
            }
        });
}

}  // namespace glintmoor
