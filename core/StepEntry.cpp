#include "core/StepEntry.h"

#include "core/StepRows.h"
#include "platform/NumberText.h"

#include <algorithm>

using enum TPrgmCommand;
using Kind = Operand::Kind;

const CommandInfo* StepFields::Command(char axis) const
{
    if (axis == 'Y' && IsInterpolationCode(commands[0]))
        return nullptr;
    return CommandShownIn(commands[AxisIndex(axis)], axis);
}

bool ReadsAsEmpty(const TNodePrgmData& step, char axis)
{
    return step.Command(axis) != TPrgmCommand::NONE && EncodeWord(step, axis) == kEmptyWord;
}

StepFields FieldsOfStep(const TNodeData& node, int step)
{
    StepFields fields;
    for (const char axis : kAxes) {
        const CommandInfo* command = CommandShownIn(node.Program.at(step).Command(axis), axis);
        if (!command || IsInterpolationCode(fields.commands[0]))
            continue;
        fields.commands[AxisIndex(axis)] = command->Code();
        for (const PlacedOperand& placed : OperandsOf(*command, axis))
            fields.Text(placed) = StoredValueText(node, step, placed);
    }
    return fields;
}

DecelOutcome CalcDecelerationPoint(const TClsMCore& core, const TAxisParameters& settings, TProgram& program,
                                   int step)
{
    const std::array driveSpeeds = {settings.DriveSpeed1, settings.DriveSpeed2, settings.DriveSpeed3,
                                    settings.DriveSpeed4};
    // A speed selection that no drive speed has, as a data file may hold, drives at 0.
    const int speed = program.at(step).OperandsX.Speed;
    const SpeedProfile speeds{settings.SpeedMultiplier, settings.AccelerationRate,
                              settings.DecelerationInForce(), settings.StartSpeed,
                              speed >= 1 && speed <= 4 ? int{driveSpeeds[speed - 1]} : 0};
    const TDecelPointResult result = core.CalcManualDecelPoint(speeds, CircularMoveAt(program, step).value());
    if (result.Failed)
        return DecelOutcome::Failed;
    if (result.Changed)
        return DecelOutcome::NeedsLowerSpeed;
    program[step + RowsOfStep(program, step) - 1].OperandsX.DecelPoint = result.DecelPoint;
    return DecelOutcome::Stored;
}

StepEntry::StepEntry(const TClsMCore& motionCore, TNodeData selectedNode, int enteredStep,
                     StepFields editorFields)
    : core(motionCore), node(std::move(selectedNode)), step(enteredStep), fields(std::move(editorFields)),
      program(node.Program)
{
    if (const CommandInfo* command = fields.Command('X'))
        rowCount = command->rowCount;
}

bool StepEntry::Prepare()
{
    if (!CheckRowLimit() || !IsStepChanged())
        return false;

    const CommandInfo* commandX = fields.Command('X');
    for (int row = 0; row < rowCount; ++row) {
        const TPrgmCommand codeX = commandX ? commandX->Rows()[row].code : NONE;
        const TPrgmCommand codeY = IsInterpolationCode(codeX) ? codeX : fields.commands[1];
        program[step + row] = {static_cast<std::uint8_t>(step + row), codeX, codeY, {}, {}};
    }
    if (!FieldsToStep('X') || !CheckDecelerationPoint() || !FieldsToStep('Y'))
        return false;
    TNodePrgmData& first = program[step];
    if (first.CmdY == first.CmdX)
        first.OperandsY.Both = first.OperandsX.Both;
    return CheckStorable() && CheckJump() && CheckOwnRow();
}

bool StepEntry::CheckRowLimit() const
{
    if (step + rowCount <= kProgramSteps)
        return true;
    return core.Refuse(step == kProgramSteps - 1 ? "[Error] Could not input CID,FID,RID in this row"
                                                 : "[Error] Could not input FID,RID in this row");
}

// By the texts, so 10.0 typed for 10 is a change. So is any command over a broken step, which it mends.
bool StepEntry::IsStepChanged() const
{
    return std::ranges::any_of(kAxes, [&](char axis) {
        const CommandInfo* command = fields.Command(axis);
        const auto typed = [&](const PlacedOperand& placed) { return fields.Text(placed); };
        return command && (ComposeStepText(*command, axis, typed) != StepText(node, step, axis) ||
                           IsFragment(node.Program, step));
    });
}

bool StepEntry::FieldsToStep(char axis)
{
    if (!fields.Command(axis))
        return true;
    // The first fault is reported: of the typed fields, X row before Y row, and then of the lists.
    std::vector<PlacedOperand> operands = OperandsOf(*fields.Command(axis), axis);
    std::ranges::stable_sort(operands, {}, [](const PlacedOperand& placed) {
        return std::pair(placed.operand->kind == Kind::Choice, placed.column);
    });
    return std::ranges::all_of(operands,
                               [&](const PlacedOperand& placed) { return ReadField(placed, axis); });
}

