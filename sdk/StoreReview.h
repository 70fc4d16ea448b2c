#pragma once

#include <functional>
#include <string>

namespace glintmoor {

// Stand-in of the store's in-app review interface: a request for the review flow, then a launch
// of it, each answering asynchronously on a later frame. The settings "review.requestError" and
// "review.launchError" name an error (for example "PLAY_STORE_NOT_FOUND") that the step then
// ends with; empty means success. Whether a card would really have shown is never told, as with
// the real store.
class StoreReview {
public:
    struct ReviewInfo {
        int token = 0;
    };
    // Empty `error` is success.
    using RequestDone = std::function<void(const std::string& error, ReviewInfo info)>;
    using LaunchDone = std::function<void(const std::string& error)>;

    static void requestReviewFlow(RequestDone done);
    static void launchReviewFlow(ReviewInfo info, LaunchDone done);

    // Flows launched without error in this process, for tests.
    static int launchedCount();
};

}  // namespace glintmoor
