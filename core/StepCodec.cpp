#include "core/StepCodec.h"

#include "core/AxisParameters.h"
#include "platform/Error.h"

namespace {

constexpr ProgramWord LowBits(int width)
{
    return (ProgramWord{1} << width) - 1;
}

bool IsInWord(const OperandUse& use, RowOfCommand at, char axis)
{
    return !at.command->interpolates || (use.row == at.row && AxisIndex(use.column) == AxisIndex(axis));
}

bool HoldsDecelPoint(RowOfCommand at)
{
    return at.command->IsCircular() && at.row == at.command->rowCount - 1;
}

ProgramWord Pack(const OperandUse& use, int value)
{
    const Operand& operand = use.operand;
    const ProgramWord bits = static_cast<ProgramWord>(value) - operand.bias;
    if (operand.kind == Operand::Kind::Choice && bits > LowBits(operand.width))
        throw Error(QString("A step cannot hold %1 as its %2.").arg(value).arg(operand.caption));
    return (bits & LowBits(operand.width)) << use.shift;
}

int Unpack(const OperandUse& use, ProgramWord word)
{
    const Operand& operand = use.operand;
    const auto value = static_cast<int>(word >> use.shift & LowBits(operand.readWidth));
    const bool negative = operand.kind == Operand::Kind::Position && value > kPositionRange.highest;
    return negative ? value - (1 << operand.width) : value + operand.bias;
}

void DecodeColumn(TNodePrgmData& step, char axis, RowOfCommand at, ProgramWord word)
{
    if (!at.command)
        return;
    step.Command(axis) = at.command->Rows()[at.row].code;
    for (const OperandUse& use : at.command->operands) {
        if (IsInWord(use, at, axis))
            step.Operands(axis).*use.operand.field = Unpack(use, word);
    }
}

// A single-axis command has the same word in either column, so the Y word serves for both kinds.
RowOfCommand Recognise(ProgramWord word, bool interpolates)
{
    if (word == kEmptyWord)
        return {};
    for (const CommandInfo& command : Commands()) {
        for (int row = 0; row < command.rowCount; ++row) {
            const bool matches = ((word ^ command.Rows()[row].wordY) & command.keyBits) == 0;
            if (matches && command.interpolates == interpolates)
                return {&command, row};
        }
    }
    return {};
}

} // namespace

ProgramWord EncodeWord(const TNodePrgmData& step, char axis)
{
    const RowOfCommand at = FindCommand(step.Command(axis));
    if (!at.command)
        return kEmptyWord;

    const bool isX = axis == 'X';
    const CommandRow& row = at.command->Rows()[at.row];
    ProgramWord word = isX ? row.wordX : row.wordY;
    for (const OperandUse& use : at.command->operands) {
        const bool nothingToFollow = !isX && use.FollowsX() && step.CmdX != step.CmdY;
        if (IsInWord(use, at, axis) && !nothingToFollow)
            word |= Pack(use, step.Operands(axis).*use.operand.field);
    }
    if (HoldsDecelPoint(at)) {
        // 32 bits do not fit in one word: Y carries the top byte.
        const auto point = static_cast<ProgramWord>(step.OperandsX.DecelPoint);
        word |= isX ? point & LowBits(24) : point >> 24 << 16;
    }
    return word;
}

TNodePrgmData DecodeWords(ProgramWord wordX, ProgramWord wordY)
{
    const bool twoAxes = (wordX & kTwoAxisMarkBits) == kTwoAxisMark;
    const RowOfCommand atY = Recognise(wordY, twoAxes);
    const RowOfCommand atX = twoAxes ? atY : Recognise(wordX, false);

    TNodePrgmData step;
    DecodeColumn(step, 'X', atX, wordX);
    DecodeColumn(step, 'Y', atY, wordY);
    if (atX.command && HoldsDecelPoint(atX))
        step.OperandsX.DecelPoint = static_cast<int>(wordY >> 16 << 24 | (wordX & LowBits(24)));
    return step;
}
