/*
 * Drives a particle system frame by frame with fixed time steps and checks birth, ageing, stopping
 * and clearing by counting live particles. The fixture owns the engine, builds an idle emitter,
 * and advances time through frames(). A test sets the emission fields, calls play() where it needs
 * emission, runs a known number of frames and compares the count with the arithmetic of rate and
 * lifetime. Particles placed by hand with setParticles() go through the same stepping without any
 * emission. The last test stands apart and checks colour conversion without an engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Color32.h"
#include "engine/render/ParticleSystem.h"

namespace glintmoor {
namespace {

// Frames of 1/64 s add up exactly in float, so rates of 16 a second emit whole particles.
constexpr float kFrame = 1.0f / 64.0f;

class RenderParticlesTest : public ::testing::Test {
protected:
    // A system that waits for play(), as content would build it.
    ParticleSystem* emitter() {
        // playOnAwake is cleared while the scope is still open. The tests count frames from their
        // own play() call, so a system that had started earlier would shift every expected number.
        Engine::ConstructionScope scope;
        auto* ps = GameObject::create("Emitter")->addComponent<ParticleSystem>();
        ps->playOnAwake = false;
        return ps;
    }
    // 64 frames make exactly one second here, which is how the counts below are worked out.
    void frames(int n) { engine.runFrames(n, kFrame); }

    Engine engine;
};

TEST_F(RenderParticlesTest, HandSetParticlesStayAsGivenAndMoveWithALocalSystem) {
    ParticleSystem* ps = emitter();
    ps->emissionEnabled = false;
    std::vector<ParticleSystem::Particle> row(3);
    // The particles lie along z at 0, 2 and 4, so index 2 is the one whose movement is easiest to
    // follow below.
    for (int i = 0; i < 3; ++i) {
        row[i].position = {0, 0, 2.0f * i};
        row[i].startSize3D = {0.001f, 0.001f, 2.0f};
        row[i].startColor = Color32::fromColor({1.0f, 0.5f, 0.0f, 1.0f});
    }
    ps->setParticles(row);
    // Nearly two seconds pass, so a finite default lifetime below that would show up as a missing
    // particle.
    frames(120);
    ASSERT_EQ(ps->particleCount(), 3) << "particles made by hand have no end of life";
    const auto& live = ps->getParticles();
    EXPECT_EQ(live[2].position, glm::vec3(0, 0, 4));
    EXPECT_EQ(live[1].startSize3D, glm::vec3(0.001f, 0.001f, 2.0f));
    // Half intensity is 0.5 * 255 = 127.5, which must round up to 128 rather than be cut to 127.
    EXPECT_EQ(live[0].startColor, (Color32{255, 128, 0, 255}));

    ps->transform().setPosition({10, 0, 0});
    ps->transform().setEulerAngles({0, 90, 0});
    // A quarter turn about y carries local (0, 0, 4) to (4, 0, 0), and the emitter's x of 10 makes
    // 14. The rotation is not exact in float, hence the tolerance.
    glm::vec3 far = ps->worldPosition(live[2]);
    EXPECT_NEAR(far.x, 14.0f, 1e-4f);
    EXPECT_NEAR(far.z, 0.0f, 1e-4f);
    // The stored positions do not change with the space, only how they are read: in World they are
    // already final and the emitter's transform is ignored.
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    EXPECT_EQ(ps->worldPosition(live[2]), glm::vec3(0, 0, 4));

    ps->setParticles({});
    EXPECT_EQ(ps->particleCount(), 0);
    // The row is put back so that clear() has something to remove; the empty list above has
    // already emptied the system.
    ps->setParticles(row);
    ps->clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderParticlesTest, PlayEmitsAtItsRateAndStopEndsEmissionButNotTheLiveParticles) {
    ParticleSystem* ps = emitter();
    ps->rateOverTime = 16.0f;
    ps->startLifetime = 1.0f;
    // Time passes before play() to show that a waiting system neither emits nor starts by itself.
    frames(10);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);

    // One particle every fourth frame, each living 64 frames.
    ps->play();
    EXPECT_TRUE(ps->isPlaying());
    frames(64);
    EXPECT_EQ(ps->particleCount(), 16);
    // Births fall on frames 4, 8 and so on up to 96. Those from frames 4 to 32 have reached their
    // 64 frames by now, so 24 - 8 leaves 16.
    frames(32);
    EXPECT_EQ(ps->particleCount(), 16) << "24 born, the first 8 dead";

    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    // At frame 128 the particles born up to frame 64 are gone, leaving the 8 born on frames 68 to
    // 96. The last of them ends at frame 160, inside the next run of 64.
    frames(32);
    EXPECT_EQ(ps->particleCount(), 8) << "none born, 8 more dead";
    frames(64);
    EXPECT_EQ(ps->particleCount(), 0);

    // The rate would give 16 particles in these 64 frames, so a count of 5 can only come from the
    // cap.
    ps->maxParticles = 5;
    ps->play();
    frames(64);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->clear();
    EXPECT_EQ(ps->particleCount(), 0);
    // clear() removes particles but does not end playback, unlike stop(), which does the reverse.
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(RenderParticlesTest, ASystemThatDoesNotLoopPlaysForItsDurationAndTheLivesOfItsParticles) {
    ParticleSystem* ps = emitter();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->startLifetime = 0.25f;
    ps->rateOverTime = 16.0f;
    ps->play();
    // Births end at frame 32 and a life lasts 16 frames, so at frame 40 the last ones born are
    // still alive. That keeps isPlaying() true while isEmitting() is already false.
    frames(40);  // 0.625 s: emission over, the last particles still alive
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 0);
    // Frame 56 is past frame 48, when the particle born at frame 32 runs out, and playback ends
    // with it.
    frames(16);  // 0.875 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(RenderParticlesTest, AtTheGamesFrameLengthsASystemEmitsItsWholeCountAndEndsOnTime) {
    // 1/60 s and its kin do not sum exactly: 1 s at 30 a second must still be 30 particles,
    // and emission must end on the frame that reaches the duration.
    for (float frame : {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 144.0f, 0.017f, 0.033f}) {
        SCOPED_TRACE(frame);
        ParticleSystem* ps = emitter();
        ps->looping = false;
        ps->duration = 1.0f;
        ps->rateOverTime = 30.0f;
        ps->play();
        int frames = 0;
        // The bound keeps a system that never stops emitting from hanging the test; the longest
        // expected run is 144 frames.
        while (ps->isEmitting() && frames < 1000) {
            engine.tick(frame);
            ++frames;
        }
        // The small subtraction keeps a quotient such as 60.000004 from being rounded up to 61.
        // For 0.017 the quotient is about 58.8, so 59 frames are expected.
        EXPECT_EQ(frames, static_cast<int>(std::ceil(1.0f / frame - 1e-3f)));
        // No lifetime is set, so the count also needs the default to be long enough that no
        // particle dies before emission ends.
        EXPECT_EQ(ps->particleCount(), 30);
        // The emitter is removed at once, so the next frame length starts without it in the same
        // engine.
        Object::destroyImmediate(&ps->gameObject());
    }
}

TEST_F(RenderParticlesTest, EmissionIsRepeatableFromASeedAndWorldParticlesStayBehind) {
    ParticleSystem* ps = emitter();
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->shapeRadius = 1.0f;
    // With no speed and a very long life, a particle stays where it was born, so its position
    // shows the random draw directly.
    ps->startSpeed = 0.0f;
    ps->startLifetime = 100.0f;
    ps->rateOverTime = 16.0f;
    // Replays emission from a known state: old particles are cleared and playback stopped, then
    // the generator is seeded just before play(), so both runs draw the same numbers. 32 frames at
    // a quarter particle each give 8.
    auto run = [&] {
        ps->clear();
        ps->stop();
        Random::seed(42);
        ps->play();
        frames(32);
        std::vector<glm::vec3> out;
        for (const auto& p : ps->getParticles()) {
            out.push_back(p.position);
        }
        return out;
    };
    std::vector<glm::vec3> first = run();
    ASSERT_EQ(first.size(), 8u);
    // Two different positions show that the radius really spreads the births; without this, a
    // system emitting everything at the centre would pass the checks that follow.
    EXPECT_NE(first[0], first[1]);
    for (const glm::vec3& p : first) {
        EXPECT_LE(glm::length(p), 1.0f + 1e-5f);
    }
    EXPECT_EQ(run(), first);

    ps->transform().setPosition({0, 50, 0});
    // Four frames add one particle. It is last in the list and lies within radius 1 of y = 50,
    // while the first keeps its old place.
    frames(4);
    EXPECT_EQ(ps->getParticles()[0].position, first[0]) << "world particles do not follow";
    EXPECT_GT(ps->getParticles().back().position.y, 40.0f) << "new ones start at the emitter";
}

TEST_F(RenderParticlesTest, AnEmitterOnAnInactiveObjectStandsStillAndSwitchingOffClearsIt) {
    ParticleSystem* ps = emitter();
    ps->rateOverTime = 16.0f;
    ps->gameObject().setActive(false);
    ParticleSystem::Particle spark;
    // A finite life is given so that passing time would show, either as a lower remaining life or
    // as a lost particle.
    spark.remainingLifetime = 0.5f;
    ps->setParticles({spark});
    frames(64);
    ASSERT_EQ(ps->particleCount(), 1) << "no time passes for an inactive emitter";
    EXPECT_FLOAT_EQ(ps->getParticles()[0].remainingLifetime, 0.5f);

    ps->playOnAwake = true;
    // Activation starts playback inside the call itself, so no frame is run before the check.
    ps->gameObject().setActive(true);
    EXPECT_TRUE(ps->isPlaying());
    frames(64);
    EXPECT_EQ(ps->particleCount(), 16) << "the spark died after 0.5 s; 16 were born";

    // Disabling the component drops the live particles and ends playback, whereas deactivating the
    // object above kept the particle.
    ps->setEnabled(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(RenderColor32Test, ChannelsAreClampedAndRoundedToEightBits) {
    struct Case {
        Color in;
        Color32 out;
    };
    // The rows cover rounding and clamping: 0.25 * 255 = 63.75 gives 64, 0.999 gives 254.7 and so
    // 255, 0.001 gives 0.26 and so 0, and values outside 0 to 1 stop at the ends.
    const Case cases[] = {
        {{1, 1, 1, 1}, {255, 255, 255, 255}},
        {{0.5f, 0.25f, 0.0f, 1.0f}, {128, 64, 0, 255}},
        {{1.5f, -0.5f, 0.999f, 0.001f}, {255, 0, 255, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Color32::fromColor(c.in), c.out);
    }
}

}  // namespace
}  // namespace glintmoor
