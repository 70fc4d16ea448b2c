/*
 * Checks the random number source through its static calls: repeatability from a seed, the bounds
 * of integer and float ranges, and how the stream relates to an engine's lifetime. Integer ranges
 * leave out their maximum while float ranges may include it. The tests share the program's stream,
 * so those that draw in bulk seed it first, which makes their results repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace glintmoor {
namespace {

// Mixes the three kinds of draw, so the comparison covers how they interleave on one stream. Each
// of the 50 rounds adds three values, 150 in all, and integers below 1000 convert to float
// exactly.
std::vector<float> draws(std::uint32_t seed) {
    Random::seed(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(Random::range(0, 1000)));
        out.push_back(Random::value());
        out.push_back(Random::range(-2.0f, 3.0f));
    }
    return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    EXPECT_EQ(draws(42), draws(42));
    EXPECT_NE(draws(42), draws(43));
}

TEST(RandomTest, IntegerRangesStayInBoundsAndReachEveryValue) {
    struct Case {
        int min;
        int max;
    };
    const Case cases[] = {
        {0, 1}, {0, 2}, {-5, 5}, {10, 17}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}};
    Random::seed(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = Random::range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // Counting distinct values shows that none is skipped: for {-5, 5} the set must hold 10,
        // from -5 to 4. The 2000 draws make missing one of so few values vanishingly unlikely. The
        // difference is taken in long long so that a wide case could not overflow int.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(static_cast<long long>(c.max) - c.min));
    }
}

TEST(RandomTest, WholeIntegerRangeSpansBothSigns) {
    Random::seed(11);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 200; ++i) {
        // The width of this range, 4294967295, does not fit in an int, so a signed subtraction
        // inside the range code would overflow.
        int v = Random::range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

// Reversed bounds count as empty too: (5, 2) gives 5, the first argument, not the smaller one.
TEST(RandomTest, EmptyIntegerRangeGivesItsMinimum) {
    EXPECT_EQ(Random::range(3, 3), 3);
    EXPECT_EQ(Random::range(5, 2), 5);
}

TEST(RandomTest, FloatDrawsStayInTheirClosedRange) {
    Random::seed(3);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        float r = Random::range(-1.5f, 2.5f);
        ASSERT_GE(r, -1.5f);
        ASSERT_LE(r, 2.5f);
    }
    // Staying in bounds would also be true of a constant, so the draws must come near both ends as
    // well.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(Random::range(4.0f, 4.0f), 4.0f);
}

// A run's draws are its engine's: a seed given before the engine holds in it, and what one run
// draws never moves the next run's stream, so a test or a second game starts as a process would.
TEST(RandomTest, EachEngineDrawsFromWhereTheProgramsStreamStood) {
    Random::seed(5);
    std::vector<int> first;
    {
        // The inner scope ends this engine before the next one is made, so the second run starts
        // with no other engine alive.
        Engine engine;
        for (int i = 0; i < 20; ++i) {
            first.push_back(Random::range(0, 1000000));
        }
    }
    std::vector<int> second;
    {
        Engine engine;
        for (int i = 0; i < 20; ++i) {
            second.push_back(Random::range(0, 1000000));
        }
    }
    EXPECT_EQ(first, second);

    // Drawn with no engine alive, the same seed must give the same 20 numbers, which ties an
    // engine's stream to the program's own and not merely to that of another engine.
    std::vector<int> direct;
    Random::seed(5);
    for (int i = 0; i < 20; ++i) {
        direct.push_back(Random::range(0, 1000000));
    }
    EXPECT_EQ(first, direct);
}

}  // namespace
}  // namespace glintmoor
