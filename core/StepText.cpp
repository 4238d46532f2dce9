#include "core/StepText.h"

#include "core/StepRows.h"

const CommandInfo* CommandShownIn(TPrgmCommand code, char axis)
{
    const auto [command, row] = FindCommand(code);
    return command && row == 0 && (axis == 'X' || !command->interpolates) ? command : nullptr;
}

std::vector<PlacedOperand> OperandsOf(const CommandInfo& command, char axis)
{
    std::vector<PlacedOperand> operands;
    for (const OperandUse& use : command.operands) {
        if (axis == 'X' || !use.FollowsX())
            operands.push_back(
                {&use.operand, use.editorField, command.interpolates ? use.column : axis, use.row});
    }
    return operands;
}

QString ComposeStepText(const CommandInfo& command, char axis,
                        const std::function<QString(const PlacedOperand&)>& valueText)
{
    QString text = command.mnemonic;
    for (const PlacedOperand& placed : OperandsOf(command, axis))
        text += u' ' + QString(placed.operand->letters) + u'[' + valueText(placed) + u']';
    return text;
}

int StoredValue(const TProgram& program, int step, const PlacedOperand& placed)
{
    if (placed.row >= RowsOfStep(program, step))
        return 0;
    return program[step + placed.row].Operands(placed.column).*placed.operand->field;
}

QString StoredValueText(const TNodeData& node, int step, const PlacedOperand& placed)
{
    const int value = StoredValue(node.Program, step, placed);
    return placed.operand->kind == Operand::Kind::Position ? node.Axis(placed.column).Scale().ToText(value)
                                                           : QString::number(value);
}

QString StepText(const TNodeData& node, int step, char axis)
{
    const CommandInfo* command = CommandShownIn(node.Program.at(step).Command(axis), axis);
    if (!command)
        return {};
    return ComposeStepText(*command, axis,
                           [&](const PlacedOperand& placed) { return StoredValueText(node, step, placed); });
}
