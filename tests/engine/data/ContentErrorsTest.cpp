/*
 * Feeds broken and oversized content to the loader and checks that each piece fails with a single
 * error naming the file, the place and the reason, while the scene already running stays as it
 * was. Two functions supply a table of cases, and one test runs them all against the same small
 * good scene, reloading that scene if a case has replaced it. A case goes either through scene
 * preparation or through instantiation of a template. A second test covers scene names that point
 * outside the scene folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/Resources.h"
#include "tests/engine/data/ContentFixture.h"

namespace glintmoor {
namespace {

using ContentErrorsTest = ContentFixture;

// The target "Lid" is a path from the template's own root, so it has to find the child of each
// placed Crate. The main test uses this link to see whether live references survive a failed load.
constexpr const char* kCrate = R"({"name": "Crate",
    "components": [{"type": "AllFields", "target": "Lid"}],
    "children": [{"name": "Lid"}]})";

// Makes three objects: Keeper, Crate and the Lid inside Crate. The main test relies on that
// number.
constexpr const char* kGood = R"({"objects": [
    {"name": "Keeper", "components": [{"type": "Marker", "value": 1}]},
    {"template": "Props/Crate"}]})";

struct ContentCase {
    std::string label;
    // The scene's text, or, when it is empty, the template to instantiate.
    std::string scene;
    // A case that names a template here runs Resources::instantiate() on it, and the other cases
    // prepare the scene text as "Bad".
    std::string instantiate;
    // Path and text of extra content written just before the case runs. Each case uses paths of
    // its own, and no case writes Props/Missing, which has to stay absent.
    std::vector<std::pair<std::string, std::string>> files;
    // What the one error line must contain besides the message.
    std::string file;
    std::string place;
    // A fragment of the reason, which tells close cases apart. 1e400 does not fit a double and
    // already fails in parsing; 1e39 is a valid double but above the float limit of about 3.4e38;
    // 3e7 fits a float and is still refused as a position that cannot be played.
    std::string message;
};

// Errors name the file holding the mistake: a template that places itself is reported in
// Props/Loop.json, not in the scene using it. References are full paths within their own scope, so
// "B" fails when B sits under A, "." has no meaning outside a template, and a placed Crate cannot
// reach "C/Lid" in another instance. Names are case-sensitive, as "red" shows. In a pointer a
// slash inside a key is written ~1, so the override key "Lid/Nope" appears as Lid~1Nope.
std::vector<ContentCase> brokenContent() {
    return {
        {"invalid JSON",
         "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
         "",
         {},
         "scenes/Bad.json",
         "line 2, column 16",
         "not valid JSON"},
        {"not a scene", R"({"things": []})", "", {}, "scenes/Bad.json", "", "\"objects\" array"},
        {"unknown scene key",
         R"({"objects": [], "object": []})",
         "",
         {},
         "scenes/Bad.json",
         "/object",
         "unknown key"},
        {"unknown component type",
         R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/components/0/type",
         "unknown component type \"Nope\""},
        {"component without a type",
         R"({"objects": [{"components": [{"value": 1}]}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/components/0",
         "\"type\""},
        {"unknown field",
         R"({"objects": [{}, {"children": [{"components": [{"type": "Marker", "valu": 1}]}]}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/1/children/0/components/0/valu",
         "Marker has no field \"valu\""},
        {"wrong field type",
         R"({"objects": [{"components": [{"type": "Marker", "value": "1"}]}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/components/0/value",
         "expected an integer"},
        {"enabled not a boolean",
         R"({"objects": [{"components": [{"type": "Marker", "enabled": "no"}]}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/components/0/enabled",
         "boolean"},
        {"bad enum name",
         R"({"objects": [{"components": [{"type": "AllFields", "shade": "red"}]}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/components/0/shade",
         "\"red\" is not one of"},
        {"reference to a missing object",
         R"({"objects": [{"name": "A", "children": [{"name": "B"}]},
                         {"components": [{"type": "AllFields", "target": "B"}]}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/1/components/0/target",
         "no object \"B\""},
        {"root reference outside a template",
         R"({"objects": [{"components": [{"type": "AllFields", "target": "."}]}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/components/0/target",
         "no object \".\""},
        {"missing resource",
         R"({"objects": [{"components": [{"type": "AllFields", "sound": "Audio/none"}]}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/components/0/sound",
         "no resource"},
        {"unknown tag",
         R"({"objects": [{"tag": "Enemy"}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/tag",
         "unknown tag \"Enemy\""},
        {"unknown layer",
         R"({"objects": [{"children": [{"layer": "WATER"}]}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/children/0/layer",
         "unknown layer \"WATER\""},
        {"unknown object key",
         R"({"objects": [{"name": "A", "colour": "red"}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/colour",
         "unknown key \"colour\""},
        {"set on a plain object",
         R"({"objects": [{"set": {"Marker": {"value": 1}}}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/set",
         "unknown key \"set\""},
        {"bad position",
         R"({"objects": [{"position": [1, 2]}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/position",
         "array of 3"},
        {"empty name",
         R"({"objects": [{"name": ""}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/name",
         "non-empty"},
        {"missing template",
         R"({"objects": [{"template": "Props/Missing"}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/template",
         "Props/Missing"},
        {"a scene used as a template",
         R"({"objects": [{"template": "scenes/Other"}]})",
         "",
         {{"scenes/Other.json", R"({"objects": []})"}},
         "scenes/Bad.json",
         "/objects/0/template",
         "is not a template"},
        {"a template that places itself",
         R"({"objects": [{"template": "Props/Loop"}]})",
         "",
         {{"Props/Loop.json", R"({"name": "Loop", "children": [{"template": "Props/Loop"}]})"}},
         "Props/Loop.json",
         "/children/0",
         "places itself"},
        {"set on a component the template lacks",
         R"({"objects": [{"template": "Props/Crate", "set": {"Marker": {"value": 2}}}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/set/Marker",
         "no Marker component"},
        {"bad field in a set",
         R"({"objects": [{"template": "Props/Crate", "set": {"AllFields": {"count": "x"}}}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/set/AllFields/count",
         "AllFields.count"},
        {"override of a missing child",
         R"({"objects": [{"template": "Props/Crate", "overrides": {"Lid/Nope": {"active": false}}}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/overrides/Lid~1Nope",
         "no child \"Lid/Nope\""},
        {"unknown key in an override",
         R"({"objects": [{"template": "Props/Crate", "overrides": {"Lid": {"positon": [0, 1, 0]}}}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/overrides/Lid/positon",
         "unknown key"},
        {"bad layer on a placement",
         R"({"objects": [{"template": "Props/Crate", "layer": "Nope"}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/layer",
         "unknown layer"},
        {"bad value in an override",
         R"({"objects": [{"template": "Props/Crate", "overrides": {"Lid": {"tag": "Nope"}}}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/overrides/Lid/tag",
         "unknown tag"},
        {"reference into another instance",
         R"({"objects": [{"template": "Props/Crate", "name": "C"},
                         {"template": "Props/Crate", "set": {"AllFields": {"target": "C/Lid"}}}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/1/set/AllFields/target",
         "no object \"C/Lid\""},
        {"component reference to an object without it",
         R"({"objects": [{"name": "A"}, {"components": [{"type": "AllFields", "marker": "A"}]}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/1/components/0/marker",
         "Marker"},
        {"broken template when instantiated",
         "",
         "Props/Broken",
         {{"Props/Broken.json", R"({"name": "B", "children": [{"components": [{"type": "X"}]}]})"}},
         "Props/Broken.json",
         "/children/0/components/0/type",
         "unknown component type \"X\""},
        {"template reference to a missing child",
         "",
         "Props/Dangling",
         {{"Props/Dangling.json",
           R"({"components": [{"type": "AllFields", "targets": ["", "Arm"]}]})"}},
         "Props/Dangling.json",
         "/components/0/targets",
         "no object \"Arm\""},
        {"invalid JSON in a template",
         "",
         "Props/Garbled",
         {{"Props/Garbled.json", "{\"name\": \"G\"\n\n   \"active\": true}"}},
         "Props/Garbled.json",
         "line 3, column 11",
         "not valid JSON"},
        {"missing template when instantiated",
         "",
         "Props/Missing",
         {},
         "Props/Missing",
         "",
         "no content file"},
    };
}

// Inputs a hostile or careless author could ship: each must be one clear error, never a crash,
// a stack overflow or an allocation without bound.
std::vector<ContentCase> hostileContent() {
    // Three levels are open before the first of these brackets, which stands at column 22. The
    // 126th bracket, at column 147, opens level 129 and is the first beyond the limit of 128,
    // hence the column the case expects. The closing half makes the brackets balance, so depth is
    // the only fault.
    const std::string deep(100000, '[');
    const std::string shut(100000, ']');
    std::string nestedChildren;
    // Each round opens an object and an array, two levels at a time. After the two levels of the
    // scene itself, 63 rounds reach 128 and the next brace exceeds it. Nothing is ever closed, so
    // the depth has to be checked while reading; waiting for the end of the text would give a
    // different error.
    for (int i = 0; i < 100000; ++i) {
        nestedChildren += "{\"children\": [";
    }
    // Ten placements a level, seven levels: ten million objects from a few hundred bytes.
    std::vector<std::pair<std::string, std::string>> fanOut;
    // Writes F0 to F6, each placing the next level ten times. Every level is a different template,
    // so the check for a template that places itself does not apply and only the limit on the
    // object count can stop it.
    for (int level = 0; level < 7; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i) {
            // The separator goes before every item but the first, since a trailing comma would
            // turn this into a JSON error. The std::string around it is needed because two
            // character pointers cannot be added.
            children += std::string(i ? ", " : "") + "{\"template\": \"Fan/F" +
                        std::to_string(level + 1) + "\"}";
        }
        fanOut.emplace_back("Fan/F" + std::to_string(level) + ".json",
                            "{\"name\": \"F\", \"children\": [" + children + "]}");
    }
    // Ends the chain. Fully expanded, F0 would give 1 + 10 + 100 and so on up to 10,000,000
    // leaves, 11,111,111 objects in all, against a limit of 20000. The case expects just the
    // prefix "Fan/F", so it does not depend on which level is named when the count passes the
    // limit.
    fanOut.emplace_back("Fan/F7.json", R"({"name": "Leaf"})");
    return {
        {"arrays nested 100,000 deep in a tag",
         "{\"objects\": [{\"tag\": " + deep + shut + "}]}",
         "",
         {},
         "scenes/Bad.json",
         "line 1, column 147",
         "nested deeper than 128"},
        {"children nested 100,000 deep",
         "{\"objects\": [" + nestedChildren,
         "",
         {},
         "scenes/Bad.json",
         "line 1",
         "nested deeper than 128"},
        {"a number beyond a double",
         R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
         "",
         {},
         "scenes/Bad.json",
         "line 1, column 45",
         "number out of range"},
        {"a position beyond a float",
         R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/position",
         "beyond the range of a float"},
        {"a position no camera or physics can use",
         R"({"objects": [{"name": "A", "position": [0, 0, 3e7]}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/position",
         "cannot be played"},
        {"a scale of zero",
         R"({"objects": [{"name": "A", "scale": [1, 0, 1]}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/scale",
         "cannot be played"},
        {"a uniform scale beyond a float",
         R"({"objects": [{"name": "A", "scale": -1e300}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/scale",
         "beyond the range of a float"},
        {"a float field beyond a float",
         R"({"objects": [{"components": [{"type": "AllFields", "speed": 1e300}]}]})",
         "",
         {},
         "scenes/Bad.json",
         "/objects/0/components/0/speed",
         "beyond the range of a float"},
        {"templates that fan out to ten million objects", "", "Fan/F0", fanOut, "Fan/F", "",
         "more than 20000 objects"},
    };
}

TEST_F(ContentErrorsTest, BrokenContentFailsWithOneErrorNamingTheFileAndPlace) {
    content.write("Props/Crate.json", kCrate);
    std::vector<ContentCase> cases = brokenContent();
    // The returned vector lives until the loop ends, so its elements can be moved from. That
    // spares copying texts of 200,000 characters and more.
    for (ContentCase& c : hostileContent()) {
        cases.push_back(std::move(c));
    }
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Loads the good scene for the first case, and again only if an earlier case left another
        // scene active. Otherwise all cases share one running scene, so damage that adds up would
        // show in the object count.
        if (engine.scenes().activeScene().name() != "Good") {
            ASSERT_TRUE(load("Good", kGood));
        }
        const std::size_t objects = engine.objectCount();
        ASSERT_EQ(objects, 3u);
        // The files must exist before the call under test, because templates are looked up by path
        // during it.
        for (const auto& [path, text] : c.files) {
            content.write(path, text);
        }
        // Created after the good scene is loaded and the files are written, so it captures only
        // what the case itself reports.
        ErrorCapture errors;
        if (c.instantiate.empty()) {
            EXPECT_FALSE(prepare("Bad", c.scene));
        } else {
            EXPECT_EQ(Resources::instantiate(c.instantiate), nullptr);
        }
        // One mistake must give one line. A follow-up error, say from a parent template or a later
        // stage, would make this two.
        EXPECT_EQ(errors.lines.size(), 1u) << errors.joined();
        const std::string line = errors.joined();
        EXPECT_NE(line.find(c.file), std::string::npos) << line;
        EXPECT_NE(line.find(c.place), std::string::npos) << line;
        EXPECT_NE(line.find(c.message), std::string::npos) << line;

        // The running scene is untouched.
        if (c.instantiate.empty()) {
            // Loading for real must fail as preparing did, and must do so before the old scene is
            // torn down. It runs after the error lines were counted and copied, so anything it
            // reports does not affect those checks.
            EXPECT_FALSE(engine.scenes().loadSceneNow("Bad"));
        }
        EXPECT_EQ(engine.scenes().activeScene().name(), "Good");
        // A load that built some objects and then gave up would leave more than three here.
        EXPECT_EQ(engine.objectCount(), objects);
        GameObject* crate = GameObject::find("Crate");
        EXPECT_NE(GameObject::find("Keeper"), nullptr);
        // The null check comes first because the component is read through crate. Comparing with
        // the live Lid shows that the reference still leads to the object in the scene and that
        // neither was rebuilt or dropped.
        EXPECT_TRUE(crate != nullptr &&
                    crate->getComponent<AllFields>()->target == GameObject::find("Crate/Lid"));
    }
}

TEST_F(ContentErrorsTest, UnsafeScenePathsAreRefused) {
    // This is a valid scene stored beside the scenes folder. Scene names resolve below scenes/, so
    // "../Secret" would lead exactly here, and a refusal cannot be put down to a missing file or
    // bad content.
    content.write("Secret.json", R"({"objects": [{"name": "Leak"}]})");
    // The names cover a step up to the parent folder, an absolute path and a backslash, which is a
    // separator on some platforms.
    for (const std::string name : {"../Secret", "/etc/passwd", "a\\b"}) {
        SCOPED_TRACE(name);
        ErrorCapture errors;
        EXPECT_FALSE(ContentLoader::prepareScene(name));
        // Only the presence of an error is required here; its wording and the number of lines are
        // left open.
        EXPECT_FALSE(errors.lines.empty());
    }
}

}  // namespace
}  // namespace glintmoor
