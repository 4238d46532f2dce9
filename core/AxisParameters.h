#pragma once

// The settings of an axis, and the one table that says where each of them lives: in the node's registers, in
// the property list and in a data file.

#include "core/PulseScale.h"
#include "core/Range.h"

#include <array>
#include <cstdint>
#include <span>
#include <variant>

// An axis is passed as one of these letters.
constexpr std::array<char, 2> kAxes = {'X', 'Y'};

constexpr bool IsAxis(char axis)
{
    return axis == 'X' || axis == 'Y';
}

constexpr int AxisIndex(char axis)
{
    return axis == 'X' ? 0 : 1;
}

// Positions are in pulses; everything else is as the registers hold it.
struct TAxisParameters {
    enum OperationModeBit : std::uint8_t {
        LimitStopMode = 0x01,
        LimitActiveLevel = 0x02,
        SCurve = 0x04,
        EndPulse = 0x08,
        DecelerationValue = 0x10, // decelerate at DecelerationRate rather than AccelerationRate
        SoftwareLimit = 0x20,
        PowerOnHomeSearch = 0x40,
        PowerOnProgramStart = 0x80,
    };
    enum InputLevelBit : std::uint8_t { Input0Level = 0x01, Input1Level = 0x02 };
    enum HomeStepBit : std::uint8_t {
        Step1Enable = 0x01,
        Step1Direction = 0x02,
        Step2Enable = 0x04,
        Step2Direction = 0x08,
        Step3Enable = 0x10,
        Step3Direction = 0x20,
        Step4Enable = 0x40,
        Step4Direction = 0x80,
    };
    enum HomeSignalBit : std::uint8_t {
        PositionCliear = 0x01, // spelled as in data files
        NearHomeSignal = 0x02,
        HomeSignalLevel = 0x04,
        ZSignalLevel = 0x08,
    };

    std::uint8_t OperationMode = 0;
    std::uint8_t InputLevels = 0;
    std::uint16_t SpeedMultiplier = 0;
    std::uint16_t JerkSpeed = 0;
    std::uint16_t AccelerationRate = 0;
    std::uint16_t DecelerationRate = 0;
    std::uint16_t StartSpeed = 0;
    std::uint16_t DriveSpeed1 = 0;
    std::uint16_t DriveSpeed2 = 0;
    std::uint16_t DriveSpeed3 = 0;
    std::uint16_t DriveSpeed4 = 0;
    std::uint16_t PostTimer1 = 0;
    std::uint16_t PostTimer2 = 0;
    std::uint16_t PostTimer3 = 0;
    std::int32_t SoftwareLimitPlus = 0;
    std::int32_t SoftwareLimitMinus = 0;
    std::uint16_t EndPulseWidth = 0;
    std::uint16_t PulseScaleNumerator = 0;
    std::uint16_t PulseScaleDenominator = 0;
    std::uint8_t HomeSteps = 0;
    std::uint8_t HomeSignals = 0;
    std::uint16_t HomeSearchLowSpeed = 0;
    std::uint16_t HomeSearchHighSpeed = 0;
    std::int32_t HomeSearchOffset = 0;

    PulseScale Scale() const { return {PulseScaleNumerator, PulseScaleDenominator}; }
    bool HasHomeSearch() const { return HomeSteps & (Step1Enable | Step2Enable | Step3Enable | Step4Enable); }
    int DecelerationInForce() const
    {
        return OperationMode & DecelerationValue ? DecelerationRate : AccelerationRate;
    }

    bool operator==(const TAxisParameters&) const = default;
};

// A signed 24-bit number in two registers: bits 23-16, then bits 15-0.
using Int24RegisterPair = std::array<std::uint16_t, 2>;
Int24RegisterPair ToRegisterPair(int value);
int FromRegisterPair(Int24RegisterPair pair);

struct AxisParameter {
    // One bit of a register that it shares with others.
    struct Flag {
        std::uint8_t TAxisParameters::*flags;
        std::uint8_t mask;
        int registerBit;
    };
    using Number = std::uint16_t TAxisParameters::*;  // one register
    using Position = std::int32_t TAxisParameters::*; // an Int24RegisterPair, shown in the user's unit

    int row;          // in the property list, for the X axis
    const char* name; // in data files
    std::variant<Flag, Number, Position> field;
    std::array<std::uint16_t, 2> address; // of its first register, for X and for Y
    Range range;                          // what the user may enter

    // A flag is 0 or 1.
    int Get(const TAxisParameters& settings) const;
    void Set(TAxisParameters& settings, int value) const;
};

// A header row of the property list, and an element of a data file.
struct ParameterGroup {
    int row;
    const char* name;
    std::span<const AxisParameter> parameters;
};

// The rows of the Y axis repeat those of X this many rows later.
constexpr int kRowsPerAxis = 45;

// In the order of the rows, which is also that of data files.
std::span<const ParameterGroup> ParameterGroups();

// Takes over the axis's settings that lie in a run of holding registers.
void ReadSettings(TAxisParameters& settings, char axis, int firstAddress,
                  std::span<const std::uint16_t> registers);

// The reverse: puts them into the run, which must start out as zeros.
void WriteSettings(const TAxisParameters& settings, char axis, int firstAddress,
                   std::span<std::uint16_t> registers);

// Takes over from the source those of the axis's settings that lie wholly in that run of registers.
void CopySettings(TAxisParameters& settings, const TAxisParameters& source, char axis, int firstAddress,
                  int registerCount);
