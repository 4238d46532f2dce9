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

QString PulseScale::ToExactText(int pulses) const
{
    // A double has no more than that to give.
    constexpr int kMostDecimals = 17;
    QString text = ToText(pulses);
    for (auto decimals = text.contains(u'.') ? text.size() - text.indexOf(u'.') - 1 : 0;
         ToPulses(ToFloat(text)) != pulses && decimals < kMostDecimals;)
        text = FormatFixed(pulses / ratio, static_cast<int>(++decimals));
    return text;
}

int PulseScale::ToPulses(double units) const
{
    return ToInteger(FormatFixed(ratio * units, 0));
}

std::optional<int> PulseScale::ToPulsesWithin(double units, Range pulses) const
{
    return Limited(units, pulses, ToFloat(ToText(pulses.lowest)), ToFloat(ToText(pulses.highest)));
}

std::optional<int> PulseScale::ToPulsesWithinExact(double units, Range pulses) const
{
    // Reading back is monotonic, so every exact text of a count inside lies between those of the two ends.
    const double lowest = std::min(ToFloat(ToText(pulses.lowest)), ToFloat(ToExactText(pulses.lowest)));
    const double highest = std::max(ToFloat(ToText(pulses.highest)), ToFloat(ToExactText(pulses.highest)));
    return Limited(units, pulses, lowest, highest);
}

std::optional<int> PulseScale::Limited(double units, Range pulses, double lowest, double highest) const
{
    if (!(units >= lowest && units <= highest))
        return std::nullopt;
    const int count = ToPulses(units);
    return pulses.Contains(count) ? count : std::clamp(count, kPositionRange.lowest, kPositionRange.highest);
}
