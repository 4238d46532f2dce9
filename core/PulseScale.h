#pragma once

#include "core/Range.h"

#include <QString>

#include <optional>

// Converts between an axis's pulses and the user's unit: numerator / denominator pulses make one unit.
class PulseScale {
public:
    // A scale with a 0 in it counts as 1/1, so that such a node can be shown and corrected.
    PulseScale(int numerator, int denominator);

    // A whole ratio of up to six digits shows one decimal fewer than it has digits; any other shows none.
    QString ToText(double pulses) const;

    // The same with as many more decimals as it takes to read back to the same whole count of pulses.
    QString ToExactText(int pulses) const;

    // The nearest whole number. Raises ConvertError when that is beyond 32 bits.
    int ToPulses(double units) const;

    // The pulses for a value that the user gave, or none when it lies outside the texts of the range's ends.
    // Those texts are rounded and may stand for a count beyond 24 bits, which would be sent wrapped, as a
    // move the other way; such a count is limited. A count within the range itself is never changed.
    std::optional<int> ToPulsesWithin(double units, Range pulses) const;

    // The same for a text that ToExactText may have written: an end whose rounded text lies inside the range
    // reaches out to its exact text. So each exact text of a count within the range is taken, as that count;
    // a value beyond both texts of its end is refused, and a count beyond 24 bits is limited as above.
    std::optional<int> ToPulsesWithinExact(double units, Range pulses) const;

private:
    std::optional<int> Limited(double units, Range pulses, double lowest, double highest) const;

    double ratio;
};
