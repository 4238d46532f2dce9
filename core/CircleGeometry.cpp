#include "core/CircleGeometry.h"

#include "core/Octant.h"

#include <cmath>
#include <optional>

namespace {

// With pi as 3.141592654, on purpose: more digits could move an end point by a pulse.
constexpr double kRadiansPerDegree = 0.017453292522222223;
constexpr double kDegreesPerRadian = 57.29577950560105;

constexpr int kFullTurn = 360;
constexpr int kOctantAngle = 45;

// From the octant's start to the point. Even octants start on an axis, odd ones on a diagonal.
double AngleInOctant(int octant, double radius, double minor)
{
    const double fromAxis = std::asin(minor / radius) * kDegreesPerRadian;
    return octant % 2 == 0 ? fromAxis : kOctantAngle - fromAxis;
}

struct Bearing {
    int octant;
    double angle; // counter-clockwise from the positive X axis
};

// Of a point relative to the centre. None for the centre itself, and for a point so far out that the circle
// never reaches its minor coordinate.
std::optional<Bearing> BearingOf(double x, double y, double radius)
{
    const int octant = GetOctant(x, y);
    if (octant == kNoOctant)
        return std::nullopt;
    const double angle = kOctantAngle * octant + AngleInOctant(octant, radius, MinorCoordinate(octant, x, y));
    if (!std::isfinite(angle))
        return std::nullopt;
    return Bearing{octant, angle};
}

double RadiusOf(double centerX, double centerY)
{
    return std::sqrt(centerX * centerX + centerY * centerY);
}

} // namespace

TCircleEndPoint AngleToEndPoint(int angle, bool cw, double centerX, double centerY)
{
    const double radius = RadiusOf(centerX, centerY);
    const auto start = BearingOf(-centerX, -centerY, radius);
    if (!start)
        return {};

    double end = start->angle + (cw && angle != kFullTurn ? kFullTurn - angle : angle);
    if (end > kFullTurn)
        end -= kFullTurn;
    return {.centerX = static_cast<int>(centerX),
            .centerY = static_cast<int>(centerY),
            .endX = static_cast<int>(std::round(radius * std::cos(end * kRadiansPerDegree)) + centerX),
            .endY = static_cast<int>(std::round(radius * std::sin(end * kRadiansPerDegree)) + centerY),
            .radius = radius};
}

TCircleAngle EndPointToAngle(int centerX, int centerY, int endX, int endY, bool cw)
{
    const double radius = RadiusOf(centerX, centerY);
    const auto start = BearingOf(-centerX, -centerY, radius);
    const auto end = BearingOf(endX - centerX, endY - centerY, radius);
    if (!start || !end)
        return {};

    // The octants decide, since the angle of an end outside the circle can lie beyond its octant.
    const bool ahead = end->octant == start->octant ? end->angle > start->angle : end->octant > start->octant;
    const int ccwAngle =
        static_cast<int>(std::abs(std::round(end->angle - start->angle + (ahead ? 0 : kFullTurn))));
    if (ccwAngle > kFullTurn)
        return {};

    // A full turn stays one either way, also where it is only a rounded one.
    return {radius, centerX, centerY, cw && ccwAngle != kFullTurn ? kFullTurn - ccwAngle : ccwAngle};
}
