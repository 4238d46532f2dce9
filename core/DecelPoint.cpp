#include "core/DecelPoint.h"

#include "core/Octant.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The pulse generator steps along the axis that changes faster, so a path is measured in octants of the
// circle: within one, its length in pulses is the change of the coordinate that is nearer to zero.
// Everything is a double, since the products of legal settings pass 32 bits.

namespace {

// 1 - 1/sqrt(2) and sqrt(2) - 1, to eight places on purpose: more digits could move a point by a pulse.
constexpr double kOctantRise = 0.29289322;
constexpr double kDiagonalExtra = 0.41421356;

// Slowing down takes at most half the path. Only rates with the wrong sign would go back further than this.
constexpr int kMostOctantsBack = 16;

struct NoResult {};

double Finite(double value)
{
    if (!std::isfinite(value))
        throw NoResult();
    return value;
}

double Quotient(double dividend, double divisor)
{
    return Finite(dividend / divisor);
}

double Root(double value)
{
    return Finite(std::sqrt(value));
}

double Square(double value)
{
    return value * value;
}

int ToInt32(double value)
{
    const double whole = std::trunc(Finite(value));
    if (whole < INT32_MIN || whole > INT32_MAX)
        throw NoResult();
    return static_cast<int>(whole);
}

// Relative to the centre.
struct Point {
    double x;
    double y;
};

// The centre itself counts as octant 0.
int OctantOf(Point point)
{
    return std::max(GetOctant(point.x, point.y), 0);
}

class Path {
public:
    explicit Path(const CircularMove& move);

    double length = 0;
    bool withinOneOctant = false;
    double radius = 0;
    double octantLength = 0;
    double endPart = 0; // from the border where the path enters its last octant

    // How far the other coordinate moves over the first pulses of an octant that runs as the last one does.
    double RiseOverFirst(double pulses) const
    {
        return endsTowardsAxis ? Height(octantLength - pulses) - octantLength : radius - Height(pulses);
    }

    // The same over the last pulses of the path.
    double RiseOverLast(double pulses) const
    {
        const double from = pulses + octantLength - endPart;
        return endsTowardsAxis ? Height(octantLength - endPart) - Height(from)
                               : Height(octantLength - from) - Height(endPart);
    }

private:
    double Height(double offset) const { return Root(Square(radius) - Square(offset)); }

    bool endsTowardsAxis = false;
};

Path::Path(const CircularMove& move)
{
    const Point start{-1.0 * move.centerX, -1.0 * move.centerY};
    const Point end{start.x + move.endX, start.y + move.endY};
    radius = std::sqrt(Square(start.x) + Square(start.y));
    octantLength = radius / std::sqrt(2.0);

    const int first = OctantOf(start);
    const int last = OctantOf(end);
    const auto runsTowardsAxis = [&](int octant) { return (octant % 2 == 1) != move.cw; };
    endsTowardsAxis = runsTowardsAxis(last);

    const double startAt = MinorCoordinate(first, start.x, start.y);
    const double endAt = MinorCoordinate(last, end.x, end.y);
    const double startPart = std::abs(runsTowardsAxis(first) ? startAt : octantLength - startAt);
    endPart = std::abs(endsTowardsAxis ? octantLength - endAt : endAt);

    if (move.endX == 0 && move.endY == 0) {
        length = std::trunc(8 * octantLength);
    } else if (first == last && (endsTowardsAxis ? endAt <= startAt : endAt >= startAt)) {
        withinOneOctant = true;
        length = std::abs(endAt - startAt);
    } else {
        const int between = ((move.cw ? first - last : last - first) + 15) % 8;
        length = std::trunc(between * octantLength + startPart + endPart);
    }
}

// In pulses per second, and per second squared.
struct Ramp {
    double startSpeed;
    double driveSpeed;
    double rate;

    double Length() const { return Quotient(Square(driveSpeed) - Square(startSpeed), 2 * rate); }

