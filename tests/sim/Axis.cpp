#include "tests/sim/Axis.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sim {
namespace {

constexpr int kSteps = 200;
constexpr double kStepSeconds = 0.01; // the least that a program step takes
constexpr std::size_t kDeepestLoop = 3;

// Counted from the first of an axis's speed registers.
constexpr int kStartSpeed = 3;
constexpr int kLimitPlus = 11;
constexpr int kLimitMinus = 13;
// Counted from its home word.
constexpr int kHomeHighSpeed = 2;

constexpr int kSoftwareLimitOn = 0x20;
constexpr int kInputLimitPlus = 0x08;
constexpr int kInputLimitMinus = 0x10;
constexpr int kInputEmergency = 0x20;

} // namespace

Axis::Axis(const HoldingRegisters& nodeRegisters, AxisLayout axisLayout)
    : registers(nodeRegisters), layout(axisLayout)
{
}

int Axis::Speed() const
{
    return RunBits() != 0 && position != target ? speed : 0;
}

int Axis::RunBits() const
{
    return (activity == Activity::Homing) | (activity == Activity::Moving) << 1 |
           (activity == Activity::Program) << 2;
}

void Axis::SelectDriveSpeed(int number)
{
    selectedSpeed = number;
    if (activity == Activity::Moving)
        speed = number == 0 ? Scaled(freeSpeed) : DriveSpeed(number);
}

void Axis::SelectFreeSpeed(int value)
{
    freeSpeed = value;
    SelectDriveSpeed(0);
}

void Axis::Drive(int direction)
{
    if (Start(Activity::Moving)) {
        target = direction * std::numeric_limits<double>::infinity();
        SelectDriveSpeed(selectedSpeed);
    }
}

void Axis::MoveBy(int pulses)
{
    if (Start(Activity::Moving)) {
        target = position + pulses;
        SelectDriveSpeed(selectedSpeed);
    }
}

void Axis::Home()
{
    if (Start(Activity::Homing)) {
        target = 0;
        speed = Scaled(registers[layout.home + kHomeHighSpeed]);
    }
}

void Axis::StopHoming()
{
    if (activity == Activity::Homing)
        Stop();
}

void Axis::RunFrom(int firstStep, bool oneStepOnly)
{
    if (Start(Activity::Program)) {
        nextStep = firstStep;
        singleStep = oneStepOnly;
        loops.clear();
        BeginStep();
    }
}

void Axis::PauseProgram()
{
    if (activity == Activity::Program)
        activity = Activity::Paused;
}

void Axis::ResumeProgram()
{
    if (activity == Activity::Paused)
        activity = Activity::Program;
}

void Axis::StopProgram()
{
    if (activity == Activity::Program || activity == Activity::Paused)
        Stop();
}

void Axis::Stop()
{
    activity = Activity::Idle;
    position = std::round(position);
}

void Axis::Fail(AxisError error)
{
    errors |= error;
    Stop();
}

void Axis::Reset()
{
    Stop();
    position = 0;
    step = 0;
    errors = 0;
    outputs = {};
    selectedSpeed = 1;
}

void Axis::Advance(double seconds, std::uint8_t inputs)
{
    if (inputs & kInputEmergency)
        Fail(Emergency);
    while (seconds > 0 && RunBits() != 0) {
        const double from = position;
        seconds -= Spend(seconds);
        CheckLimits(from, inputs);
        if (RunBits() != 0 && position == target && dwell == 0)
            FinishMove();
    }
}

bool Axis::Start(Activity next)
{
    if (errors != 0 || RunBits() != 0)
        return false;
    activity = next;
    dwell = 0;
    return true;
}

int Axis::Scaled(int speedValue) const
{
    return static_cast<int>(std::clamp<long long>(1LL * speedValue * registers[layout.speeds], 1, 4'000'000));
}

int Axis::DriveSpeed(int number) const
{
    return Scaled(registers[layout.speeds + kStartSpeed + number]);
}

int Axis::Setting24(int address) const
{
    return Signed24(static_cast<std::uint32_t>(registers[address]) << 16 | registers[address + 1]);
}

// Travels towards the target, or dwells there; returns the time used.
double Axis::Spend(double seconds)
{
    if (position == target) {
        const double waited = std::min(dwell, seconds);
        dwell -= waited;
        return waited;
    }
    const double needed = std::abs(target - position) / speed;
    position = needed <= seconds ? target : position + std::copysign(speed * seconds, target - position);
    return std::min(needed, seconds);
}

void Axis::CheckLimits(double from, std::uint8_t inputs)
{
    if (position == from)
        return;
    const bool forward = position > from;
    const double limit = Setting24(layout.speeds + (forward ? kLimitPlus : kLimitMinus));
    if (inputs & (forward ? kInputLimitPlus : kInputLimitMinus)) {
        position = from;
        Fail(forward ? HardwareLimitPlus : HardwareLimitMinus);
    } else if (registers[layout.mode] & kSoftwareLimitOn && (forward ? position > limit : position < limit)) {
        position = forward ? std::max(from, limit) : std::min(from, limit);
        Fail(forward ? SoftwareLimitPlus : SoftwareLimitMinus);
    }
}

void Axis::FinishMove()
{
    if (activity == Activity::Program && !singleStep)
        BeginStep();
    else
        Stop();
}

void Axis::BeginStep()
{
    if (nextStep >= kSteps)
        return Fail(ProgramStep);
    step = nextStep++;
    target = position;
    dwell = kStepSeconds;

    const int address = layout.program + 2 * step;
    const std::uint32_t word = static_cast<std::uint32_t>(registers[address]) << 16 | registers[address + 1];
    const std::uint32_t code = word >> 24;
    // The words of an arc's last row on Y look like moves; only X tells that a row spans both axes.
    const bool twoAxisRow = registers[50 + 2 * step] >> 14 == 1;
    if (twoAxisRow)
        return;
    if (word == 0xFFFFFFFF) {
        Stop();
    } else if (code & 0x80) { // ABS, INC
        target = Signed24(word) + (code & 1 ? 0 : position);
        speed = DriveSpeed(static_cast<int>(code >> 1 & 3) + 1);
    } else if ((code & 0xCF) == 0x01) { // HOM
        target = 0;
        speed = Scaled(registers[layout.home + kHomeHighSpeed]);
    } else {
        BeginFlowStep(word);
    }
}

// Steps that are not named here pass without effect.
void Axis::BeginFlowStep(std::uint32_t word)
{
    switch (word >> 24) {
    case 0x03: // OPC
        outputs[word >> 16 & 1] = word >> 23 & 1;
        break;
    case 0x05: // JMP
        nextStep = static_cast<int>(word & 0xFF);
        break;
    case 0x06: // REP
        if (loops.size() == kDeepestLoop)
            return Fail(ProgramStep);
        loops.push_back({nextStep, static_cast<int>(word >> 16 & 0xFF)});
        break;
    case 0x07: // RPE
        if (loops.empty())
            return Fail(ProgramStep);
        if (--loops.back().roundsLeft > 0)
            nextStep = loops.back().firstStep;
        else
            loops.pop_back();
        break;
    case 0x08: // END
        Stop();
        break;
    case 0x09: // TIM
        dwell += (word & 0xFFFF) / 1000.0;
        break;
    default:
        break;
    }
}

} // namespace sim
