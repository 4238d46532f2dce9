#include "core/CircleGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// From inside every octant and from every border, so arcs within one octant are among them.
TEST(CircleGeometry, AgreesWithPlainRotation)
{
    const int coordinates[] = {-9000, -2500, 0, 2500, 9000};
    for (int i = 0; i < 25; ++i) {
        const int x = coordinates[i / 5];
        const int y = coordinates[i % 5];
        for (int turn = -360; turn <= 360; ++turn) {
            if (turn == 0 || (x == 0 && y == 0))
                continue;
            SCOPED_TRACE(testing::Message() << x << ' ' << y << ' ' << turn);
            const double radians = turn * std::numbers::pi / 180;
            const TCircleEndPoint end = AngleToEndPoint(std::abs(turn), turn < 0, x, y);
            ASSERT_NEAR(end.endX, x - x * std::cos(radians) + y * std::sin(radians), 0.501);
            ASSERT_NEAR(end.endY, y - x * std::sin(radians) - y * std::cos(radians), 0.501);
            ASSERT_EQ(EndPointToAngle(x, y, end.endX, end.endY, turn < 0).angle, std::abs(turn));
        }
    }
}

} // namespace
