#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/platform/WebRequest.h"

namespace glintmoor {

// HTTP(S) requests on libcurl's multi interface, stepped once a frame by the engine's input
// hook; completions run on the main thread through the dispatcher, never inside the call that
// started the request. Certificates are always verified: the setting "net.caFile" may name an
// extra CA bundle (a test server's), trusted beside the system's, and nothing turns checking off.
//
// On the virtual clock (headless runs, tests) the frame loop waits for transfers in wall time
// (awaitTransfers), so an answer arrives in the frame after the request whatever the server's
// speed, and a transfer that ran into its limit is held back until the virtual clock has passed
// that limit: a timer of the same length set beside the request fires first, as it would on a
// phone.
class WebClient : public EngineService {
public:
    // Its place in the frame (the comment above Engine::tick gives the order and why).
    static constexpr Engine::HookPlace hookPlace{Engine::Hook::Input, 20, "WebClient"};
    using RequestId = std::uint64_t;
    using Callback = std::function<void(const WebResponse&)>;

    // Real seconds past its limit at which a timed-out transfer is reported on the virtual clock.
    static constexpr float kVirtualTimeoutGrace = 0.05f;

    // The running engine's client.
    static WebClient& instance();

    WebClient();
    ~WebClient() override;
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // 0 when the request cannot even be started (an empty URL, a transport that cannot be set
    // up); `done` is then never called. Otherwise `done` runs exactly once, unless cancelled.
    RequestId get(const std::string& url, float timeoutSeconds, Callback done);
    // The body goes out as it is: no content type, no "Expect: 100-continue".
    RequestId post(const std::string& url, const std::string& body, float timeoutSeconds,
                   Callback done);
    // The callback of `id` will not run.
    void cancel(RequestId id);

    // Requests whose callback has not run yet.
    std::size_t pending() const;
    // Transfers still on the wire.
    std::size_t transfersInFlight() const;

    // Moves transfers along and hands finished ones to the dispatcher. Called by the engine's
    // input hook each frame.
    void poll();
    // Blocks until every transfer on the wire has finished; each ends by its own limit.
    void awaitTransfers();

    struct Transfer;

private:
    RequestId start(const std::string& url, const std::string* body, float timeoutSeconds,
                    Callback done);
    void finish(Transfer& transfer, int curlCode);
    // The one way an answer reaches its callback, on either platform: through the dispatcher,
    // except that a time-out on the virtual clock is held until the clock has passed `limitAt`
    // (the request's start plus its limit).
    void deliver(RequestId id, float limitAt, WebResponse response, Callback done);
    void releaseHeld();
    void dispatch(RequestId id, WebResponse response, Callback done);
    // The engine's real time, 0 without an engine.
    static float realtime();

    void* multi_ = nullptr;
    std::size_t hook_ = 0;
    RequestId nextId_ = 1;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    struct Held {
        RequestId id;
        float releaseAt;
        WebResponse response;
        Callback done;
    };
    std::vector<Held> held_;
    // Requests whose callback may still run; shared with the actions posted to the dispatcher.
    std::shared_ptr<std::set<RequestId>> live_;
};

}  // namespace glintmoor
