#pragma once

// The eighths of a circle, in which the controller draws an arc. Points are relative to the centre.

constexpr int kNoOctant = -1;

// 0 to 7, counter-clockwise from the positive X axis. A border belongs to the octant that starts there, and
// the centre to none.
int GetOctant(double x, double y);

// The coordinate that measures an octant: 0 on the octant's axis, largest on its diagonal.
double MinorCoordinate(int octant, double x, double y);
