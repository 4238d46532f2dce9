// The commands to one node and to all. The same words serve both; only the frame around them differs.

#include "core/ClsMotionCore.h"

#include <algorithm>

namespace {

// The high byte of a command word.
enum class Op : std::uint8_t {
    Drive = 0x01,
    ClearPosition = 0x02,
    SelectSpeed = 0x04,
    StopAxis = 0x05,
    StartHomeSearch = 0x06,
    StopHomeSearch = 0x07,
    PauseProgram = 0x08,
    StopProgram = 0x09,
    ResumeProgram = 0x0A,
    BaudRate = 0x0B,
    Reset = 0x0C,
    ApplySettings = 0x0D,
    RunFromStep = 0x51,
    SingleStep = 0x52,
    FreeSpeed = 0x61,
    PresetMove = 0x72,
};

constexpr std::uint16_t kCommandRegister = 0;             // RUN0
constexpr std::uint16_t kCommandWithOperandsRegister = 1; // RUN1
constexpr std::uint16_t kResetCoil = 10;
constexpr std::uint16_t kEmergencyStopCoil = 11;
constexpr int kAxisNotStarted = 0xFF;

// The low byte is 0 in no command, so 0 stands for a refused argument.
CommandWords Make(Op op, int argument, const CommandWords& operands = {})
{
    if (argument == 0)
        return {};
    CommandWords command{static_cast<std::uint16_t>(static_cast<int>(op) << 8 | argument)};
    std::copy(operands.begin(), operands.end(), std::back_inserter(command));
    return command;
}

int Mask(bool x, bool y)
{
    return (x ? 1 : 0) | (y ? 2 : 0);
}

int Mask(char axis)
{
    return Mask(axis == 'X', axis == 'Y');
}

// Some commands give each axis half of the low byte, X the upper.
int Nibble(char axis, int value)
{
    return !IsAxis(axis) ? 0 : axis == 'X' ? value << 4 : value;
}

CommandWords Drive(char axis, bool cw)
{
    return Make(Op::Drive, Nibble(axis, cw ? 2 : 1));
}

CommandWords Jog(char axis, bool cw, int mode, int pulses)
{
    if (mode == TClsMCore::jmJog || mode == TClsMCore::jmContinuous)
        return Drive(axis, cw);
    if (mode != TClsMCore::jmPreset)
        return {};
    // Three registers hold the 24 bits of X and then those of Y.
    const std::int64_t count = (cw ? pulses : -std::int64_t{pulses}) & 0xFFFFFF;
    const std::int64_t counts = axis == 'X' ? count << 24 : count;
    const auto word = [&](int shift) { return static_cast<std::uint16_t>(counts >> shift); };
    return Make(Op::PresetMove, Mask(axis), {word(32), word(16), word(0)});
}

CommandWords AtStep(Op op, bool x, bool y, int step, bool broadcast)
{
    if (step < 0 || step >= kProgramSteps)
        return {};
    const auto stepOf = [&](bool started) { return broadcast && !started ? kAxisNotStarted : step; };
    return Make(op, Mask(x, y), {static_cast<std::uint16_t>(stepOf(x) << 8 | stepOf(y))});
}

} // namespace

TModbusResult TClsMCore::Send(std::uint8_t slave, const CommandWords& command)
{
    const bool toAll = slave == kBroadcastSlave;
    if (command.empty())
        return mrPortClosed;
    if (command.size() == 1)
        return WriteData(slave, toAll ? fnBroadcastRegister : fnWriteRegister, kCommandRegister, command[0]);
    const auto count = static_cast<std::uint8_t>(command.size());
    return WriteData(slave, toAll ? fnBroadcastRegisters : fnWriteRegisters, kCommandWithOperandsRegister, 0,
                     count, 2 * count, command.data());
}

TModbusResult TClsMCore::SendToSelectedNode(const CommandWords& command)
{
    const TNodeData* node = FindSelectedNode();
    return node ? Send(node->NodeId, command) : mrPortClosed;
}

void TClsMCore::ApplySettings(std::uint8_t nodeId)
{
    Send(nodeId, Make(Op::ApplySettings, 1));
}

bool TClsMCore::StartHomeSearch(bool x, bool y)
{
    const TNodeData* node = FindSelectedNode();
    if (!node)
        return false;
    const int axes = Mask(x && node->AxisX.HasHomeSearch(), y && node->AxisY.HasHomeSearch());
    return Send(node->NodeId, Make(Op::StartHomeSearch, axes)) == mrOk;
}

bool TClsMCore::StopHomeSearch(bool x, bool y)
{
    return SendToSelectedNode(Make(Op::StopHomeSearch, Mask(x, y))) == mrOk;
}

bool TClsMCore::Reset()
{
    return SendToSelectedNode(Make(Op::Reset, 1)) == mrOk;
}

