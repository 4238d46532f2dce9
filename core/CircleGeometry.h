#pragma once

// An arc's end point from its angle, and back. The arc starts at the origin; positions are in pulses and
// angles in degrees. Where there is no answer, every field of the result is 0.

struct TCircleEndPoint {
    int centerX = 0;
    int centerY = 0;
    int endX = 0;
    int endY = 0;
    double radius = 0;
};

struct TCircleAngle {
    double radius = 0;
    int centerX = 0;
    int centerY = 0;
    int angle = 0;
};

// Both take positions within kPositionRange.
TCircleEndPoint AngleToEndPoint(int angle, bool cw, double centerX, double centerY);

// The angle in whole degrees. An end at the start, or one that rounds to a full turn counter-clockwise, makes
// a full circle in both directions. Of an end beside the circle only the minor coordinate counts, as it does
// in the deceleration point; an angle beyond a full turn has no answer.
TCircleAngle EndPointToAngle(int centerX, int centerY, int endX, int endY, bool cw);
