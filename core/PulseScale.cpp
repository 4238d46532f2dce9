#include "core/PulseScale.h"

#include "platform/NumberText.h"

#include <algorithm>

PulseScale::PulseScale(int numerator, int denominator)
    : ratio(numerator == 0 || denominator == 0 ? 1 : static_cast<double>(numerator) / denominator)
{
}

QString PulseScale::ToText(double pulses) const
{
    const QString ratioText = FormatShort(ratio, 4);
    const auto digits = static_cast<int>(ratioText.size());
    const bool showsDecimals = !ratioText.contains(u'.') && digits >= 2 && digits <= 6;
    return FormatFixed(pulses / ratio, showsDecimals ? digits - 1 : 0);
}

int PulseScale::ToPulses(double units) const
{
    return ToInteger(FormatFixed(ratio * units, 0));
}

std::optional<int> PulseScale::ToPulsesWithin(double units, Range pulses) const
{
    const bool within = units >= ToFloat(ToText(pulses.lowest)) && units <= ToFloat(ToText(pulses.highest));
    if (!within)
        return std::nullopt;
    const int count = ToPulses(units);
    return pulses.Contains(count) ? count : std::clamp(count, kPositionRange.lowest, kPositionRange.highest);
}
