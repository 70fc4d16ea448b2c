#pragma once

#include <string>
#include <vector>

namespace glintmoor {

class GameObject;

// A loaded scene: a name and the root objects that belong to it.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    std::vector<GameObject*> rootObjects() const;

private:
    std::string name_;
};

}  // namespace glintmoor