bool TClsMCore::ClearPosition(char axis)
{
    return SendToSelectedNode(Make(Op::ClearPosition, Mask(axis))) == mrOk;
}

bool TClsMCore::SelectJogSpeed(char axis, int speedIndex, std::uint16_t speedX, std::uint16_t speedY)
{
    if (speedIndex < 0 || speedIndex > kFreeSpeed)
        return false;
    return SendToSelectedNode(speedIndex == kFreeSpeed
                                  ? Make(Op::FreeSpeed, Mask(axis), {speedX, speedY})
                                  : Make(Op::SelectSpeed, Nibble(axis, speedIndex + 1))) == mrOk;
}

bool TClsMCore::JogCw(char axis, int mode, int pulses)
{
    return SendToSelectedNode(Jog(axis, true, mode, pulses)) == mrOk;
}

bool TClsMCore::JogCcw(char axis, int mode, int pulses)
{
    return SendToSelectedNode(Jog(axis, false, mode, pulses)) == mrOk;
}

bool TClsMCore::StopAxis(char axis)
{
    return SendToSelectedNode(Make(Op::StopAxis, Mask(axis))) == mrOk;
}

bool TClsMCore::RunProgram(bool x, bool y)
{
    return SendToSelectedNode(Make(Op::ResumeProgram, Mask(x, y))) == mrOk;
}

bool TClsMCore::RunProgramFromStep(bool x, bool y, int step)
{
    return SendToSelectedNode(AtStep(Op::RunFromStep, x, y, step, false)) == mrOk;
}

bool TClsMCore::StepProgram(bool x, bool y, int step)
{
    return SendToSelectedNode(AtStep(Op::SingleStep, x, y, step, false)) == mrOk;
}

TModbusResult TClsMCore::PauseProgram(bool x, bool y)
{
    return SendToSelectedNode(Make(Op::PauseProgram, Mask(x, y)));
}

TModbusResult TClsMCore::StopProgram(bool x, bool y)
{
    return SendToSelectedNode(Make(Op::StopProgram, Mask(x, y)));
}

bool TClsMCore::WritePulseType(int pulseType)
{
    const TNodeData* node = FindSelectedNode();
    if (!node || (pulseType != 1 && pulseType != 2))
        return false;
    const std::uint8_t nodeId = node->NodeId;
    if (WriteData(nodeId, fnWriteRegister, kPulseTypeRegister, pulseType) != mrOk)
        return false;
    ApplySettings(nodeId);
    return true;
}

void TClsMCore::BroadcastJog(char axis, bool cw)
{
    Send(kBroadcastSlave, Drive(axis, cw));
}

void TClsMCore::BroadcastStopAxis(char axis)
{
    Send(kBroadcastSlave, Make(Op::StopAxis, Mask(axis)));
}

void TClsMCore::BroadcastStartHomeSearch(bool x, bool y)
{
    Send(kBroadcastSlave, Make(Op::StartHomeSearch, Mask(x, y)));
}

void TClsMCore::BroadcastStopHomeSearch(bool x, bool y)
{
    Send(kBroadcastSlave, Make(Op::StopHomeSearch, Mask(x, y)));
}

void TClsMCore::BroadcastRunProgram(bool x, bool y)
{
    Send(kBroadcastSlave, Make(Op::ResumeProgram, Mask(x, y)));
}

void TClsMCore::BroadcastRunProgramFromStep(bool x, bool y, int step)
{
    Send(kBroadcastSlave, AtStep(Op::RunFromStep, x, y, step, true));
}

void TClsMCore::BroadcastStepProgram(bool x, bool y, int step)
{
    Send(kBroadcastSlave, AtStep(Op::SingleStep, x, y, step, true));
}

void TClsMCore::BroadcastPauseProgram(bool x, bool y)
{
    Send(kBroadcastSlave, Make(Op::PauseProgram, Mask(x, y)));
}

void TClsMCore::BroadcastStopProgram(bool x, bool y)
{
    Send(kBroadcastSlave, Make(Op::StopProgram, Mask(x, y)));
}

void TClsMCore::BroadcastStopAll()
{
    WriteData(kBroadcastSlave, fnBroadcastCoil, kEmergencyStopCoil, kCoilOn);
}

void TClsMCore::BroadcastResetAll()
{
    WriteData(kBroadcastSlave, fnBroadcastCoil, kResetCoil, kCoilOn);
}

void TClsMCore::BroadcastBaudRate(int baudRate)
{
    const auto rate = std::ranges::find(kBaudRates, baudRate);
    if (rate != kBaudRates.end())
        Send(kBroadcastSlave, Make(Op::BaudRate, static_cast<int>(rate - kBaudRates.begin()) + 1));
}
