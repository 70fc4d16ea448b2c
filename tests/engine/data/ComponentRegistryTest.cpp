/*
 * Tests how component fields are filled from scene JSON, through small scenes built around one
 * Holder object whose AllFields component takes the fields under test. Good values are loaded and
 * read back from the live component, and bad ones must make preparation fail with one error that
 * names the scene, the field and the reason. The remaining tests cover inheritance: a derived type
 * takes its base's fields, provided the base was registered first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "tests/engine/data/ContentFixture.h"

namespace glintmoor {
namespace {

using ComponentRegistryTest = ContentFixture;

// The fields go in as raw JSON members, so the caller supplies quotes and commas. Holder must stay
// the first object and AllFields its first component, because the rejection test expects errors at
// /objects/0/components/0. The other objects are targets for references: A carries a Marker, B
// does not, and C is reachable only as "B/C". They come after Holder, so its references point
// forward to objects described later in the scene.
std::string sceneWithFields(const std::string& fields) {
    return R"({"objects": [
        {"name": "Holder", "components": [{"type": "AllFields", )" +
           fields + R"(}]},
        {"name": "A", "components": [{"type": "Marker", "value": 11}]},
        {"name": "B", "children": [{"name": "C"}]}
    ]})";
}

// Compares each axis within 1e-5, since rotating a vector leaves small rounding errors that an
// exact comparison would reject.
bool nearField(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-5f)));
}

TEST_F(ComponentRegistryTest, FillsEveryFieldTypeFromContent) {
    // The sound must exist before the load, as a path with no resource behind it is an error. The
    // field names it without its extension: "Audio/win" for Audio/win.txt.
    content.write("Audio/win.txt", "a sound");
    ASSERT_TRUE(load("Fields", sceneWithFields(R"(
        "count": -42, "small": 255, "big": 18446744073709551615, "speed": 2.25, "flag": true,
        "label": "hello", "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4],
        "turn": [0, 90, 0], "tint": "#FF800080", "shade": "Blue",
        "numbers": [3, 1, 2], "shades": ["Green", "Red"],
        "target": "B/C", "marker": "A", "targets": ["A", "B", "B/C"], "sound": "Audio/win")")));
    AllFields* f = at<AllFields>("Holder");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->count, -42);
    EXPECT_EQ(f->small, 255);
    // This is the largest 64-bit unsigned value. It would be lost if the number passed through a
    // double or a signed 64-bit integer on its way to the field.
    EXPECT_EQ(f->big, std::numeric_limits<std::uint64_t>::max());
    EXPECT_FLOAT_EQ(f->speed, 2.25f);
    EXPECT_TRUE(f->flag);
    EXPECT_EQ(f->label, "hello");
    EXPECT_EQ(f->v2, glm::vec2(1, 2));
    EXPECT_EQ(f->v3, glm::vec3(1, 2, 3));
    EXPECT_EQ(f->v4, glm::vec4(1, 2, 3, 4));
    // Ninety degrees about up turns right into backward.
    EXPECT_TRUE(nearField(f->turn * glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)));
    // The eight digits read as red, green, blue, alpha: FF is 1, 80 is 128/255, 00 is 0, and the
    // last 80 is the alpha.
    EXPECT_EQ(f->tint, (Color{1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f}));
    EXPECT_EQ(f->shade, Shade::Blue);
    EXPECT_EQ(f->numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(f->shades, (std::vector<Shade>{Shade::Green, Shade::Red}));
    EXPECT_EQ(f->target, GameObject::find("B/C"));
    // A component reference is written as the path of its object, here "A", and resolves to the
    // Marker on it; the value 11 shows that it is the right one.
    ASSERT_TRUE(f->marker);
    EXPECT_EQ(f->marker->value, 11);
    ASSERT_EQ(f->targets.size(), 3u);
    EXPECT_EQ(f->targets[0], GameObject::find("A"));
    EXPECT_EQ(f->targets[1], GameObject::find("B"));
    EXPECT_EQ(f->targets[2], GameObject::find("B/C"));
    EXPECT_EQ(f->sound.path, "Audio/win");
}

TEST_F(ComponentRegistryTest, UnsetFieldsKeepTheirDefaultsAndColoursTakeEveryForm) {
    struct Case {
        std::string value;
        Color expected;
    };
    // Six digits or three numbers leave the alpha at 1, and hexadecimal digits may be in either
    // case. Each scene sets tint alone, so the same loads also show the other fields keeping their
    // defaults.
    const std::vector<Case> cases = {
        {R"("#336699")", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f}},
        {R"("#aBcDeF10")", {0xAB / 255.0f, 0xCD / 255.0f, 0xEF / 255.0f, 0x10 / 255.0f}},
        {"[0.5, 0.25, 0]", {0.5f, 0.25f, 0.0f, 1.0f}},
        {"[0.5, 0.25, 0, 0.75]", {0.5f, 0.25f, 0.0f, 0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(load("Colour", sceneWithFields(R"("tint": )" + c.value)));
        AllFields* f = at<AllFields>("Holder");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->tint, c.expected);
        EXPECT_EQ(f->count, 7);
        EXPECT_FLOAT_EQ(f->speed, 1.5f);
        EXPECT_EQ(f->label, "none");
        EXPECT_EQ(f->shade, Shade::Red);
        EXPECT_TRUE(f->numbers.empty());
        EXPECT_FALSE(f->target);
    }
}

TEST_F(ComponentRegistryTest, RejectsValuesOfTheWrongShapeNamingTheField) {
    struct Case {
        std::string fields;
        std::string field;
        std::string message;
    };
    // Several cases sit just past a limit: 256 fails where 255 was accepted above, and 3000000000
    // exceeds a 32-bit int. Types are not converted, so true is no integer and 1 is no boolean.
    // For arrays of numbers, enumeration members or vectors, the message also gives the zero-based
    // position of the bad item. "marker": "B" names an object that exists but has no Marker.
    const std::vector<Case> cases = {
        {R"("count": 2.5)", "count", "expected an integer"},
        {R"("count": true)", "count", "expected an integer"},
        {R"("count": 3000000000)", "count", "out of range"},
        {R"("count": -3000000000)", "count", "out of range"},
        {R"("small": 256)", "small", "out of range"},
        {R"("small": -1)", "small", "out of range"},
        {R"("big": -1)", "big", "out of range"},
        {R"("speed": "fast")", "speed", "expected a number"},
        {R"("flag": 1)", "flag", "expected a boolean"},
        {R"("label": 5)", "label", "expected a string"},
        {R"("v2": [1, "x"])", "v2", "item 1 is not a number"},
        {R"("v3": [1, 2])", "v3", "array of 3"},
        {R"("v4": {"x": 1})", "v4", "array of 4"},
        {R"("turn": [0, 90])", "turn", "array of 3"},
        {R"("tint": "#12345")", "tint", "#12345"},
        {R"("tint": "#GG0000")", "tint", "#GG0000"},
        {R"("tint": [1, 1])", "tint", "colour"},
        {R"("shade": "Purple")", "shade", "\"Purple\" is not one of Red, Green, Blue"},
        {R"("shade": 1)", "shade", "enumeration member name"},
        {R"("numbers": 3)", "numbers", "expected an array"},
        {R"("numbers": [1, 2.5])", "numbers", "[1]"},
        {R"("shades": ["Red", "Pink"])", "shades", "[1] \"Pink\""},
        {R"("target": 5)", "target", "object path"},
        {R"("target": "Nowhere")", "target", "no object \"Nowhere\""},
        {R"("targets": ["A", "B/Nope"])", "targets", "no object \"B/Nope\""},
        {R"("marker": "B")", "marker", "Marker"},
        {R"("sound": "Audio/missing")", "sound", "no resource \"Audio/missing\""},
        {R"("sound": 3)", "sound", "resource path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // A fresh capture for each case keeps the count below to that case's own errors.
        ErrorCapture errors;
        EXPECT_FALSE(prepare("Bad", sceneWithFields(c.fields)));
        // One bad field must give exactly one line, so a failure may not set off follow-up errors
        // that bury its cause.
        EXPECT_EQ(errors.lines.size(), 1u) << errors.joined();
        const std::string line = errors.joined();
        EXPECT_NE(line.find("scenes/Bad.json"), std::string::npos) << line;
        // The path leads to the field itself; for a bad array item the index is looked for in the
        // message instead.
        EXPECT_NE(line.find("/objects/0/components/0/" + c.field), std::string::npos) << line;
        EXPECT_NE(line.find(c.message), std::string::npos) << line;
    }
}

TEST_F(ComponentRegistryTest, DerivedTypeHasTheFieldsOfItsBase) {
    ASSERT_TRUE(load("Derived", R"({"objects": [{"name": "D", "components": [
        {"type": "DerivedBehaviour", "baseValue": 5, "extra": 0.5},
        {"type": "BaseBehaviour", "baseValue": 9}]}]})"));
    GameObject* d = GameObject::find("D");
    ASSERT_NE(d, nullptr);
    auto* derived = d->getComponent<DerivedBehaviour>();
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->baseValue, 5);
    EXPECT_FLOAT_EQ(derived->extra, 0.5f);
    // Asking for the base type finds the derived component as well, in scene order, so index 1 is
    // the plain BaseBehaviour with 9.
    std::vector<BaseBehaviour*> both = d->getComponents<BaseBehaviour>();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1]->baseValue, 9);

    const ComponentRegistry::Type* base = ComponentRegistry::instance().find("BaseBehaviour");
    ASSERT_NE(base, nullptr);
    // Inheritance runs one way: "extra" belongs to the derived type and must not leak into the
    // base's fields. The scene below confirms it from the content side, where setting it on the
    // base is refused by name.
    EXPECT_EQ(base->findField("extra"), nullptr);
    ErrorCapture errors;
    EXPECT_FALSE(prepare("BaseExtra", R"({"objects": [{"components": [
        {"type": "BaseBehaviour", "extra": 1}]}]})"));
    EXPECT_NE(errors.joined().find("BaseBehaviour has no field \"extra\""), std::string::npos)
        << errors.joined();
}

// Registered before its base, a type would lose the base's fields without a word: the registry
// records it, and the game's start-up refuses to go on.
TEST(ComponentRegistryOrderTest, ATypeRegisteredBeforeItsBaseIsAnError) {
    // A registry of its own: the error it records would stop every later start-up of the game.
    ComponentRegistry registry;
    // Errors are counted relative to this starting number, so the test does not depend on a new
    // registry having none.
    const std::size_t before = registry.registrationErrors().size();
    // Types local to this test, so no registration elsewhere can already have supplied the base.
    struct LateBase : Component {};
    struct EarlyDerived : LateBase {};
    registry.add<EarlyDerived, LateBase>("EarlyDerived");
    ASSERT_EQ(registry.registrationErrors().size(), before + 1);
    EXPECT_NE(registry.registrationErrors().back().find(
                  "\"EarlyDerived\" is registered before its base class"),
              std::string::npos)
        << registry.registrationErrors().back();
    // With the base now known, registering the derived type again under the same name adds no
    // error. The earlier one stays recorded, hence before + 1 and not before.
    registry.add<LateBase>("LateBase");
    registry.add<EarlyDerived, LateBase>("EarlyDerived");
    EXPECT_EQ(registry.registrationErrors().size(), before + 1) << "in order, it is fine";
}

}  // namespace
}  // namespace glintmoor
