// The desktop's WebClient transfers, on libcurl's multi interface; the delivery of their answers
// is shared with the browser's (WebClient.cpp).
#include <curl/curl.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebClient.h"

namespace glintmoor {

// One request on the wire. libcurl keeps raw pointers to its buffers and to the object itself, so
// it lives behind a unique_ptr, whose target stays put when transfers_ grows, and must leave the
// multi handle before it is destroyed.
struct WebClient::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody;
    std::string received;
    Callback done;
    float startedAt = 0.0f;
    float timeout = 0.0f;
    char errorText[CURL_ERROR_SIZE] = {};

    // The easy handle refers to the header list, so the list is freed after it.
    ~Transfer() {
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        if (headers != nullptr) {
            curl_slist_free_all(headers);
        }
    }
};

namespace {

void initCurlOnce() {
    // A static local runs the global set-up once per process, before the first handle is made.
    static const bool ready = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)ready;
}

// libcurl calls this for each piece of the body, which is not null-terminated. Returning anything
// but the full byte count would abort the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

}  // namespace

WebClient::WebClient() : live_(std::make_shared<std::set<RequestId>>()) {
    initCurlOnce();
    multi_ = curl_multi_init();
    // Without an engine no hook is added, and poll() runs only when someone calls it.
    if (Engine* engine = Engine::currentOrNull()) {
        hook_ = engine->addHook(hookPlace, [this](float) { poll(); });
    }
}

WebClient::~WebClient() {
    if (hook_ != 0) {
        if (Engine* engine = Engine::currentOrNull()) {
            engine->removeHook(hook_);
        }
    }
    // Answers already posted to the dispatcher share this set; once it is empty their erase finds
    // nothing and the callbacks stay silent.
    live_->clear();
    // Easy handles leave the multi handle first, then are freed with their transfers, and the
    // multi handle goes last.
    for (auto& transfer : transfers_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    }
    transfers_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

WebClient::RequestId WebClient::start(const std::string& url, const std::string* body,
                                      float timeoutSeconds, Callback done) {
    assert(done && "a web request needs someone to hear its answer");
    if (url.empty() || multi_ == nullptr) {
        return 0;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    if (transfer->easy == nullptr) {
        return 0;
    }
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->received);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // 2.5 seconds gives 2500 ms. Zero or less becomes 1 ms, because libcurl reads 0 as no limit
    // and awaitTransfers() relies on each transfer ending.
    const long limitMs = std::max(1L, std::lround(timeoutSeconds * 1000.0f));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limitMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limitMs);
    // Verification stays at libcurl's default (on); a test server's CA is trusted in addition
    // to the system's, never instead of checking.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string caFile = Settings::instance().getString("net.caFile", "");
    if (!caFile.empty()) {
        // CAINFO replaces libcurl's default bundle, so CAPATH names the system's certificate
        // directory to keep those usable as well.
        curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    if (body != nullptr) {
        // POSTFIELDS does not copy the data, so the body is kept in the transfer until it ends.
        // The explicit size lets it contain null bytes.
        transfer->postBody = *body;
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer->postBody.size()));
        // Empty values make libcurl send neither header.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        transfer->headers = curl_slist_append(transfer->headers, "Content-Type:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    }
    // On failure the unique_ptr frees the transfer, no id is used up and nothing enters live_.
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        return 0;
    }
    transfer->id = nextId_++;
    transfer->done = std::move(done);
    transfer->startedAt = realtime();
    transfer->timeout = timeoutSeconds;
    // poll() gets this pointer back from a finished easy handle to find its transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    const RequestId id = transfer->id;
    live_->insert(id);
    transfers_.push_back(std::move(transfer));
    return id;
}

// Covers each stage a request can be in: on the wire, held after a time-out, or already posted,
// where the missing live_ entry stops the callback. An unknown or already answered id changes
// nothing.
void WebClient::cancel(RequestId id) {
    live_->erase(id);
    auto it = std::find_if(transfers_.begin(), transfers_.end(),
                           [id](const auto& t) { return t->id == id; });
    if (it != transfers_.end()) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), (*it)->easy);
        transfers_.erase(it);
    }
    std::erase_if(held_, [id](const Held& h) { return h.id == id; });
}

std::size_t WebClient::transfersInFlight() const {
    return transfers_.size();
}

void WebClient::poll() {
    if (multi_ == nullptr) {
        return;
    }
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* raw = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
        // Copied now because the message is no longer valid once its handle is removed from the
        // multi handle.
        const int code = static_cast<int>(message->data.result);
        curl_multi_remove_handle(multi, message->easy_handle);
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [raw](const auto& t) { return t.get() == raw; });
        if (it == transfers_.end()) {
            continue;
        }
        // Ownership moves out of the list before finish(), so the transfer no longer counts as in
        // flight and is freed at the end of this pass.
        std::unique_ptr<Transfer> transfer = std::move(*it);
        transfers_.erase(it);
        finish(*transfer, code);
    }
    // Runs even when nothing finished, since held time-outs wait on the clock and not on the
    // network.
    releaseHeld();
}

void WebClient::finish(Transfer& transfer, int curlCode) {
    WebResponse response;
    response.body = std::move(transfer.received);
    if (curlCode == CURLE_OK) {
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
        // 200 and an unfollowed 304 are ok; 404 is not and gets the error HTTP 404, with its body
        // still passed on.
        response.ok = response.status > 0 && response.status < 400;
        if (!response.ok) {
            response.error = "HTTP " + std::to_string(response.status);
        }
    } else {
        response.timedOut = curlCode == CURLE_OPERATION_TIMEDOUT;
        // The buffer holds libcurl's detailed message when there is one; otherwise the general
        // text for the code is used.
        response.error = transfer.errorText[0] != '\0'
                             ? std::string(transfer.errorText)
                             : std::string(curl_easy_strerror(static_cast<CURLcode>(curlCode)));
    }
    // A request started at 10 s with a 5 s limit passes 15; if it timed out on the virtual clock,
    // it is held until 15.05.
    deliver(transfer.id, transfer.startedAt + transfer.timeout, std::move(response),
            std::move(transfer.done));
}

// Only moves bytes: finished transfers stay queued in the multi handle, and their callbacks are
// not posted until the next poll() reads them.
void WebClient::awaitTransfers() {
    if (multi_ == nullptr) {
        return;
    }
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    while (running > 0) {
        // Each transfer carries its own limit, so this ends by the longest of them.
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        // The wait before this returns early on socket activity and after 100 ms at most, so
        // libcurl gets regular chances to apply its time limits.
        curl_multi_perform(multi, &running);
    }
}

}  // namespace glintmoor
