#include "game/services/remote/RemoteConfigLoader.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "game/core/FileHelper.h"
#include "game/core/PathHelper.h"
#include "game/core/RemoteConfig.h"
#include "game/services/remote/NetManager.h"

namespace glintmoor {

std::string RemoteConfigLoader::buildUrl() {
    Settings& settings = Settings::instance();
    std::string host = settings.getString("remote.host", "");
    while (!host.empty() && host.back() == '/') {
        host.pop_back();
    }
    const std::string path =
        settings.getString("remote.path", "/glintmoor/remote/1_0_0/android/remoteconfig.json");
    // A new value each time keeps caches between here and the host from answering an old copy.
    return host + path + "?seed=" + std::to_string(Random::range(0, 10000000));
}

void RemoteConfigLoader::refresh(std::function<void()> done) {
    if (!Reachability::isReachable()) {
        Log::error("vrd 无网络,不加载云配");
        done();
        return;
    }
    const std::string url = buildUrl();
    Log::error("vrd 云配地址:" + url);
    const int timeout = Settings::instance().getInt("remote.timeoutSeconds", kTimeoutSeconds);
    NetManager::Instance().loadUrl(
        url, timeout > 0 ? timeout : kTimeoutSeconds,
        [done](const std::optional<std::string>& text) {
            if (text) {
                // A body that is no document (an HTML error page, a cut-off answer) changes
                // nothing: the record in use and the cache both stay.
                if (std::optional<RemoteConfig> parsed = RemoteConfig::parse(*text)) {
                    RemoteConfig::setInstance(std::make_shared<RemoteConfig>(std::move(*parsed)));
                    FileHelper::WriteAllText(PathHelper::CACHE_REMOTE_CONFIG_FILE(), *text);
                    Log::error("vrd 云端配置数据更新成功");
                }
            }
            done();
        });
}

}  // namespace glintmoor