    double SpeedAfter(double speed, double distance) const
    {
        const double seconds = Quotient(Root(Square(speed) + 2 * rate * distance) - speed, rate);
        return speed + rate * seconds;
    }
};

// At fixed line speed a diagonal pulse takes longer than a straight one, so fewer pulses fit in the ramp.
double AtLineSpeed(double pulses, double rise)
{
    return Quotient(pulses, Quotient(kDiagonalExtra * rise, pulses) + 1);
}

// Walks back from the end, where the speed is the start speed, until the drive speed is reached.
double RampAtLineSpeed(const Path& path, const Ramp& ramp, double pulses)
{
    if (path.withinOneOctant)
        return AtLineSpeed(pulses, path.RiseOverLast(pulses));
    const double endDistance = kDiagonalExtra * path.RiseOverFirst(path.endPart) + path.endPart;
    double speed = ramp.SpeedAfter(ramp.startSpeed, endDistance);
    if (speed >= ramp.driveSpeed)
        return AtLineSpeed(pulses, path.RiseOverLast(pulses));

    const double octantDistance = kDiagonalExtra * (path.radius * kOctantRise) + path.octantLength;
    double rest = pulses - path.endPart;
    for (int octants = 0; octants <= kMostOctantsBack; ++octants) {
        speed = ramp.SpeedAfter(speed, octantDistance);
        if (speed >= ramp.driveSpeed)
            return octants * path.octantLength + path.endPart + AtLineSpeed(rest, path.RiseOverFirst(rest));
        rest -= path.octantLength;
    }
    throw NoResult();
}

TDecelPointResult Compute(const SpeedProfile& speeds, const CircularMove& move)
{
    const double multiplier = speeds.speedMultiplier;
    const double startSpeed = speeds.startSpeed * multiplier;
    const double driveSpeed = speeds.driveSpeed * multiplier;
    const Path path(move);
    if (driveSpeed == startSpeed)
        return {.DecelPoint = ToInt32(path.length)};
    if (path.radius == 0)
        throw NoResult();

    const Ramp up{startSpeed, driveSpeed, speeds.accelRate * multiplier * kRateUnit};
    Ramp down{startSpeed, driveSpeed, speeds.decelRate * multiplier * kRateUnit};
    TDecelPointResult result;
    // The ramps may take half the path between them.
    if (path.length <= 2 * up.Length() + 2 * down.Length()) {
        const double gain = std::trunc(up.rate * down.rate * Quotient(path.length, up.rate + down.rate));
        result.Changed = true;
        result.ChangedDriveSpeed = ToInt32(std::trunc(Root(Square(startSpeed) + gain)) / multiplier);
        down.driveSpeed = result.ChangedDriveSpeed * multiplier;
    }

    const double pulses = path.withinOneOctant ? std::trunc(down.Length()) : down.Length();
    result.DecelPoint =
        ToInt32(path.length - (move.fixedLineSpeed ? RampAtLineSpeed(path, down, pulses) : pulses));
    return result;
}

} // namespace

TDecelPointResult ComputeDecelPoint(const SpeedProfile& speeds, const CircularMove& move)
{
    try {
        return Compute(speeds, move);
    } catch (NoResult) {
        return {.Failed = true};
    }
}

std::optional<CircularMove> CircularMoveAt(const TProgram& program, int row)
{
    using enum TPrgmCommand;
    const TNodePrgmData& step = program.at(row);
    const bool fixedLineSpeed = step.OperandsX.FLS != 0;
    if (step.CmdX == CID)
        return CircularMove{step.OperandsX.Radius, 0, 0, 0, true, fixedLineSpeed};

    const TNodePrgmData next = row + 1 < kProgramSteps ? program[row + 1] : TNodePrgmData();
    if (!(step.CmdX == FID && next.CmdX == FID2) && !(step.CmdX == RID && next.CmdX == RID2))
        return std::nullopt;
    return CircularMove{step.OperandsX.CenterX, step.OperandsY.CenterY, next.OperandsX.EndX,
                        next.OperandsY.EndY,    step.CmdX == FID,       fixedLineSpeed};
}
