#include "core/AxisParameters.h"

#include <algorithm>
#include <vector>

namespace {

using P = TAxisParameters;
using Flag = AxisParameter::Flag;

constexpr Range kBit{0, 1};
constexpr Range kSpeed{1, 8000};
constexpr Range kWord{1, 65535};
constexpr Range kOffset{0, kPositionRange.highest};

// clang-format off
constexpr AxisParameter kOperationMode[] = {
    // row  name in files      field; the last number is the register's bit            X     Y    range
    {1,  "LimitStopMode",       Flag{&P::OperationMode, P::LimitStopMode, 0},       {1000, 1001}, kBit},
    {2,  "LimitActiveLevel",    Flag{&P::OperationMode, P::LimitActiveLevel, 1},    {1000, 1001}, kBit},
    {3,  "SCurve",              Flag{&P::OperationMode, P::SCurve, 2},              {1000, 1001}, kBit},
    {4,  "EndPulse",            Flag{&P::OperationMode, P::EndPulse, 3},            {1000, 1001}, kBit},
    {5,  "DecelerationValue",   Flag{&P::OperationMode, P::DecelerationValue, 4},   {1000, 1001}, kBit},
    {6,  "SoftwareLimit",       Flag{&P::OperationMode, P::SoftwareLimit, 5},       {1000, 1001}, kBit},
    {7,  "PowerOnHomeSearch",   Flag{&P::OperationMode, P::PowerOnHomeSearch, 6},   {1000, 1001}, kBit},
    {8,  "PowerOnProgramStart", Flag{&P::OperationMode, P::PowerOnProgramStart, 7}, {1000, 1001}, kBit},
    {9,  "Input0Level",         Flag{&P::InputLevels, P::Input0Level, 8},           {1000, 1001}, kBit},
    {10, "Input1Level",         Flag{&P::InputLevels, P::Input1Level, 9},           {1000, 1001}, kBit},
};

constexpr AxisParameter kParameter[] = {
    {12, "SpeedMultiplier",       &P::SpeedMultiplier,       {1102, 1120}, {1, 500}},
    {13, "JerkSpeed",             &P::JerkSpeed,             {1138, 1139}, kWord},
    {14, "AccelerationRate",      &P::AccelerationRate,      {1103, 1121}, kSpeed},
    {15, "DecelerationRate",      &P::DecelerationRate,      {1104, 1122}, kSpeed},
    {16, "StartSpeed",            &P::StartSpeed,            {1105, 1123}, kSpeed},
    {17, "DriveSpeed1",           &P::DriveSpeed1,           {1106, 1124}, kSpeed},
    {18, "DriveSpeed2",           &P::DriveSpeed2,           {1107, 1125}, kSpeed},
    {19, "DriveSpeed3",           &P::DriveSpeed3,           {1108, 1126}, kSpeed},
    {20, "DriveSpeed4",           &P::DriveSpeed4,           {1109, 1127}, kSpeed},
    {21, "PostTimer1",            &P::PostTimer1,            {1110, 1128}, kWord},
    {22, "PostTimer2",            &P::PostTimer2,            {1111, 1129}, kWord},
    {23, "PostTimer3",            &P::PostTimer3,            {1112, 1130}, kWord},
    {24, "SoftwareLimitPlus",     &P::SoftwareLimitPlus,     {1113, 1131}, kPositionRange},
    {25, "SoftwareLimitMinus",    &P::SoftwareLimitMinus,    {1115, 1133}, kPositionRange},
    {26, "EndPulseWidth",         &P::EndPulseWidth,         {1117, 1135}, kWord},
    {27, "PulseScaleNumerator",   &P::PulseScaleNumerator,   {1118, 1136}, kWord},
    {28, "PulseScaleDenominator", &P::PulseScaleDenominator, {1119, 1137}, kWord},
};

constexpr AxisParameter kHomeSearchMode[] = {
    {30, "Step1Enable",         Flag{&P::HomeSteps, P::Step1Enable, 0},        {1052, 1057}, kBit},
    {31, "Step1Direction",      Flag{&P::HomeSteps, P::Step1Direction, 1},     {1052, 1057}, kBit},
    {32, "Step2Enable",         Flag{&P::HomeSteps, P::Step2Enable, 2},        {1052, 1057}, kBit},
    {33, "Step2Direction",      Flag{&P::HomeSteps, P::Step2Direction, 3},     {1052, 1057}, kBit},
    {34, "Step3Enable",         Flag{&P::HomeSteps, P::Step3Enable, 4},        {1052, 1057}, kBit},
    {35, "Step3Direction",      Flag{&P::HomeSteps, P::Step3Direction, 5},     {1052, 1057}, kBit},
    {36, "Step4Enable",         Flag{&P::HomeSteps, P::Step4Enable, 6},        {1052, 1057}, kBit},
    {37, "Step4Direction",      Flag{&P::HomeSteps, P::Step4Direction, 7},     {1052, 1057}, kBit},
    {38, "PositionCliear",      Flag{&P::HomeSignals, P::PositionCliear, 8},   {1052, 1057}, kBit},
    {39, "NearHomeSignal",      Flag{&P::HomeSignals, P::NearHomeSignal, 10},  {1052, 1057}, kBit},
    {40, "HomeSignalLevel",     Flag{&P::HomeSignals, P::HomeSignalLevel, 11}, {1052, 1057}, kBit},
    {41, "ZSignalLevel",        Flag{&P::HomeSignals, P::ZSignalLevel, 12},    {1052, 1057}, kBit},
    {42, "HomeSearchLowSpeed",  &P::HomeSearchLowSpeed,                        {1053, 1058}, kSpeed},
    {43, "HomeSearchHighSpeed", &P::HomeSearchHighSpeed,                       {1054, 1059}, kSpeed},
    // With Step2Direction set, the offset may be one pulse more.
    {44, "HomeSearchOffset",    &P::HomeSearchOffset,                          {1055, 1060}, kOffset},
};
// clang-format on

constexpr ParameterGroup kGroups[] = {
    {0, "OperationMode", kOperationMode},
    {11, "Parameter", kParameter},
    {29, "HomeSearchMode", kHomeSearchMode},
};

// Calls the function with each parameter of the axis that lies wholly in the run, and its registers.
template <typename Register, typename Function>
void ForEachParameterIn(std::span<Register> run, char axis, int firstAddress, Function function)
{
    for (const ParameterGroup& group : kGroups) {
        for (const AxisParameter& parameter : group.parameters) {
            const int offset = parameter.address[AxisIndex(axis)] - firstAddress;
            const int count = std::holds_alternative<AxisParameter::Position>(parameter.field) ? 2 : 1;
            if (offset >= 0 && offset + count <= std::ssize(run))
                function(parameter, run.subspan(offset, count));
        }
    }
}

} // namespace

