#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

using HoldingRegisters = std::array<std::uint16_t, 1142>;

// Where one axis keeps its settings and its program.
struct AxisLayout {
    int mode;
    int home;
    int speeds;
    int program;
};

// The bits of an axis's byte in the error register.
enum AxisError : std::uint8_t {
    SoftwareLimitPlus = 0x01,
    SoftwareLimitMinus = 0x02,
    HardwareLimitPlus = 0x04,
    HardwareLimitMinus = 0x08,
    Emergency = 0x10,
    ProgramStep = 0x80,
};

// One axis. It moves at constant speed, without ramps, and ignores motion commands until an error is reset.
class Axis {
public:
    double position = 0; // pulses
    int step = 0;
    std::uint8_t errors = 0;
    std::array<bool, 2> outputs{};

    Axis(const HoldingRegisters& nodeRegisters, AxisLayout axisLayout);

    // Pulses per second; 0 at rest.
    int Speed() const;
    // Bit 0 home search, bit 1 manual move, bit 2 program.
    int RunBits() const;

    void SelectDriveSpeed(int number);
    void SelectFreeSpeed(int value);
    void Drive(int direction);
    void MoveBy(int pulses);
    void Home();
    void StopHoming();
    void RunFrom(int firstStep, bool oneStepOnly);
    void PauseProgram();
    void ResumeProgram();
    void StopProgram();
    void Stop();
    void Fail(AxisError error);
    void Reset();

    // inputs: the axis's eight discrete inputs.
    void Advance(double seconds, std::uint8_t inputs);

private:
    enum class Activity { Idle, Homing, Moving, Program, Paused };

    struct Loop {
        int firstStep;
        int roundsLeft;
    };

    bool Start(Activity next);
    int Scaled(int speedValue) const;
    int DriveSpeed(int number) const;
    int Setting24(int address) const;
    double Spend(double seconds);
    void CheckLimits(double from, std::uint8_t inputs);
    void FinishMove();
    void BeginStep();
    void BeginFlowStep(std::uint32_t word);

    const HoldingRegisters& registers;
    AxisLayout layout;

    Activity activity = Activity::Idle;
    double target = 0;
    int speed = 0;
    double dwell = 0; // seconds
    int selectedSpeed = 1;
    int freeSpeed = 0; // in force while selectedSpeed is 0
    int nextStep = 0;
    bool singleStep = false;
    std::vector<Loop> loops;
};

// The low 24 bits as a signed number.
inline int Signed24(std::uint32_t bits)
{
    return static_cast<std::int32_t>(bits << 8) >> 8;
}

} // namespace sim
