#include "core/ClsMotionCore.h"

#include "platform/NumberText.h"
#include "tests/support/Support.h"

#include <array>
#include <random>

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

// A data file writes each position with the decimals it needs to read back, which may go beyond the rounded
// text of the range's end; what a person writes there is still limited or refused.
TEST(PulseScale, AnExactTextReadsBackAndOtherValuesKeepTheRoundedBounds)
{
    const std::tuple<int, int, double, std::optional<int>> cases[] = {
        // The high end rounds inwards to 2796202, the low one outwards to -2796203.
        {3, 1, 2796202.3, 8388607},
        {3, 1, 2796202.4, std::nullopt},
        {3, 1, 2796202, 8388606},
        {3, 1, -2796202.7, -8388608},
        {3, 1, -2796203, -8388608},
        {3, 1, -2796203.1, std::nullopt},
        // Both ends inwards.
        {6, 1, 1398101.2, 8388607},
        {6, 1, 1398101.25, std::nullopt},
        {6, 1, -1398101.3, -8388608},
        {6, 1, -1398101.4, std::nullopt},
        // Inwards at four decimals.
        {65535, 1, 128.00194, 8388607},
        {65535, 1, 128.00195, std::nullopt},
        // Both ends outwards: the rounded texts stay the bounds.
        {1000, 3, 25166, 8388607},
        {1000, 3, 25166.01, std::nullopt},
        {1000, 3, -25166, -8388608},
        {1000, 3, -25166.01, std::nullopt},
        {1, 1, 8388608, std::nullopt},
        {1, 1, 1e300, std::nullopt},
    };
    for (const auto& [numerator, denominator, units, pulses] : cases)
        EXPECT_EQ(PulseScale(numerator, denominator).ToPulsesWithinExact(units, kPositionRange), pulses)
            << numerator << "/" << denominator << " " << units;
}

TEST(PulseScale, EveryExactTextOfThe24BitsReadsBackAtAnyScale)
{
    std::mt19937 random(7340033);
    const auto ends = std::to_array({kPositionRange.lowest, kPositionRange.lowest + 1, 0,
                                     kPositionRange.highest - 1, kPositionRange.highest});
    for (int round = 0; round < 4000; ++round) {
        const auto numerator = 1 + static_cast<int>(random() % 65535);
        const auto denominator = 1 + static_cast<int>(random() % 65535);
        const PulseScale scale(numerator, denominator);
        const int random24 = kPositionRange.lowest + static_cast<int>(random() % (1U << 24));
        for (const int pulses : {ends[round % ends.size()], random24}) {
            const QString text = scale.ToExactText(pulses);
            EXPECT_EQ(scale.ToPulsesWithinExact(ToFloat(text), kPositionRange), pulses)
                << numerator << "/" << denominator << " " << text.toStdString();
        }
    }
}

} // namespace