Int24RegisterPair ToRegisterPair(int value)
{
    return {static_cast<std::uint16_t>(value >> 16 & 0xFF), static_cast<std::uint16_t>(value)};
}

int FromRegisterPair(Int24RegisterPair pair)
{
    const int low24 = (pair[0] & 0xFF) << 16 | pair[1];
    return pair[0] > 0x7F ? low24 - 0x1000000 : low24;
}

int AxisParameter::Get(const TAxisParameters& settings) const
{
    if (const auto* flag = std::get_if<Flag>(&field))
        return (settings.*flag->flags & flag->mask) != 0;
    if (const auto* number = std::get_if<Number>(&field))
        return settings.*(*number);
    return settings.*std::get<Position>(field);
}

void AxisParameter::Set(TAxisParameters& settings, int value) const
{
    if (const auto* flag = std::get_if<Flag>(&field))
        settings.*flag->flags = (settings.*flag->flags & ~flag->mask) | (value ? flag->mask : 0);
    else if (const auto* number = std::get_if<Number>(&field))
        settings.*(*number) = static_cast<std::uint16_t>(value);
    else
        settings.*std::get<Position>(field) = value;
}

std::span<const ParameterGroup> ParameterGroups()
{
    return kGroups;
}

void ReadSettings(TAxisParameters& settings, char axis, int firstAddress,
                  std::span<const std::uint16_t> registers)
{
    ForEachParameterIn(registers, axis, firstAddress, [&](const AxisParameter& parameter, auto own) {
        if (const auto* flag = std::get_if<Flag>(&parameter.field))
            parameter.Set(settings, own[0] >> flag->registerBit & 1);
        else
            parameter.Set(settings, own.size() == 1 ? own[0] : FromRegisterPair({own[0], own[1]}));
    });
}

void WriteSettings(const TAxisParameters& settings, char axis, int firstAddress,
                   std::span<std::uint16_t> registers)
{
    ForEachParameterIn(registers, axis, firstAddress, [&](const AxisParameter& parameter, auto own) {
        const int value = parameter.Get(settings);
        if (const auto* flag = std::get_if<Flag>(&parameter.field))
            own[0] |= value << flag->registerBit;
        else if (own.size() == 1)
            own[0] = static_cast<std::uint16_t>(value);
        else
            std::ranges::copy(ToRegisterPair(value), own.begin());
    });
}

void CopySettings(TAxisParameters& settings, const TAxisParameters& source, char axis, int firstAddress,
                  int registerCount)
{
    const std::vector<std::uint16_t> run(registerCount);
    ForEachParameterIn(std::span(run), axis, firstAddress, [&](const AxisParameter& parameter, auto) {
        parameter.Set(settings, parameter.Get(source));
    });
}
