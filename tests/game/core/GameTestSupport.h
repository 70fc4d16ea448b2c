#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/LogCapture.h"

namespace glintmoor {

// A saved game of its own for one test: the store reopens in an empty data directory, as on a
// fresh install, and the previous directory comes back afterwards.
class FreshSave {
public:
    FreshSave() {
        const char* previous = std::getenv("GLINTMOOR_DATA_DIR");
        previous_ = previous != nullptr ? previous : "";
        dir_ = (std::filesystem::temp_directory_path() / "glintmoor-save-XXXXXX").string();
        if (mkdtemp(dir_.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        setenv("GLINTMOOR_DATA_DIR", dir_.c_str(), 1);
        KeyValueStore::resetShared();
    }
    ~FreshSave() {
        KeyValueStore::resetShared();
        setenv("GLINTMOOR_DATA_DIR", previous_.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    FreshSave(const FreshSave&) = delete;
    FreshSave& operator=(const FreshSave&) = delete;

    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    std::string previous_;
};

// Sets an environment variable for the fixture's life and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            previous_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (previous_) {
            setenv(name_.c_str(), previous_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// Scene loads of a test engine, recorded by name; every scene loads empty.
class SceneLoads {
public:
    explicit SceneLoads(Engine& engine) {
        engine.scenes().setPreparer([this](const std::string& name) {
            names.push_back(name);
            return std::function<void()>([] {});
        });
    }
    std::vector<std::string> names;
};

}  // namespace glintmoor
