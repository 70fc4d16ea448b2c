#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldCodec.h"

namespace glintmoor {

// Tells a copy of a hierarchy where the copies of the originals live, so that a copied field
// that pointed inside the original points inside the copy. References to anything outside the
// copied hierarchy are kept as they are.
class ReferenceMap {
public:
    virtual ~ReferenceMap() = default;

    // The copy of `original`, or `original` itself when it was not copied.
    virtual Object* find(Object* original) const = 0;

    // Redirects every reference held by a field value (directly or in a list).
    template <class V>
    void remap(V& value) const {
        if constexpr (detail::IsRef<V>::value) {
            using Target = typename detail::IsRef<V>::Target;
            if (Target* target = value.get()) {
                value = Ref<Target>(dynamic_cast<Target*>(find(target)));
            }
        } else if constexpr (detail::IsVector<V>::value) {
            for (auto& item : value) {
                remap(item);
            }
        }
    }
};

}  // namespace glintmoor
