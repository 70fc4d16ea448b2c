/*
 * Checks that cutting a character by a world plane yields two working copies of it, one for each
 * side, and that refused cuts leave it as it was. The fixture registers component types, builds a
 * small character of two objects and records what the slicer's callback delivers. A test asks for
 * a slice, runs frames so that the answer arrives, and then inspects the parts, their meshes and
 * the object count. A point's side is the sign of dot(normal, point) + distance, so for an upward
 * normal a distance of -1 means a cut at y = 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshSlicer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sliceable.h"

namespace glintmoor {
namespace {

// Stand-ins for a physics body and its collider: what matters here is that a cut part carries
// components of the same types with the same field values, and that a reference inside the
// character points inside the part.
class SlicerTestBody : public Component {
public:
    float mass = 1.0f;
    glm::vec3 velocity{0.0f};
};

// Its fields cover a plain value, a reference to a component on the same object and a reference to
// a child object, so both kinds of reference have to be redirected in a copy.
class SlicerTestCollider : public Component {
public:
    glm::vec3 size{1.0f};
    bool isTrigger = false;
    Ref<SlicerTestBody> body;
    Ref<GameObject> head;
    int runtimeHits = 0;  // not a registered field: a copy starts from the default
};

// The fixture leaves this type out of the registry on purpose, so the slicer has no way to
// recreate it by registered name.
class SlicerTestUnregistered : public Component {};

class MeshSlicerTest : public ::testing::Test {
protected:
    MeshSlicerTest() {
        ComponentRegistry& registry = ComponentRegistry::instance();
        RenderTypes::registerAll(registry);
        // The fixture is built anew for each test, so these registrations are repeated for each
        // one. The fields named here are the ones a cut part receives.
        registry.add<SlicerTestBody>("SlicerTestBody")
            .field("mass", &SlicerTestBody::mass)
            .field("velocity", &SlicerTestBody::velocity);
        registry.add<SlicerTestCollider>("SlicerTestCollider")
            .field("size", &SlicerTestCollider::size)
            .field("isTrigger", &SlicerTestCollider::isTrigger)
            .field("body", &SlicerTestCollider::body)
            .field("head", &SlicerTestCollider::head);
        logId_ = Log::addListener([this](Log::Level level, std::string_view line) {
            if (level == Log::Level::Error) {
                errors.emplace_back(line);
            }
        });
    }
    // Removed before the members are destroyed: the engine goes after errors, and anything it
    // logged then would be appended to a vector that no longer exists.
    ~MeshSlicerTest() override { Log::removeListener(logId_); }

    // A man 2 units tall standing on y = 0 at x = 3: a box body and a box head on a child.
    Sliceable* character() {
        GameObject* man = GameObject::create("Man");
        man->setTag("Man");
        man->setLayer(10);
        man->transform().setPosition({3, 0, 0});
        auto* body = man->addComponent<SlicerTestBody>();
        body->mass = 70.0f;
        body->velocity = {1, 0, 0};
        auto* torso = man->addComponent<MeshRenderer>();
        // The box is centered at 0.75 and is 1.5 high, so it spans y from 0 to 1.5. The head below
        // has its center at 1.75 and a size of 0.5, so it continues from 1.5 to 2.
        torso->meshCenter = {0, 0.75f, 0};
        torso->meshSize = {0.5f, 1.5f, 0.3f};
        GameObject* head = GameObject::create("Head", &man->transform());
        head->transform().setLocalPosition({0, 1.75f, 0});
        auto* face = head->addComponent<MeshRenderer>();
        face->mesh = MeshRenderer::Mesh::Sphere;
        face->meshSize = glm::vec3(0.5f);
        auto* collider = man->addComponent<SlicerTestCollider>();
        collider->size = {0.5f, 2.0f, 0.3f};
        collider->isTrigger = true;
        collider->body = body;
        collider->head = head;
        // Set away from its default of 0, so that a copied value could be told apart from a fresh
        // one.
        collider->runtimeHits = 5;
        return man->addComponent<Sliceable>();
    }

    // Counts the calls as well as keeping the result, so a missing answer and a doubled one both
    // show up.
    struct Heard {
        int calls = 0;
        std::uint64_t frame = 0;
        MeshSlicer::Result result;
    };
    // The callback keeps a reference to heard, so that object must stay alive until the frame that
    // answers has run.
    MeshSlicer::Callback recorder(Heard& heard) {
        return [this, &heard](const MeshSlicer::Result& r) {
            ++heard.calls;
            heard.frame = engine.frameCount();
            heard.result = r;
        };
    }
    // Finds the lowest or highest world y of a renderer's outline. The points are local and are
    // transformed first, so a turned object is measured as it stands in the world. Without points
    // the starting value of plus or minus 1e9 comes back.
    static float worldExtent(const MeshRenderer& r, bool highest) {
        float best = highest ? -1e9f : 1e9f;
        for (const glm::vec3& p : r.outlinePoints()) {
            float y = r.transform().transformPoint(p).y;
            best = highest ? std::max(best, y) : std::min(best, y);
        }
        return best;
    }

    Engine engine;
    std::vector<std::string> errors;

private:
    std::size_t logId_ = 0;
};

TEST_F(MeshSlicerTest, AHorizontalCutMakesTwoCopiesOfTheCharacterReportedOnALaterFrame) {
    Sliceable* man = character();
    Heard heard;
    const float cutY = 1.0f;
    man->slice({0, 1, 0}, MeshSlicer::planeDistance({0, 1, 0}, {0, cutY, 0}),
               MeshSlicer::instance().nextSliceId(), recorder(heard));
    std::uint64_t askedIn = engine.frameCount();
    EXPECT_EQ(heard.calls, 0) << "the library answers later, never inside the call";
    // Runs more frames than the answer needs, so a second call on a later frame would be counted
    // too.
    engine.runFrames(3);
    ASSERT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.frame, askedIn + 1);
    ASSERT_TRUE(heard.result.sliced);
    GameObject* neg = heard.result.outObjectNeg.get();
    GameObject* pos = heard.result.outObjectPos.get();
    ASSERT_NE(neg, nullptr);
    ASSERT_NE(pos, nullptr);
    // The original is hidden rather than destroyed, and the parts do not carry its exact name, so
    // the search finds nothing.
    EXPECT_EQ(GameObject::find("Man"), nullptr) << "the character itself no longer shows";

    for (GameObject* part : {neg, pos}) {
        SCOPED_TRACE(part->name());
        EXPECT_TRUE(part->activeInHierarchy());
        EXPECT_EQ(part->tag(), "Man");
        EXPECT_EQ(part->layer(), 10);
        EXPECT_EQ(part->transform().position(), glm::vec3(3, 0, 0));
        auto* body = part->getComponent<SlicerTestBody>();
        auto* collider = part->getComponent<SlicerTestCollider>();
        ASSERT_NE(body, nullptr);
        ASSERT_NE(collider, nullptr);
        EXPECT_NE(part->getComponent<Sliceable>(), nullptr);
        EXPECT_FLOAT_EQ(body->mass, 70.0f);
        EXPECT_EQ(body->velocity, glm::vec3(1, 0, 0));
        EXPECT_EQ(collider->size, glm::vec3(0.5f, 2.0f, 0.3f));
        EXPECT_TRUE(collider->isTrigger);
        // The original holds 5 here. The parts get 0 because the field is not registered and is
        // therefore not copied.
        EXPECT_EQ(collider->runtimeHits, 0);
        EXPECT_EQ(collider->body.get(), body) << "references inside point inside the part";
        ASSERT_EQ(part->transform().childCount(), 1u);
        EXPECT_EQ(collider->head.get(), &part->transform().child(0)->gameObject());
    }

    // The torso is cut across its own axis and stays a box on each side; the head is wholly
    // above the cut, so the lower part does not draw it.
    auto* lowTorso = neg->getComponent<MeshRenderer>();
    auto* highTorso = pos->getComponent<MeshRenderer>();
    EXPECT_EQ(lowTorso->mesh, MeshRenderer::Mesh::Cube);
    // Cutting the span 0 to 1.5 at y = 1 leaves 0 to 1 below, with center 0.5 and height 1, and 1
    // to 1.5 above, with center 1.25 and height 0.5.
    EXPECT_EQ(lowTorso->meshCenter, glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(lowTorso->meshSize, glm::vec3(0.5f, 1.0f, 0.3f));
    EXPECT_EQ(highTorso->meshCenter, glm::vec3(0, 1.25f, 0));
    EXPECT_EQ(highTorso->meshSize, glm::vec3(0.5f, 0.5f, 0.3f));
    auto* lowHead = neg->transform().child(0)->gameObject().getComponent<MeshRenderer>();
    auto* highHead = pos->transform().child(0)->gameObject().getComponent<MeshRenderer>();
    // The head object still exists in the lower part, so the hierarchy and the references into it
    // hold; its renderer is merely switched off.
    EXPECT_FALSE(lowHead->enabled());
    EXPECT_TRUE(highHead->enabled());
    EXPECT_EQ(highHead->mesh, MeshRenderer::Mesh::Sphere);
    EXPECT_GT(worldExtent(*highTorso, false), cutY - 1e-5f);
    EXPECT_LT(worldExtent(*lowTorso, true), cutY + 1e-5f);
}

TEST_F(MeshSlicerTest, ATiltedOrTurnedCharacterIsCutAlongTheWorldPlane) {
    Sliceable* man = character();
    // Lying on its side: the torso's own x axis is now up, so the cut is still along a box axis.
    man->transform().setEulerAngles({0, 0, 90});
    Heard flat;
    man->slice({0, 1, 0}, MeshSlicer::planeDistance({0, 1, 0}, {0, 0.1f, 0}),
               MeshSlicer::instance().nextSliceId(), recorder(flat));
    engine.tick(1.0f / 60.0f);
    ASSERT_TRUE(flat.result.sliced);
    auto* lying = flat.result.outObjectPos->getComponent<MeshRenderer>();
    EXPECT_EQ(lying->mesh, MeshRenderer::Mesh::Cube);
    // Turned by 90 degrees, the 0.5 wide torso spans y from -0.25 to 0.25. The cut at 0.1 leaves
    // the upper part with 0.1 to 0.25.
    EXPECT_NEAR(worldExtent(*lying, false), 0.1f, 1e-5f);
    EXPECT_NEAR(worldExtent(*lying, true), 0.25f, 1e-5f);

    // A slanted plane makes hulls of both halves, each wholly on its own side.
    Sliceable* other = character();
    // The plane runs through the middle of the torso at y = 1. Before scaling, the normal has
    // length sqrt(5), so the corner at x = 3.25, y = 1.5 lies (0.25 + 1) / sqrt(5), about 0.56,
    // above it, and the one at x = 2.75, y = 0 about 1.01 below.
    const glm::vec3 normal = glm::normalize(glm::vec3(1, 2, 0));
    const float distance = MeshSlicer::planeDistance(normal, {3, 1, 0});
    Heard slanted;
    other->slice(normal, distance, MeshSlicer::instance().nextSliceId(), recorder(slanted));
    engine.tick(1.0f / 60.0f);
    ASSERT_TRUE(slanted.result.sliced);
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        GameObject* part =
            side > 0 ? slanted.result.outObjectPos.get() : slanted.result.outObjectNeg.get();
        auto* torso = part->getComponent<MeshRenderer>();
        EXPECT_EQ(torso->mesh, MeshRenderer::Mesh::Convex);
        // Fewer than four points cannot enclose a volume.
        ASSERT_GE(torso->convexPoints.size(), 4u);
        float reach = 0.0f;
        for (const glm::vec3& p : torso->convexPoints) {
            // Multiplying by the side makes the distance positive for points on the part's own
            // side, so one check serves both halves. Points on the cut itself come out near zero,
            // hence the small tolerance.
            float f = side * (glm::dot(normal, torso->transform().transformPoint(p)) + distance);
            EXPECT_GE(f, -1e-4f);
            reach = std::max(reach, f);
        }
        EXPECT_GT(reach, 0.1f) << "the half is not flattened onto the plane";
    }
}

TEST_F(MeshSlicerTest, CutsThatCannotHappenReportNotSlicedAndLeaveTheCharacter) {
    Sliceable* man = character();
    // Both cases share this id and their order matters: the first one misses the character but
    // still uses the id up, so the second is refused although its plane at y = 1 would cut.
    const int id = MeshSlicer::instance().nextSliceId();
    struct Case {
        const char* label;
        float cutY;
        int sliceId;
    };
    const Case cases[] = {
        {"plane above the head", 5.0f, id},
        {"the same id again", 1.0f, id},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Heard heard;
        std::size_t objects = engine.objectCount();
        man->slice({0, 1, 0}, MeshSlicer::planeDistance({0, 1, 0}, {0, c.cutY, 0}), c.sliceId,
                   recorder(heard));
        engine.runFrames(2);
        // A refused cut is still answered, and just once, so a caller waiting for the callback is
        // not left hanging.
        EXPECT_EQ(heard.calls, 1);
        EXPECT_FALSE(heard.result.sliced);
        EXPECT_EQ(heard.result.outObjectNeg, nullptr);
        EXPECT_EQ(heard.result.outObjectPos, nullptr);
        EXPECT_EQ(engine.objectCount(), objects);
        EXPECT_FALSE(man->isCut());
    }

    // Two cuts asked in the same frame (a character hit twice): only the first one cuts.
    Heard first;
    Heard second;
    man->slice({0, 1, 0}, -1.0f, MeshSlicer::instance().nextSliceId(), recorder(first));
    man->slice({0, 1, 0}, -1.2f, MeshSlicer::instance().nextSliceId(), recorder(second));
    // The character counts as cut as soon as the request is accepted, before a frame has run. That
    // is what turns the second request down.
    EXPECT_TRUE(man->isCut());
    engine.runFrames(2);
    EXPECT_TRUE(first.result.sliced);
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(second.result.sliced);
    // The total of 2 * 2 + 2 also shows that neither the refused cases above nor the second
    // request left objects behind.
    EXPECT_EQ(engine.objectCount(), 6u) << "two parts of two objects each, and the hidden original";
}

TEST_F(MeshSlicerTest, AComponentOfAnUnregisteredTypeIsLeftOutOfThePartsWithAnError) {
    Sliceable* man = character();
    man->gameObject().addComponent<SlicerTestUnregistered>();
    Heard heard;
    man->slice({0, 1, 0}, -1.0f, MeshSlicer::instance().nextSliceId(), recorder(heard));
    engine.tick(1.0f / 60.0f);
    // An unregistered component does not stop the cut; the part goes without it and keeps the
    // components that are registered.
    ASSERT_TRUE(heard.result.sliced);
    EXPECT_EQ(heard.result.outObjectPos->getComponent<SlicerTestUnregistered>(), nullptr);
    EXPECT_NE(heard.result.outObjectPos->getComponent<SlicerTestBody>(), nullptr);
    ASSERT_FALSE(errors.empty());
    // The error has to name both the component type and the character, so that the missing
    // registration can be traced from the log.
    EXPECT_NE(errors.front().find("SlicerTestUnregistered"), std::string::npos) << errors.front();
    EXPECT_NE(errors.front().find("Man"), std::string::npos) << errors.front();
}

}  // namespace
}  // namespace glintmoor
