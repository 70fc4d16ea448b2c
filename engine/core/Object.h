#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace glintmoor {

// Base of everything that lives in a scene: a name, an id, and a life token that weak
// references (Ref) watch, so a reference to a destroyed object reads as null instead of dangling.
class Object {
public:
    struct LifeToken {};

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::uint64_t instanceId() const { return instanceId_; }

    // True from the moment destruction is requested; the object itself goes at the end of the
    // frame (or when its delay is up), and references keep reading it until then.
    bool isDestroying() const { return destroying_; }

    std::weak_ptr<const LifeToken> lifeToken() const { return token_; }

    // Destroys a game object (with its children) or a single component at the end of the
    // frame, or after `delay` seconds of game time.
    static void destroy(Object* object, float delay = 0.0f);
    // Destroys at once; never call it on an object whose hook is running.
    static void destroyImmediate(Object* object);

protected:
    Object();
    explicit Object(std::string name);

private:
    friend class Engine;
    std::string name_;
    std::uint64_t instanceId_;
    bool destroying_ = false;
    std::shared_ptr<const LifeToken> token_;
};

}  // namespace glintmoor
