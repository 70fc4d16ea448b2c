#pragma once

namespace glintmoor {

// The store's in-app review prompt. No store is wired in yet, so a request is only logged.
class GPReview {
public:
    static void show();
};

}  // namespace glintmoor
