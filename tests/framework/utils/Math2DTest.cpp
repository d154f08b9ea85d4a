/*
 * Runs a table of segment pairs through the intersection function and checks both its verdict and
 * the point it writes, which is (0, 0) for a miss.
 */
#include <gtest/gtest.h>

#include <limits>

#include "framework/utils/Math2D.h"

namespace lh {
namespace {

TEST(Math2D, SegmentIntersection) {
    struct Case {
        const char* what;
        Vector2 p1, p2, p3, p4;
        bool hits;
        Vector2 at;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The off-centre pair lies on y = x and y = 4 - x, which meet at (2, 2). The near miss is only
    // 0.01 past the end, so a loose range check would fail there. Overlapping collinear segments
    // share no single point and count as a miss.
    const Case cases[] = {
        {"crossing", {0, 0}, {2, 0}, {1, -1}, {1, 1}, true, {1, 0}},
        {"crossing off-centre", {0, 0}, {4, 4}, {0, 4}, {4, 0}, true, {2, 2}},
        {"touching at end points", {0, 0}, {1, 0}, {1, 0}, {1, 1}, true, {1, 0}},
        {"lines cross beyond the first segment", {0, 0}, {1, 0}, {1.01f, -1}, {1.01f, 1}, false, {0, 0}},
        {"lines cross beyond the second segment", {0, 0}, {2, 0}, {1, 0.5f}, {1, 2}, false, {0, 0}},
        {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {0, 0}},
        {"collinear and overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {0, 0}},
        {"NaN coordinate", {0, 0}, {2, 0}, {1, nan}, {1, 1}, false, {0, 0}},
    };
    for (const Case& c : cases) {
        Vector2 at(5, 5);  // overwritten whatever the outcome
        EXPECT_EQ(Math2D::LineSegmentsIntersection(c.p1, c.p2, c.p3, c.p4, at), c.hits) << c.what;
        EXPECT_TRUE(Vector2::Approximately(at, c.at)) << c.what << ": " << at.x << ", " << at.y;
    }
}

}  // namespace
}  // namespace lh
