#include "core/Octant.h"

#include <cmath>
#include <utility>

int GetOctant(double x, double y)
{
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        if (x > 0 && y >= 0)
            return 2 * quadrant + (x <= y ? 1 : 0);
        x = std::exchange(y, -x); // a quarter turn clockwise
    }
    return kNoOctant;
}

double MinorCoordinate(int octant, double x, double y)
{
    const bool besideYAxis = octant % 4 == 1 || octant % 4 == 2;
    return std::abs(besideYAxis ? x : y);
}
