// The browser's WebClient: the page's own requests (emscripten's fetch, an XMLHttpRequest), so
// TLS, certificates and redirects are the browser's. Finished transfers are collected as the
// browser reports them and handed on by the frame's poll through the delivery both platforms share
// (engine/platform/WebClient.cpp).
#include "engine/platform/WebClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/Engine.h"

namespace glintmoor {

struct WebClient::Transfer {
    RequestId id = 0;
    std::string postBody;
    Callback done;
    float startedAt = 0.0f;
    float timeout = 0.0f;
    double wallStartMs = 0.0;
    bool finished = false;
    // Cleared when the client goes first: the browser's answer then just frees the transfer.
    WebClient* client = nullptr;
    WebResponse response;
};

namespace {

void answered(emscripten_fetch_t* fetch, bool success) {
    auto* transfer = static_cast<WebClient::Transfer*>(fetch->userData);
    WebResponse& response = transfer->response;
    response.status = fetch->status;
    if (fetch->data != nullptr && fetch->numBytes > 0) {
        response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    if (success || (response.status > 0 && response.status < 400)) {
        response.ok = true;
    } else if (response.status > 0) {
        response.error = "HTTP " + std::to_string(response.status);
    } else {
        // The request object says no more than that it failed; its limit tells a time-out.
        const double elapsedMs = emscripten_get_now() - transfer->wallStartMs;
        response.timedOut = elapsedMs >= transfer->timeout * 1000.0 * 0.95;
        response.status = 0;
        response.error = response.timedOut
                             ? "Operation timed out after " +
                                   std::to_string(std::lround(elapsedMs)) + " milliseconds"
                             : std::string("the browser could not reach ") + fetch->url;
    }
    transfer->finished = true;
    emscripten_fetch_close(fetch);
    if (transfer->client == nullptr) {
        delete transfer;
    }
}

void succeeded(emscripten_fetch_t* fetch) {
    answered(fetch, true);
}

void failed(emscripten_fetch_t* fetch) {
    answered(fetch, false);
}

}  // namespace

WebClient::WebClient() : live_(std::make_shared<std::set<RequestId>>()) {
    if (Engine* engine = Engine::currentOrNull()) {
        hook_ = engine->addHook(hookPlace, [this](float) { poll(); });
    }
}

WebClient::~WebClient() {
    // The desktop's transfer handle; the browser's requests need none.
    multi_ = nullptr;
    if (hook_ != 0) {
        if (Engine* engine = Engine::currentOrNull()) {
            engine->removeHook(hook_);
        }
    }
    live_->clear();
    // A request the browser still runs cannot be taken back safely: its answer frees it.
    for (auto& transfer : transfers_) {
        if (!transfer->finished) {
            transfer->client = nullptr;
            transfer.release();
        }
    }
    transfers_.clear();
}

WebClient::RequestId WebClient::start(const std::string& url, const std::string* body,
                                      float timeoutSeconds, Callback done) {
    assert(done && "a web request needs someone to hear its answer");
    if (url.empty()) {
        return 0;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->id = nextId_++;
    transfer->done = std::move(done);
    transfer->startedAt = realtime();
    transfer->timeout = timeoutSeconds;
    transfer->wallStartMs = emscripten_get_now();
    transfer->client = this;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, body != nullptr ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs =
        static_cast<unsigned long>(std::max(1L, std::lround(timeoutSeconds * 1000.0f)));
    attr.onsuccess = &succeeded;
    attr.onerror = &failed;
    attr.userData = transfer.get();
    if (body != nullptr) {
        // Sent as bytes, so the browser adds no content type.
        transfer->postBody = *body;
        attr.requestData = transfer->postBody.data();
        attr.requestDataSize = transfer->postBody.size();
    }
    if (emscripten_fetch(&attr, url.c_str()) == nullptr) {
        return 0;
    }
    const RequestId id = transfer->id;
    live_->insert(id);
    transfers_.push_back(std::move(transfer));
    return id;
}

void WebClient::cancel(RequestId id) {
    // The browser's request runs on to its end (closing it early would leave its answer nowhere
    // to go); its callback no longer runs.
    live_->erase(id);
    std::erase_if(held_, [id](const Held& h) { return h.id == id; });
}

std::size_t WebClient::transfersInFlight() const {
    return static_cast<std::size_t>(std::count_if(transfers_.begin(), transfers_.end(),
                                                  [](const auto& t) { return !t->finished; }));
}

void WebClient::poll() {
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        if (!(*it)->finished) {
            ++it;
            continue;
        }
        std::unique_ptr<Transfer> transfer = std::move(*it);
        it = transfers_.erase(it);
        finish(*transfer, 0);
    }
    releaseHeld();
}

void WebClient::finish(Transfer& transfer, int) {
    deliver(transfer.id, transfer.startedAt + transfer.timeout, std::move(transfer.response),
            std::move(transfer.done));
}

void WebClient::awaitTransfers() {
    // A page cannot block: the page's fast test runs hold their steps while transfersInFlight()
    // is not zero instead.
}

}  // namespace glintmoor
