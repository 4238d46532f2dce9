#pragma once

// Both ends belong to it.
struct Range {
    int lowest = 0;
    int highest = 0;

    constexpr bool Contains(int value) const { return value >= lowest && value <= highest; }
};

// What the controller's 24-bit counters hold, in pulses.
constexpr Range kPositionRange{-8388608, 8388607};
