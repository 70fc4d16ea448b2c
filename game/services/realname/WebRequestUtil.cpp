/*
 * Turns the player's details or a bare region query into an encrypted POST and hands the decrypted
 * answer back. PostShiming and PostIP each fill a record and pass its JSON to PostJson, which
 * encrypts it and leaves the posting to SendRequest. Answers return only through callbacks, and
 * nothing is kept between calls.
 */
#include "game/services/realname/WebRequestUtil.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/WebClient.h"
#include "game/core/Util.h"
#include "game/services/realname/AesUtil.h"

namespace glintmoor::Vantor {

std::string PostCardInfo::toJson() const {
    // The ordered variant keeps the keys as written here; plain nlohmann::json would sort them by
    // name.
    nlohmann::ordered_json record{{"pkg", pkg},
                                  {"channel", channel},
                                  {"version", version},
                                  {"idCard", idCard},
                                  {"name", name}};
    // dump() throws on a string that is not valid UTF-8, so the name must arrive in that encoding.
    return record.dump();
}

std::string PostIPInfo::toJson() const {
    nlohmann::ordered_json record{{"pkg", pkg}, {"channel", channel}, {"version", version}};
    return record.dump();
}

void WebRequestUtil::PostShiming(const std::string& url, const std::string& idCard,
                                 const std::string& name, OnFinish onFinish) {
    PostCardInfo info;
    info.pkg = Application::identifier();
    info.idCard = Util::trimmed(idCard);
    info.name = Util::trimmed(name);
    PostJson(url, info.toJson(), std::move(onFinish));
}

void WebRequestUtil::PostIP(const std::string& url, OnFinish onFinish) {
    PostIPInfo info;
    info.pkg = Application::identifier();
    PostJson(url, info.toJson(), std::move(onFinish));
}

void WebRequestUtil::PostJson(const std::string& url, const std::string& postData,
                              OnFinish onFinish) {
    Request request;
    request.url = url;
    request.body = ThirdInnerSdk::AesUtil::encryptWithAES(postData);
    SendRequest(request, [onFinish](const std::optional<WebResponse>& response) {
        if (!response) {
            onFinish(false, std::nullopt);
            return;
        }
        // The service answers with a JSON string: its quotes go before unwrapping.
        std::string body = response->body;
        // This removes every quote, not just the outer pair: "abc" in quotes becomes abc, and a
        // quote inside the text would vanish too.
        std::erase(body, '"');
        onFinish(true, ThirdInnerSdk::AesUtil::decryptWithAES(body));
    });
}

void WebRequestUtil::SendRequest(const Request& request,
                                 std::function<void(const std::optional<WebResponse>&)> callback) {
    if (request.url.empty()) {
        callback(std::nullopt);
        return;
    }
    const WebClient::RequestId id =
        WebClient::instance().post(request.url, request.body, request.timeoutSeconds,
                                   [callback](const WebResponse& response) { callback(response); });
    // Id 0 means the post never started, so the caller is told here. The lambda above holds its
    // own copy, which leaves callback usable.
    if (id == 0) {
        callback(std::nullopt);
    }
}

}  // namespace glintmoor::Vantor
