#include "core/StepRows.h"

#include "core/CommandTable.h"

namespace {

bool FollowsOn(const TProgram& program, int row)
{
    if (row < 1 || row >= kProgramSteps)
        return false;
    const RowOfCommand here = FindCommand(program[row].CmdX);
    return here.row > 0 && program[row - 1].CmdX == here.command->Rows()[here.row - 1].code;
}

} // namespace

bool IsInterpolationCode(TPrgmCommand code)
{
    const CommandInfo* command = FindCommand(code).command;
    return command && command->interpolates;
}

bool IsContinuationCode(TPrgmCommand code)
{
    return FindCommand(code).row > 0;
}

bool HoldsInterpolation(const TNodePrgmData& row)
{
    return IsInterpolationCode(row.CmdX) || IsInterpolationCode(row.CmdY);
}

int RowsOfStep(const TProgram& program, int row)
{
    int count = 1;
    while (FollowsOn(program, row + count))
        ++count;
    return count;
}

int FirstRowOfStep(const TProgram& program, int row)
{
    while (FollowsOn(program, row))
        --row;
    return row;
}

bool IsFragment(const TProgram& program, int row)
{
    if (!HoldsInterpolation(program.at(row)))
        return false;
    const int first = FirstRowOfStep(program, row);
    const int count = RowsOfStep(program, first);
    for (int each = first; each < first + count; ++each) {
        if (program[each].CmdY != program[each].CmdX)
            return true;
    }
    return count != FindCommand(program[first].CmdX).command->rowCount;
}
