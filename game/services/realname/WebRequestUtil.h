#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/platform/WebRequest.h"

namespace glintmoor::Vantor {

// The identity check's request record.
struct PostCardInfo {
    std::string pkg;
    std::string channel = "vantor";
    int version = 1;
    std::string idCard;
    std::string name;
    std::string toJson() const;
};

// The region lookup's request record.
struct PostIPInfo {
    std::string pkg;
    std::string channel = "vantor";
    int version = 1;
    std::string toJson() const;
};

// The verification service's two calls. Bodies go out in the AES envelope, answers come back in
// it. `onFinish(sent, result)`: `sent` is false only when the request could not be sent at all
// (result nullopt); otherwise the request completed, whatever the outcome, and `result` is the
// unwrapped answer, empty for a failed transfer and the quote-less body for one that does not
// unwrap. Neither the body nor the answer is ever logged.
class WebRequestUtil {
public:
    using OnFinish = std::function<void(bool sent, const std::optional<std::string>& result)>;
    static constexpr float kTimeoutSeconds = 4.0f;

    static void PostShiming(const std::string& url, const std::string& idCard,
                            const std::string& name, OnFinish onFinish);
    static void PostIP(const std::string& url, OnFinish onFinish);
    static void PostJson(const std::string& url, const std::string& postData, OnFinish onFinish);

    struct Request {
        std::string url;
        std::string body;
        float timeoutSeconds = kTimeoutSeconds;
    };
    // `callback` gets the response once the request has completed, or nullopt (at once) when it
    // could not be sent.
    static void SendRequest(const Request& request,
                            std::function<void(const std::optional<WebResponse>&)> callback);
};

}  // namespace glintmoor::Vantor
