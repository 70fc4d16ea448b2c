/*
 * Gives content tests a private folder, component types registered under the names JSON uses, and
 * an engine that loads from that folder. A test writes JSON text into the folder, has it loaded or
 * prepared as a scene, and then looks up the resulting objects by path. Prober's hooks append
 * lines to one journal held for the whole process, so hook order can be compared as a list of
 * strings. The constructor empties that journal and the loader's cache, since both outlive a
 * single test.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/EnumTable.h"
#include "engine/data/ResourcePath.h"
#include "tests/LogCapture.h"

namespace glintmoor {

enum class Shade { Red, Green, Blue };

// Carries a number other components can look for.
class Marker : public Component {
public:
    int value = 0;
};

// One field of every kind content can write.
class AllFields : public Component {
public:
    // The non-zero defaults here and below (7, 1.5, "none") let a test tell a field the JSON left
    // out from one it wrote as zero or empty.
    int count = 7;
    std::uint8_t small = 0;
    std::uint64_t big = 0;
    float speed = 1.5f;
    bool flag = false;
    std::string label = "none";
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    glm::vec4 v4{0.0f};
    // glm takes w first, so this is the identity rotation.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Color tint{};
    Shade shade = Shade::Red;
    std::vector<int> numbers;
    std::vector<Shade> shades;
    Ref<GameObject> target;
    Ref<Marker> marker;
    std::vector<Ref<GameObject>> targets;
    ResourcePath sound;
};

class BaseBehaviour : public Component {
public:
    int baseValue = 1;
};

class DerivedBehaviour : public BaseBehaviour {
public:
    float extra = 0.0f;
};

// Writes down, in its creation hook, what it could see of its sibling and its referenced object
// at that moment.
class Prober : public Component {
public:
    Ref<GameObject> watched;

    static std::vector<std::string>& sharedJournal() {
        static std::vector<std::string> journal;
        return journal;
    }

    // Writes, for example, "Crate.awake sibling=3 watched=Lid". The 3 proves the Marker already
    // had its value from the JSON, not just that it existed; "none" stands for a missing sibling
    // or an empty reference.
    void awake() override {
        Marker* sibling = gameObject().getComponent<Marker>();
        sharedJournal().push_back(
            gameObject().name() + ".awake sibling=" +
            (sibling != nullptr ? std::to_string(sibling->value) : std::string("none")) +
            " watched=" + (watched ? watched->name() : std::string("none")));
    }
    void onEnable() override { sharedJournal().push_back(gameObject().name() + ".onEnable"); }
    void start() override { sharedJournal().push_back(gameObject().name() + ".start"); }
};

// Points an environment variable elsewhere for one test and puts it back afterwards.
class EnvOverride {
public:
    EnvOverride(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The text is copied at once because the pointer from getenv may not survive the setenv or
        // unsetenv below. A variable that was not set leaves previous_ empty, which the destructor
        // tells apart from one set to an empty string.
        if (const char* old = std::getenv(name)) {
            previous_ = old;
        }
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (previous_) {
            setenv(name_.c_str(), previous_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    // A copy would restore the variable a second time, at the wrong moment.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// A temporary folder, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer, and path_ then holds the real folder name.
        path_ = (std::filesystem::temp_directory_path() / "glintmoor-content-XXXXXX").string();
        if (mkdtemp(path_.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
    }
    ~TempDir() {
        // The overload with an error code reports a failed removal without throwing; an exception
        // leaving a destructor would end the test run.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

    // Replaces a file that already exists, which the cache tests use to rewrite content. The
    // stream is a temporary, so the text is flushed and the file closed by the end of the
    // statement, before a loader can open it.
    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::string path_;
};

// An engine reading content from a folder of the test's own, with the test component types
// registered and a project of two extra layers and tags.
class ContentFixture : public ::testing::Test {
protected:
    ContentFixture() : contentEnv_("GLINTMOOR_CONTENT_DIR", content.path()) {
        ComponentRegistry& registry = ComponentRegistry::instance();
        EnumTable<Shade>::define(
            {{"Red", Shade::Red}, {"Green", Shade::Green}, {"Blue", Shade::Blue}});
        registry.add<Marker>("Marker").field("value", &Marker::value);
        registry.add<AllFields>("AllFields")
            .field("count", &AllFields::count)
            .field("small", &AllFields::small)
            .field("big", &AllFields::big)
            .field("speed", &AllFields::speed)
            .field("flag", &AllFields::flag)
            .field("label", &AllFields::label)
            .field("v2", &AllFields::v2)
            .field("v3", &AllFields::v3)
            .field("v4", &AllFields::v4)
            .field("turn", &AllFields::turn)
            .field("tint", &AllFields::tint)
            .field("shade", &AllFields::shade)
            .field("numbers", &AllFields::numbers)
            .field("shades", &AllFields::shades)
            .field("target", &AllFields::target)
            .field("marker", &AllFields::marker)
            .field("targets", &AllFields::targets)
            .field("sound", &AllFields::sound);
        registry.add<BaseBehaviour>("BaseBehaviour").field("baseValue", &BaseBehaviour::baseValue);
        // The base class is passed as the second type argument, and just the added field is
        // listed; baseValue is registered once, with BaseBehaviour.
        registry.add<DerivedBehaviour, BaseBehaviour>("DerivedBehaviour")
            .field("extra", &DerivedBehaviour::extra);
        registry.add<Prober>("Prober").field("watched", &Prober::watched);
        Prober::sharedJournal().clear();

        // The tests compare against these numbers: "SOLID" must read back as layer 12 and "BODY"
        // as 10.
        content.write("project.json", R"({"layers": {"Default": 0, "SOLID": 12, "BODY": 10},
                                          "tags": ["Door", "Man"]})");
        ContentLoader::clearCache();
        EXPECT_TRUE(ContentLoader::loadProject());
        ContentLoader::install();
    }
    // This body runs while the members are still alive. It undoes static state, the cache and the
    // layer names, that would otherwise carry over into the next test.
    ~ContentFixture() override {
        ContentLoader::clearCache();
        Layers::reset();
    }

    // Writes content/scenes/<name>.json and returns its builder (empty when it does not load).
    std::function<void()> prepare(const std::string& name, const std::string& text) {
        content.write("scenes/" + name + ".json", text);
        return ContentLoader::prepareScene(name);
    }
    bool load(const std::string& name, const std::string& text) {
        content.write("scenes/" + name + ".json", text);
        return engine.scenes().loadSceneNow(name);
    }
    // The component of type T on the object at `path` (a path from a root, as GameObject::find).
    template <class T>
    T* at(const std::string& path) {
        // A missing object records a failure, while a missing component just gives null, so
        // callers check the result before using it.
        GameObject* g = GameObject::find(path);
        EXPECT_NE(g, nullptr) << "no object " << path;
        return g != nullptr ? g->getComponent<T>() : nullptr;
    }

    // The order of these three members matters. The folder must exist before its path goes into
    // the environment variable, and the variable must be set before the engine is built.
    // Destruction runs backwards, so the engine goes first and the folder last.
    TempDir content;
    EnvOverride contentEnv_;
    Engine engine;
};

}  // namespace glintmoor