bool StepEntry::ReadField(const PlacedOperand& placed, char axis)
{
    const Operand& operand = *placed.operand;
    const Range range = operand.range;
    const QString& text = fields.Text(placed);
    int& value = program[step + placed.row].Operands(placed.column).*operand.field;

    if (operand.kind != Kind::Position) {
        const std::optional<int> number = ParseDecimal(text);
        value = number.value_or(0);
        if (number && range.Contains(*number))
            return true;
        // The message for a typed field names the X axis in either row.
        return core.Refuse(
            operand.kind == Kind::Choice
                ? QString("Please, choose a value on %1 axis %2").arg(axis).arg(operand.caption)
                : QString("Please, input number between %1 and %2 on X axis %3")
                      .arg(range.lowest)
                      .arg(range.highest)
                      .arg(operand.caption));
    }

    const PulseScale scale = node.Axis(placed.column).Scale();
    const std::optional<double> units = ParseFloat(text);
    const std::optional<int> pulses = units ? scale.ToPulsesWithin(*units, range) : std::nullopt;
    if (!pulses)
        return core.Refuse("Input number between " + (range.lowest == 0 ? "0" : scale.ToText(range.lowest)) +
                           " and " + scale.ToText(range.highest));
    // The text is rounded, and would not always convert back to the pulses that it was made from.
    const bool untouched = node.Program[step].Command(axis) == program[step].Command(axis) &&
                           text == StoredValueText(node, step, placed);
    value = untouched ? StoredValue(node.Program, step, placed) : *pulses;
    return true;
}

bool StepEntry::CheckDecelerationPoint()
{
    if (!StartsCircularStep(program[step]))
        return true;
    const DecelOutcome outcome = CalcDecelerationPoint(core, node.AxisX, program, step);
    if (outcome == DecelOutcome::NeedsLowerSpeed)
        return core.Refuse(core.Messages.value(TClsMCore::msgCheckDriveSpeed));
    return outcome == DecelOutcome::Stored;
}

bool StepEntry::CheckStorable() const
{
    const auto readsAsEmpty = [&](char axis) { return ReadsAsEmpty(program[step], axis); };
    return std::ranges::none_of(kAxes, readsAsEmpty) || core.Refuse(kReadsAsEmptyMessage);
}

// It looks at the row that is replaced, not at the rows that the jumps lead to.
bool StepEntry::CheckJump() const
{
    if (program[step].CmdX != JMP || program[step].CmdY != JMP)
        return true;
    const TPrgmCommand replaced = node.Program[step].CmdX;
    if (replaced == FID2 || replaced == RID2)
        return core.Refuse("It wiil not be able to JMP. If JMP indicates FID2 or RID2 could not use JMP");
    const bool sameTarget = fields.texts[0][0] == fields.texts[1][0];
    if (!sameTarget && IsInterpolationCode(replaced) && !IsContinuationCode(replaced))
        return core.Refuse("It wiil not be able to JMP. If JMP indicates interpolation that must be same "
                           "Step No. both X and Y");
    return true;
}

bool StepEntry::CheckOwnRow() const
{
    if (IsContinuationCode(node.Program[step].CmdX) && !IsFragment(node.Program, step))
        return core.Refuse("[Error] This row belongs to an interpolation step.");
    return true;
}

StepEntry::NextRows StepEntry::ExamineNextRows() const
{
    NextRows found = NextRows::Free;
    for (int row = step + 1; row < step + rowCount; ++row) {
        const TNodePrgmData& next = node.Program[row];
        const bool circleOverCircle = next.CmdX == CID && program[step].CmdX == CID;
        if (StartsCircularStep(next) && !circleOverCircle)
            return NextRows::Interpolation;
        if (!IsContinuationCode(next.CmdX) && (next.CmdX != NONE || next.CmdY != NONE))
            found = NextRows::Occupied;
    }
    return found;
}

ProgramEdit StepEntry::NewRows() const
{
    ProgramEdit edit{program, {}};
    for (const char axis : kAxes) {
        for (int row = step; row < step + rowCount; ++row)
            edit.requests.push_back({axis, row});
    }
    return edit;
}

ProgramEdit StepEntry::ClearAuxiliaryStep() const
{
    ProgramEdit edit{program, {}};
    const auto clear = [&](int first, int end) {
        for (int row = first; row < end; ++row) {
            edit.program[row] = {program[row].StepNo, NONE, NONE, {}, {}};
            AddRowRequests(edit, row);
        }
    };
    clear(FirstRowOfStep(node.Program, step), step);
    const int next = step + rowCount;
    if (next < kProgramSteps && IsContinuationCode(program[next].CmdX))
        clear(next, next + RowsOfStep(program, next));
    return edit;
}
