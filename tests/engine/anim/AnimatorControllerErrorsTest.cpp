/*
 * Feeds the animator one broken controller file after another and checks that each gives a single
 * error line and an animator that does nothing. Two helpers wrap a fragment in an otherwise valid
 * controller, a table pairs each text with the place and words its error must hold, and one test
 * runs the table. The cases share one engine, so each writes to its own folder and destroys its
 * object before the next begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "tests/engine/anim/AnimFixture.h"

namespace glintmoor {
namespace {

using AnimatorControllerErrorsTest = AnimFixture;

// One row of the table. The place and message are looked for as parts of the logged line, so an
// empty place matches any line, as the missing file needs.
struct ControllerCase {
    std::string label;
    std::string text;  // empty: no file at all
    std::string place;
    std::string message;
};

// A one-state controller with `clip` as its clip "C".
std::string withClip(const std::string& clip) {
    // The braces added at the end close "clips" and the controller itself, so the argument must be
    // one complete JSON object. State "A" plays the clip, which keeps the fragment the one thing
    // to complain about.
    return R"({"defaultState": "A", "states": {"A": {"clip": "C"}}, "clips": {"C": )" + clip + "}}";
}

// Both states are left without clips, and the argument becomes entry 0 of the array, which is why
// the places in the table start with /transitions/0.
std::string withTransition(const std::string& transition) {
    return R"({"defaultState": "A", "states": {"A": {}, "B": {}}, "transitions": [)" + transition +
           "]}";
}

// Each controller has a single fault, because the test accepts exactly one line. Places are paths
// of keys and array indices from the root: /clips/C/curves/0/keys/1/0 is the time of the second
// key of the first curve, here 0.25 after 0.5.
std::vector<ControllerCase> brokenControllers() {
    const std::string position = R"("property": "Transform.localPosition")";
    return {
        {"missing file", "", "", "no controller file"},
        {"invalid JSON", "{\"defaultState\": \"A\",\n  \"states\": {\"A\": {},}\n}", "line 2",
         "not valid JSON"},
        {"not an object", "[]", " /:", "must be a JSON object"},
        {"unknown key", R"({"defaultState": "A", "states": {"A": {}}, "transition": []})",
         "/transition", "unknown key"},
        {"no states", R"({"defaultState": "A", "states": {}})", "/states", "at least one state"},
        {"unknown default state", R"({"defaultState": "B", "states": {"A": {}}})", "/defaultState",
         "no state \"B\""},
        {"state named any", R"({"defaultState": "any", "states": {"any": {}}})", "/states/any",
         "\"any\""},
        {"unknown clip", R"({"defaultState": "A", "states": {"A": {"clip": "Nope"}}})",
         "/states/A/clip", "no clip \"Nope\""},
        {"negative state speed", R"({"defaultState": "A", "states": {"A": {"speed": -1}}})",
         "/states/A/speed", "at least 0"},
        {"transition to an unknown state",
         withTransition(R"({"from": "A", "to": "C", "trigger": "t"})"), "/transitions/0/to",
         "no state \"C\""},
        {"transition from an unknown state",
         withTransition(R"({"from": "Z", "to": "B", "trigger": "t"})"), "/transitions/0/from",
         "no state \"Z\""},
        {"transition with no condition", withTransition(R"({"from": "A", "to": "B"})"),
         "/transitions/0", "needs a \"trigger\", an \"exitTime\""},
        {"any transition on exit time",
         withTransition(R"({"from": "any", "to": "B", "exitTime": 1})"), "/transitions/0",
         "from \"any\" needs a \"trigger\""},
        {"negative duration",
         withTransition(R"({"from": "A", "to": "B", "trigger": "t", "duration": -0.1})"),
         "/transitions/0/duration", "at least 0"},
        {"unknown property",
         withClip(R"({"curves": [{"property": "Transform.position", "keys": [[0, [0, 0, 0]]]}]})"),
         "/clips/C/curves/0/property", "no animatable property \"Transform.position\""},
        {"value of the wrong type",
         withClip(R"({"curves": [{)" + position + R"(, "keys": [[0, 5]]}]})"),
         "/clips/C/curves/0/keys/0/1", "expected an array of 3 numbers"},
        {"curve without keys", withClip(R"({"curves": [{)" + position + R"(, "keys": []}]})"),
         "/clips/C/curves/0/keys", "at least one key"},
        {"keys out of order",
         withClip(R"({"curves": [{)" + position +
                  R"(, "keys": [[0.5, [0, 0, 0]], [0.25, [1, 1, 1]]]}]})"),
         "/clips/C/curves/0/keys/1/0", "ascending"},
        {"key after the length",
         withClip(R"({"length": 0.5, "curves": [{)" + position +
                  R"(, "keys": [[1, [0, 0, 0]]]}]})"),
         "/clips/C/curves/0/keys", "after the clip's length"},
        {"event after the length",
         withClip(R"({"length": 0.5, "events": [{"time": 0.75, "function": "f"}]})"),
         "/clips/C/events/0/time", "after the clip's length"},
        {"event without a function", withClip(R"({"events": [{"time": 0}]})"), "/clips/C/events/0",
         "needs a \"time\" and a \"function\""},
        {"looping clip without length", withClip(R"({"loop": true})"), "/clips/C/length",
         "looping clip needs a length"},
    };
}

// Each pass has two halves: first the error itself, then proof that the animator without a
// controller ignores triggers, play calls and frames.
TEST_F(AnimatorControllerErrorsTest, BrokenFileIsLoggedWithItsPlaceAndLeavesTheAnimatorInert) {
    int index = 0;
    for (const ControllerCase& c : brokenControllers()) {
        SCOPED_TRACE(c.label);
        // A file of its own per case: controllers are read once per engine.
        std::string dir = "Anim" + std::to_string(index++);
        // The missing-file case skips the write, so its path leads to a folder with no controller
        // in it.
        if (!c.text.empty()) {
            content.write(dir + "/Bad.json", c.text);
        }
        // Capturing begins before the animator exists, so an error is caught whether it comes on
        // creation or in a later frame.
        ErrorCapture errors;
        Animator* a = animated("Cover", dir + "/Bad");
        GameObject* panel = GameObject::create("Panel", &a->transform());
        // A pose that no clip in the table holds, so a curve applied by mistake would show in the
        // check at the end.
        panel->transform().setLocalPosition({1.0f, 2.0f, 3.0f});
        frames(2);

        ASSERT_EQ(errors.lines.size(), 1u) << errors.joined();
        const std::string& line = errors.lines[0];
        // The missing file is expected in quotes and the others without them. The index in the
        // folder name also ties the line to this case: the fourth row must name Anim3/Bad.json.
        std::string file = c.text.empty() ? "\"" + dir + "/Bad.json\"" : dir + "/Bad.json";
        EXPECT_NE(line.find(file), std::string::npos) << line;
        EXPECT_NE(line.find(c.place), std::string::npos) << line;
        EXPECT_NE(line.find(c.message), std::string::npos) << line;

        EXPECT_FALSE(a->hasController());
        EXPECT_EQ(a->currentStateName(), "");
        EXPECT_FALSE(a->isInState("A"));
        // "t" and "A" are names that many of these files do contain. They must still cause neither
        // movement nor a second error, since the load failure has already been reported.
        a->setTrigger("t");
        a->play("A");
        frames(2);
        EXPECT_EQ(errors.lines.size(), 1u) << "an inert animator stays quiet: " << errors.joined();
        EXPECT_EQ(panel->transform().localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
        Object::destroy(&a->gameObject());
        // Destruction is completed by a frame, so this one clears the object away before the next
        // case creates another "Cover".
        frames(1);
    }
}

}  // namespace
}  // namespace glintmoor
