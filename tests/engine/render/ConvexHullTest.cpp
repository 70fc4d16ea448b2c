/*
 * Feeds point clouds to ConvexHull::build and checks the triangles that come back. A shared helper
 * tests two properties that together describe a sound hull: each point lies on or behind each
 * triangle's plane, and the triangles' edges pair up into a closed surface. The helper passes on
 * an empty hull, so the tests with volume first check that there are triangles. Point sets without
 * volume must give an empty result, both from the hull itself and from the mesh made out of it.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/render/ConvexHull.h"
#include "engine/render/MeshBuilder.h"

namespace glintmoor {
namespace {

// Every triangle faces out: all the points lie on or behind its plane.
void expectOutwardAndClosed(const std::vector<glm::vec3>& points,
                            const std::vector<ConvexHull::Triangle>& hull) {
    // Directed edges as index pairs. A multiset keeps duplicates, so an edge used twice in the
    // same direction shows up as a count of 2.
    std::multiset<std::pair<int, int>> edges;
    for (const ConvexHull::Triangle& t : hull) {
        // Unit length makes the dot product below a distance, so 1e-4 is a margin in the points'
        // own units for rounding.
        glm::vec3 n =
            glm::normalize(glm::cross(points[t[1]] - points[t[0]], points[t[2]] - points[t[0]]));
        for (const glm::vec3& p : points) {
            EXPECT_LE(glm::dot(n, p - points[t[0]]), 1e-4f);
        }
        for (int e = 0; e < 3; ++e) {
            edges.emplace(t[e], t[(e + 1) % 3]);
        }
    }
    // A closed surface uses each edge once in each direction.
    for (const auto& [a, b] : edges) {
        EXPECT_EQ(edges.count({b, a}), 1u) << a << "-" << b;
    }
}

TEST(ConvexHullTest, KeepsOnlyTheOuterPointsOfACloud) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 8; ++i) {
        // The low three bits of i pick the signs: i = 5 (binary 101) gives (1, -2, 0.5).
        points.emplace_back((i & 1) ? 1.0f : -1.0f, (i & 2) ? 2.0f : -2.0f, (i & 4) ? 0.5f : -0.5f);
    }
    // Points inside and on a face add nothing.
    points.emplace_back(0.0f, 0.0f, 0.0f);
    points.emplace_back(0.3f, -1.0f, 0.1f);
    points.emplace_back(0.0f, 0.0f, 0.5f);
    std::vector<ConvexHull::Triangle> hull = ConvexHull::build(points);
    // A box has 6 faces of 2 triangles each.
    ASSERT_EQ(hull.size(), 12u);
    expectOutwardAndClosed(points, hull);
    for (const ConvexHull::Triangle& t : hull) {
        for (int v : t) {
            // The corners were added first, as indices 0 to 7; the three extra points are 8 to 10.
            EXPECT_LT(v, 8) << "an inner point made it onto the hull";
        }
    }
}

TEST(ConvexHullTest, RoundCloudsCloseUp) {
    std::vector<glm::vec3> points;
    for (const MeshData::Vertex& v : MeshBuilder::sphere().vertices) {
        // Uneven scaling flattens the sphere into an ellipsoid, 3 wide and 0.2 deep in proportion.
        points.push_back(v.position * glm::vec3(3.0f, 1.0f, 0.2f));
    }
    std::vector<ConvexHull::Triangle> hull = ConvexHull::build(points);
    ASSERT_FALSE(hull.empty());
    expectOutwardAndClosed(points, hull);
}

TEST(ConvexHullTest, PointSetsWithoutVolumeHaveNoHull) {
    // In turn: no points, too few, all the same, all on a line, and five in one plane.
    const std::vector<std::vector<glm::vec3>> flat = {
        {},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}},
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 0}},
    };
    for (const auto& points : flat) {
        EXPECT_TRUE(ConvexHull::build(points).empty()) << points.size() << " points";
        EXPECT_TRUE(MeshBuilder::convexHull(points).empty());
    }
}

}  // namespace
}  // namespace glintmoor
