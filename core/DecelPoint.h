#pragma once

// The controllers do not work out where to start decelerating on a circle; each such step tells them.

#include "core/Program.h"

#include <optional>

// One step of an acceleration or deceleration rate, in pulses per second squared.
constexpr double kRateUnit = 125;

// As an axis's settings hold them, without the multiplier.
struct SpeedProfile {
    int speedMultiplier = 0;
    int accelRate = 0;
    int decelRate = 0;
    int startSpeed = 0;
    int driveSpeed = 0;
};

// In pulses from the start of the move. An end of (0, 0) makes a full circle.
struct CircularMove {
    int centerX = 0;
    int centerY = 0;
    int endX = 0;
    int endY = 0;
    bool cw = true;
    bool fixedLineSpeed = false;
};

struct TDecelPointResult {
    bool Changed = false; // the move is too short for the drive speed, and ChangedDriveSpeed was used instead
    int ChangedDriveSpeed = 0;
    int DecelPoint = 0;  // pulses from the start of the move
    bool Failed = false; // there is no point for these inputs; the other fields are 0 and must not be stored

    bool operator==(const TDecelPointResult&) const = default;
};

TDecelPointResult ComputeDecelPoint(const SpeedProfile& speeds, const CircularMove& move);

// The move of the CID, FID or RID step that starts at that row. None for any other row, and for an arc that
// lacks the row with its end point.
std::optional<CircularMove> CircularMoveAt(const TProgram& program, int row);
