#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/WebClient.h"
#include "game/services/realname/AesUtil.h"

namespace glintmoor {

// A real HTTP or HTTPS server on 127.0.0.1 with a port of its own, serving from its thread.
class LoopbackServer {
public:
    // Plain HTTP.
    LoopbackServer() : server_(std::make_unique<httplib::Server>()) {}
    // HTTPS with the given certificate and key files.
    LoopbackServer(const std::string& certFile, const std::string& keyFile)
        : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())) {}
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return *server_; }

    // Binds and starts; the handlers must be in place.
    void start() {
        // One request a connection, so that stopping does not wait out a kept-alive one.
        server_->set_keep_alive_max_count(1);
        port_ = server_->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) {
            std::this_thread::yield();
        }
    }
    void stop() {
        if (thread_.joinable()) {
            release();
            server_->stop();
            thread_.join();
        }
    }
    int port() const { return port_; }
    std::string url(const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_);
    }

    // For slow handlers: waits until `seconds` have passed or the test lets go.
    void holdFor(double seconds) {
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return free_; });
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            free_ = true;
        }
        released_.notify_all();
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool free_ = false;
};

// The verification service's two calls on a loopback server. Each answer is what `reply` gives
// for the unwrapped request body (the raw HTTP body and status are set from it); the requests
// are kept, unwrapped, for the test to look at.
class VerificationServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
    };
    // A JSON answer in the envelope, quoted as the service sends it.
    static Reply sealed(const std::string& json) {
        return {200, "\"" + ThirdInnerSdk::AesUtil::encryptWithAES(json) + "\""};
    }

    std::function<Reply(const std::string& path, const std::string& request)> reply;
    std::vector<std::pair<std::string, std::string>> requests;

    VerificationServer() {
        for (const char* path : {"/id/checktcp", "/ip/checktcp"}) {
            server_.server().Post(
                path, [this, path](const httplib::Request& req, httplib::Response& res) {
                    const std::string plain = ThirdInnerSdk::AesUtil::decryptWithAES(req.body);
                    Reply r;
                    {
                        std::lock_guard lock(mutex_);
                        requests.emplace_back(path, plain);
                        r = reply ? reply(path, plain) : Reply{404, ""};
                    }
                    res.status = r.status;
                    res.set_content(r.body, "text/plain");
                });
        }
        server_.start();
    }
    std::string url() const { return server_.url(); }

private:
    LoopbackServer server_;
    std::mutex mutex_;
};

// A self-signed certificate for 127.0.0.1, made with the openssl command line in a folder of
// its own.
class TestCertificate {
public:
    TestCertificate() {
        dir_ = (std::filesystem::temp_directory_path() / "glintmoor-cert-XXXXXX").string();
        if (mkdtemp(dir_.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
            return;
        }
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
            key() + "' -out '" + cert() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
    ~TestCertificate() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    std::string cert() const { return dir_ + "/cert.pem"; }
    std::string key() const { return dir_ + "/key.pem"; }

private:
    std::string dir_;
};

// Runs frames the way the headless driver does: the virtual clock moves a frame, the engine
// ticks, and transfers on the wire are waited for in wall time. Stops when `done` holds or the
// frames run out; returns whether `done` held.
inline bool runUntil(Engine& engine, const std::function<bool()>& done, int maxFrames,
                     float frame = 1.0f / 60.0f) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        Clock::advanceVirtual(frame);
        engine.tick(frame);
        if (WebClient* web = engine.findService<WebClient>()) {
            web->awaitTransfers();
        }
    }
    return done();
}

// The virtual clock for the life of a test, put back to the system clock afterwards.
class VirtualClock {
public:
    explicit VirtualClock(double startUtc = 1798761600.0, std::int64_t offset = 28800) {
        Clock::useVirtual(startUtc, offset);
    }
    ~VirtualClock() { Clock::useSystem(); }
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;
};

}  // namespace glintmoor
