#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class Sliceable;

// Stand-in of the mesh-slicing library. A cut copies the character twice (ObjectCloner: the
// same components with their field values, colliders and bodies included), trims the mesh
// renderers of each copy to its side of the plane, and on a later frame shows the two parts,
// destroys the character and reports to the callback, as the real library does when its
// background work is done. The copies are taken when the cut is asked for, so they carry the
// character as it was then.
//
// The plane holds the points x with dot(normal, x) + distance = 0; the positive part is where
// dot(normal, x) + distance > 0, so with an upward normal it is the upper part.
class MeshSlicer : public EngineService {
public:
    // Its place in the frame (the comment above Engine::tick gives the order and why).
    static constexpr Engine::HookPlace hookPlace{Engine::Hook::Update, 60, "MeshSlicer"};
    struct Result {
        bool sliced = false;
        Ref<GameObject> outObjectNeg;
        Ref<GameObject> outObjectPos;
    };
    using Callback = std::function<void(const Result&)>;

    MeshSlicer();
    ~MeshSlicer() override;

    // The running engine's slicer.
    static MeshSlicer& instance();

    // A fresh id for one cut. A character cut once with an id ignores it from then on.
    int nextSliceId() { return nextSliceId_++; }

    // The plane's distance term for the plane through `point` with `normal`.
    static float planeDistance(const glm::vec3& normal, const glm::vec3& point) {
        return -glm::dot(normal, point);
    }

    // Reports `sliced` = false (on a later frame, no parts) when the character is going away,
    // has already been cut or is being cut, was cut with this id, or the plane misses all of
    // its meshes.
    void slice(Sliceable& target, const glm::vec3& normal, float distance, int sliceId,
               Callback callback);

    std::size_t pendingCount() const { return pending_.size(); }

private:
    struct Pending {
        std::uint64_t askedInFrame;
        Callback callback;
        Ref<GameObject> original;
        Ref<GameObject> neg;
        Ref<GameObject> pos;
        bool sliced;
    };
    void deliver();

    std::vector<Pending> pending_;
    std::size_t hook_ = 0;
    int nextSliceId_ = 1;
};

}  // namespace glintmoor
