/*
 * Plays the two review steps, linked by the token that the request hands out and the launch
 * checks. Errors are read from the settings at the time of the call, though the answer comes on a
 * later frame.
 */
#include "sdk/StoreReview.h"

#include <utility>

#include "engine/platform/Settings.h"
#include "sdk/LaterFrame.h"

namespace glintmoor {
namespace {

int& launches() {
    static int count = 0;
    return count;
}

int& tokens() {
    static int next = 1;
    return next;
}

}  // namespace

void StoreReview::requestReviewFlow(RequestDone done) {
    std::string error = Settings::instance().getString("review.requestError", "");
    ReviewInfo info;
    if (error.empty()) {
        // Tokens count from 1, so 0 marks a request that failed.
        info.token = tokens()++;
    }
    LaterFrame::post(
        [done = std::move(done), error = std::move(error), info] { done(error, info); });
}

void StoreReview::launchReviewFlow(ReviewInfo info, LaunchDone done) {
    std::string error = Settings::instance().getString("review.launchError", "");
    // An error from the settings takes precedence over this one.
    if (error.empty() && info.token == 0) {
        error = "INVALID_REQUEST";
    }
    LaterFrame::post([done = std::move(done), error = std::move(error)] {
        // Counted before the callback, which thus sees its own launch in launchedCount().
        if (error.empty()) {
            ++launches();
        }
        done(error);
    });
}

int StoreReview::launchedCount() {
    return launches();
}

}  // namespace glintmoor
