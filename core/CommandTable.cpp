#include "core/CommandTable.h"

#include <utility>

namespace {

using enum TPrgmCommand;
using enum Operand::Kind;
using O = TOperands;

constexpr Range kRadiusRange{0, kPositionRange.highest};
constexpr Range kStepRange{0, kProgramSteps - 1};

// clang-format off
//                              field           text  caption            kind      range        initial  bits
constexpr Operand kPosition   {&O::Position,    "P",  "Position",        Position, kPositionRange, 1000, 24};
constexpr Operand kRadius     {&O::Radius,      "R",  "Radius",          Position, kRadiusRange,   1000, 24};
constexpr Operand kCenterX    {&O::CenterX,     "CX", "Center Position", Position, kPositionRange, 1000, 24};
constexpr Operand kCenterY    {&O::CenterY,     "CY", "Center Position", Position, kPositionRange, 1000, 24};
constexpr Operand kEndX       {&O::EndX,        "EX", "End Position",    Position, kPositionRange, 1000, 24};
constexpr Operand kEndY       {&O::EndY,        "EY", "End Position",    Position, kPositionRange, 1000, 24};
constexpr Operand kOnTime     {&O::OnTime,      "T",  "On Time",         Number,   {0, 65535},     100,  16};
constexpr Operand kTargetStep {&O::TargetStep,  "R",  "Step No.",        Number,   kStepRange,     0,    8};
constexpr Operand kRepeatCount{&O::RepeatCount, "C",  "Repeat Count",    Number,   {1, 255},       10,   8};
constexpr Operand kSpeed      {&O::Speed,       "S",  "Speed",           Choice,   {1, 4},         1,    2, 1};
constexpr Operand kTimer      {&O::Timer,       "T",  "Timer",           Choice,   {0, 3},         0,    2};
constexpr Operand kEndPulse   {&O::EP,          "E",  "E.P",             Choice,   {0, 1},         0,    1};
constexpr Operand kBoth       {&O::Both,        "B",  "Both",            Choice,   {0, 1},         0,    1};
constexpr Operand kLineSpeed  {&O::FLS,         "F",  "F.L.S",           Choice,   {0, 1},         0,    1};
constexpr Operand kInput      {&O::InputNo,     "P",  "I.P No.",         Choice,   {0, 14},        0,    8, 0, 6};
constexpr Operand kOutput     {&O::OutputNo,    "P",  "O.P No.",         Choice,   {0, 3},         0,    2};
constexpr Operand kOnOff      {&O::OnOff,       "C",  "On/Off",          Choice,   {0, 1},         0,    1};
constexpr Operand kNextStep   {&O::NextStep,    "C",  "Next Step",       Choice,   {0, 1},         0,    1};

// {operand, editor field, shift[, column[, row]]}
constexpr OperandUse kMove[] =
    {{kPosition, 1, 0}, {kSpeed, 3, 25}, {kTimer, 4, 27}, {kEndPulse, 5, 29}, {kBoth, 6, 30}};
constexpr OperandUse kHome[] = {{kEndPulse, 3, 29}, {kBoth, 4, 28}};
constexpr OperandUse kLine[] =
    {{kEndX, 1, 0}, {kEndY, 1, 0, 'Y'},
     {kLineSpeed, 3, 28}, {kSpeed, 4, 24}, {kTimer, 5, 26}, {kEndPulse, 6, 29}};
constexpr OperandUse kCircle[] =
    {{kRadius, 1, 0},
     {kLineSpeed, 3, 28}, {kSpeed, 4, 24}, {kTimer, 5, 26}, {kEndPulse, 6, 29}};
constexpr OperandUse kArc[] =
    {{kCenterX, 1, 0}, {kCenterY, 1, 0, 'Y'}, {kEndX, 2, 0, 'X', 1}, {kEndY, 2, 0, 'Y', 1},
     {kLineSpeed, 3, 28}, {kSpeed, 4, 24}, {kTimer, 5, 26}, {kEndPulse, 6, 29}};
constexpr OperandUse kWait[] = {{kOnTime, 1, 0}};
constexpr OperandUse kJump[] = {{kTargetStep, 1, 0}};
constexpr OperandUse kRepeat[] = {{kRepeatCount, 1, 16}};
constexpr OperandUse kJumpOnInput[] = {{kInput, 3, 16}, {kTargetStep, 1, 0}};
constexpr OperandUse kWaitForInput[] = {{kInput, 3, 16}};
constexpr OperandUse kSetOutput[] = {{kOutput, 3, 16}, {kOnOff, 4, 23}};
constexpr OperandUse kPulseOutput[] = {{kOutput, 3, 16}, {kOnTime, 1, 0}, {kNextStep, 4, 23}};
// clang-format on

constexpr CommandInfo OneAxis(TPrgmCommand code, const char* mnemonic, ProgramWord word,
                              std::span<const OperandUse> operands = {}, ProgramWord keyBits = 0xFF000000)
{
    return {mnemonic, {{{code, word, word}}}, 1, false, keyBits, operands};
}

// X only marks such a row; its kind is the top byte of Y.
constexpr CommandInfo TwoAxes(const char* mnemonic, std::span<const OperandUse> operands,
                              std::initializer_list<std::pair<TPrgmCommand, ProgramWord>> wordsY)
{
    CommandInfo command{mnemonic, {}, 0, true, 0xFF000000, operands};
    for (const auto& [code, wordY] : wordsY)
        command.rowStore[command.rowCount++] = {code, kTwoAxisMark, wordY};
    return command;
}

constexpr CommandInfo kCommands[] = {
    OneAxis(ABS, "ABS", 0x81000000, kMove, 0x81000000),
    OneAxis(INC, "INC", 0x80000000, kMove, 0x81000000),
    OneAxis(HOM, "HOM", 0x01000000, kHome, 0xCF000000),
    TwoAxes("LID", kLine, {{LID, 0x10000000}}),
    TwoAxes("CID", kCircle, {{CID, 0x20FFFFFF}, {CID2, 0x70000000}}),
    TwoAxes("FID", kArc, {{FID, 0x30000000}, {FID2, 0x40000000}, {FID3, 0x80000000}}),
    TwoAxes("RID", kArc, {{RID, 0x50000000}, {RID2, 0x60000000}, {RID3, 0x90000000}}),
    OneAxis(TIM, "TIM", 0x09000000, kWait),
    OneAxis(JMP, "JMP", 0x05000000, kJump),
    OneAxis(REP, "REP", 0x06000000, kRepeat),
    OneAxis(RPE, "RPE", 0x07000000),
    OneAxis(ICJ, "ICJ", 0x02000000, kJumpOnInput),
    OneAxis(IRD, "IRD", 0x0A000000, kWaitForInput),
    OneAxis(OPC, "OPC", 0x03000000, kSetOutput),
    OneAxis(OPT, "OPT", 0x04000000, kPulseOutput),
    OneAxis(NOP, "NOP", 0x0B000000),
    OneAxis(END, "END", 0x08000000),
};

} // namespace

std::span<const CommandInfo> Commands()
{
    return kCommands;
}

RowOfCommand FindCommand(TPrgmCommand code)
{
    for (const CommandInfo& command : kCommands) {
        for (int row = 0; row < command.rowCount; ++row) {
            if (command.Rows()[row].code == code)
                return {&command, row};
        }
    }
    return {};
}

bool StartsCircularStep(const TNodePrgmData& step)
{
    const auto [command, row] = FindCommand(step.CmdX);
    return command && command->IsCircular() && row == 0;
}
