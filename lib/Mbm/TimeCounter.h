#pragma once

#include <chrono>

// A stopwatch that runs from its construction.
class TTimeCounter {
public:
    void Start() { start = Clock::now(); }

    // In milliseconds.
    double Elapsed(bool restart = false)
    {
        const auto now = Clock::now();
        const std::chrono::duration<double, std::milli> elapsed = now - start;
        if (restart)
            start = now;
        return elapsed.count();
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start = Clock::now();
};
