#include "core/ClsMotionCore.h"

#include "platform/NumberText.h"
#include "tests/support/Support.h"

namespace {

TEST(PulseScale, DecimalsFollowTheRatio)
{
    const std::tuple<int, int, double, QString> cases[] = {
        {1, 1, 2500, "2500"},
        {10, 1, 25, "2.5"},
        {1000, 1, -8388608, "-8388.608"},
        {1000, 1, 2500, "2.500"},
        {65535, 1, 65535, "1.0000"},
        {100000, 1, 1, "0.00001"},
        {1000000, 1, 2e6, "2"},
        {5, 2, 10, "4"},
        {1000, 3, 500, "2"},
        {1, 3, 1, "3"},
        {1, 65535, 8388607, "549747359745"},
        {2, 1, -3, "-2"},
        {0, 10, 25, "25"},
        {10, 0, 25, "25"},
    };
    for (const auto& [numerator, denominator, pulses, text] : cases)
        EXPECT_EQ(TClsMCore::PulseToUnitText(numerator, denominator, pulses), text);
}

TEST(PulseScale, UnitsBecomeTheNearestPulse)
{
    const std::tuple<int, int, double, int> cases[] = {
        {1000, 1, 2.5, 2500}, {1, 3, 1, 0},         {2, 1, 1.25, 3},
        {2, 1, -1.25, -3},    {100, 1, 1.005, 101}, {0, 0, 7, 7},
    };
    for (const auto& [numerator, denominator, units, pulses] : cases)
        EXPECT_EQ(TClsMCore::UnitToPulse(numerator, denominator, units), pulses);
    EXPECT_EQ(ErrorText<ConvertError>([] { TClsMCore::UnitToPulse(1000, 1, 3e6); }),
              "'3000000000' is not a valid integer value");
}

TEST(PulseScale, OnlyACountBeyond24BitsAtARoundedBoundIsLimited)
{
    const std::tuple<int, int, Range, double, std::optional<int>> cases[] = {
        {2, 1, kPositionRange, 4194304, 8388607},
        {2, 1, kPositionRange, 4194303, 8388606},
        {2, 1, kPositionRange, 4194304.1, std::nullopt},
        {3, 1, kPositionRange, -2796203, -8388608},
        {3, 1, kPositionRange, -2796204, std::nullopt},
        {1, 1, kPositionRange, 8388608, std::nullopt},
        {1, 1, kPositionRange, 1e300, std::nullopt},
        // A home offset may be 8388608, but rounding does not lead there.
        {1, 1, {0, 8388608}, 8388608, 8388608},
        {3, 1, {0, 8388608}, 2796203, 8388607},
        // The lower bound of a preset is no end of the 24 bits.
        {3, 1, {1, 8388607}, 0, 0},
    };
    for (const auto& [numerator, denominator, range, units, pulses] : cases)
        EXPECT_EQ(PulseScale(numerator, denominator).ToPulsesWithin(units, range), pulses) << units;
}

} // namespace
