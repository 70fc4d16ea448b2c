#pragma once

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;

// Asks the store for its in-app review card: a request for the flow, then its launch. Errors are
// logged and forgotten; whether a card showed is never known.
class GPReview : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    // A new surviving "GPReview" object that runs the review once.
    static void show();

    void start() override;

private:
    static Routine review(GPReview* self);
};

}  // namespace glintmoor
