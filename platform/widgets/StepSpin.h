#pragma once

#include <QSpinBox>

#include <cstdlib>
#include <functional>

// A spin edit whose owner decides where its arrows, their keys and the wheel lead.
class StepSpin : public QSpinBox {
public:
    // Returns the value after one step; the edit keeps it within its range.
    std::function<int(int value, bool up)> OnStep;

    using QSpinBox::QSpinBox;

    void stepBy(int steps) override
    {
        int next = value();
        for (int step = 0; step < std::abs(steps); ++step)
            next = OnStep(next, steps > 0);
        setValue(next);
    }

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};
