#pragma once

// The readable form of one column of a step, as in "ABS P[1000] S[1] T[0] E[0] B[0]".

#include "core/CommandTable.h"
#include "core/NodeData.h"

#include <functional>
#include <vector>

// An operand of a command, with the place where a step keeps it.
struct PlacedOperand {
    const Operand* operand;
    int editorField; // 1 to 6
    char column;     // also its row in the editor, and the axis whose pulse scale it has
    int row;         // counted from the step's first row
};

// The command whose text a column with that code shows. Null for an empty column, for a continuation row and
// for the Y column of an interpolation step.
const CommandInfo* CommandShownIn(TPrgmCommand code, char axis);

// Those that the command has in that column, in the order of its text.
std::vector<PlacedOperand> OperandsOf(const CommandInfo& command, char axis);

QString ComposeStepText(const CommandInfo& command, char axis,
                        const std::function<QString(const PlacedOperand&)>& valueText);

// An operand of the step that starts at that row; 0 when the step lacks the row that holds it.
int StoredValue(const TProgram& program, int step, const PlacedOperand& placed);
// The same as it is shown: a position in the user's unit.
QString StoredValueText(const TNodeData& node, int step, const PlacedOperand& placed);

QString StepText(const TNodeData& node, int step, char axis);
