#include "download/StepTexts.h"

#include "core/StepRows.h"
#include "core/StepText.h"
#include "platform/NumberText.h"

#include <cmath>
#include <limits>

namespace {

using Kind = Operand::Kind;

QString StepName(int step, char axis)
{
    return QString("Step %1, %2: ").arg(step).arg(axis);
}

// The values of a text, by their place: each lies between the next "[" and the "]" after it.
class Values {
public:
    Values(QStringView stepText, QString where) : rest(stepText), place(std::move(where)) {}

    QStringView Next()
    {
        const qsizetype open = rest.indexOf(u'[');
        const qsizetype close = open < 0 ? -1 : rest.indexOf(u']', open);
        if (close < 0)
            throw FileRefused(place + "a value is missing.");
        // The next value is looked for from behind this "[", as a broken text would have it.
        const QStringView value = rest.sliced(open + 1, close - open - 1);
        rest = rest.sliced(open + 1);
        return value;
    }

    const QString& Place() const { return place; }

private:
    QStringView rest;
    QString place;
};

// Files from PCs with a decimal comma are read too.
double ToDecimal(QStringView text)
{
    return ToFloat(text.toString().replace(u',', u'.'));
}

int ReadValue(QStringView text, const Operand& operand, const PulseScale& scale, const QString& place)
{
    if (operand.kind == Kind::Position) {
        // Our own files write positions exactly, which may lie beyond an end's rounded text.
        const std::optional<int> pulses = scale.ToPulsesWithinExact(ToDecimal(text), kPositionRange);
        if (!pulses)
            throw FileRefused(place + QString("%1 is no position on the node.").arg(text));
        return *pulses;
    }
    // A node may hold values beyond the editor's ranges, but only those that its word gives back.
    const int value = ToInteger(text);
    const auto bits = static_cast<long long>(value) - operand.bias;
    if (bits < 0 || bits >= 1LL << operand.readWidth)
        throw FileRefused(place + QString("%1 does not fit its field %2.").arg(text, operand.letters));
    return value;
}

int ReadDecelPoint(QStringView text, const QString& place)
{
    const double point = std::trunc(ToDecimal(text));
    if (point < std::numeric_limits<int>::min() || point > std::numeric_limits<int>::max())
        throw FileRefused(place + QString("the deceleration point %1 does not fit.").arg(text));
    return static_cast<int>(point);
}

const CommandInfo* FindMnemonic(QStringView text, char axis)
{
    for (const CommandInfo& command : Commands()) {
        if (text.left(3) == QLatin1String(command.mnemonic))
            return CommandShownIn(command.Code(), axis);
    }
    return nullptr;
}

class ProgramReader {
public:
    ProgramReader(const QStringList& xTexts, const QStringList& yTexts, const TAxisParameters& axisX,
                  const TAxisParameters& axisY)
        : texts{&xTexts, &yTexts}, scales{axisX.Scale(), axisY.Scale()}
    {
        for (int step = 0; step < kProgramSteps; ++step)
            program[step].StepNo = static_cast<std::uint8_t>(step);
    }

    TProgram Read()
    {
        for (int step = 0; step < kProgramSteps; ++step) {
            if (interpolationRows[step])
                continue;
            ReadColumn(step, 'X');
            if (!interpolationRows[step])
                ReadColumn(step, 'Y');
            FollowX(step);
        }
        return program;
    }

private:
    const QString& Text(int step, char axis) const { return texts[AxisIndex(axis)]->at(step); }

    void ReadColumn(int step, char axis)
    {
        const QString& text = Text(step, axis);
        if (text.isEmpty())
            return;
        const QString place = StepName(step, axis);
        const CommandInfo* command = FindMnemonic(text, axis);
        if (!command)
            throw FileRefused(place + QString("\"%1\" names no command.").arg(text.left(3)));

        const int rows = command->interpolates ? TakeRows(*command, step) : 1;
        if (!command->interpolates)
            program[step].Command(axis) = command->Code();
        Values values(text, place);
        for (const PlacedOperand& placed : OperandsOf(*command, axis)) {
            const int value = ReadValue(values.Next(), *placed.operand, Scale(placed.column), place);
            if (placed.row < rows)
                program[step + placed.row].Operands(placed.column).*placed.operand->field = value;
        }
        if (command->IsCircular()) {
            const int point = ReadDecelPoint(values.Next(), place);
            if (rows == command->rowCount)
                program[step + rows - 1].OperandsX.DecelPoint = point;
        }
    }

    // The first row, and those after it that have no text of their own.
    int TakeRows(const CommandInfo& command, int step)
    {
        int rows = 0;
        for (const CommandRow& row : command.Rows()) {
            const int at = step + rows;
            if (rows > 0 && (at >= kProgramSteps || !Text(at, 'X').isEmpty()))
                break;
            program[at].CmdX = program[at].CmdY = row.code;
            interpolationRows[at] = true;
            ++rows;
        }
        return rows;
    }

    // Y has no text for these: it starts with X when both columns hold the same command.
    void FollowX(int step)
    {
        TNodePrgmData& row = program[step];
        const CommandInfo* command = CommandShownIn(row.CmdY, 'Y');
        if (!command)
            return;
        for (const OperandUse& use : command->operands) {
            if (use.FollowsX())
                row.OperandsY.*use.operand.field =
                    row.CmdX == row.CmdY ? row.OperandsX.*use.operand.field : 0;
        }
    }

    const PulseScale& Scale(char axis) const { return scales[AxisIndex(axis)]; }

    std::array<const QStringList*, 2> texts;
    std::array<PulseScale, 2> scales;
    TProgram program;
    std::array<bool, kProgramSteps> interpolationRows{};
};

} // namespace

QString FileStepText(const TNodeData& node, int step, char axis)
{
    const CommandInfo* command = CommandShownIn(node.Program.at(step).Command(axis), axis);
    if (!command)
        return {};
    QString text = ComposeStepText(*command, axis, [&](const PlacedOperand& placed) {
        const int value = StoredValue(node.Program, step, placed);
        return placed.operand->kind == Kind::Position ? node.Axis(placed.column).Scale().ToExactText(value)
                                                      : QString::number(value);
    });
    if (axis == 'X' && command->IsCircular()) {
        const int rows = RowsOfStep(node.Program, step);
        const int point = rows == command->rowCount ? node.Program[step + rows - 1].OperandsX.DecelPoint : 0;
        text += " M[" + QString::number(point) + "]";
    }
    return text;
}

TProgram ParseProgramTexts(const QStringList& xTexts, const QStringList& yTexts, const TAxisParameters& axisX,
                           const TAxisParameters& axisY)
{
    return ProgramReader(xTexts, yTexts, axisX, axisY).Read();
}
