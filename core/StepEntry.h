#pragma once

// Between the step editor's fields and a node's program.

#include "core/ClsMotionCore.h"
#include "core/ProgramEdits.h"
#include "core/StepText.h"

// What the editor's two rows hold. Under an interpolation command the Y row has no command of its own.
struct StepFields {
    static constexpr int kFieldsPerRow = 6;

    std::array<TPrgmCommand, 2> commands{TPrgmCommand::NONE, TPrgmCommand::NONE};
    std::array<std::array<QString, kFieldsPerRow>, 2> texts; // empty for a list without a choice

    const CommandInfo* Command(char axis) const;
    QString& Text(const PlacedOperand& placed)
    {
        return texts[AxisIndex(placed.column)][placed.editorField - 1];
    }
    const QString& Text(const PlacedOperand& placed) const
    {
        return texts[AxisIndex(placed.column)][placed.editorField - 1];
    }
};

// The one ABS or INC column whose word is all ones: the node would take it for an empty step.
bool ReadsAsEmpty(const TNodePrgmData& step, char axis);
inline const char* const kReadsAsEmptyMessage =
    "[Error] This step cannot be stored: the node would read it as empty.";

// A continuation row gives the fields of an empty step.
StepFields FieldsOfStep(const TNodeData& node, int step);

// Computes the deceleration point of the whole CID, FID or RID step that starts at that row, from the
// settings of the X axis, and stores it in the step's last row.
enum class DecelOutcome {
    Stored,
    NeedsLowerSpeed,
    Failed, // the core has shown its message
};
DecelOutcome CalcDecelerationPoint(const TClsMCore& core, const TAxisParameters& settings, TProgram& program,
                                   int step);

// One press of Enter. It works on a copy of the node, which may go while one of its messages is open.
class StepEntry {
public:
    enum class NextRows { Free, Occupied, Interpolation };

    StepEntry(const TClsMCore& motionCore, TNodeData selectedNode, int enteredStep, StepFields editorFields);

    // Tests the fields and builds the step. False when there is nothing to write, or after a message.
    bool Prepare();

    // The rest is for a step that has been prepared.
    // What the step's continuation rows would overwrite.
    NextRows ExamineNextRows() const;
    ProgramEdit NewRows() const;
    // Follows NewRows: empties what remains of the interpolation steps that those have overwritten.
    ProgramEdit ClearAuxiliaryStep() const;

private:
    bool CheckRowLimit() const;
    bool IsStepChanged() const;
    bool FieldsToStep(char axis);
    bool ReadField(const PlacedOperand& placed, char axis);
    bool CheckDecelerationPoint();
    bool CheckStorable() const;
    bool CheckJump() const;
    bool CheckOwnRow() const;

    const TClsMCore& core;
    const TNodeData node;
    const int step;
    const StepFields fields;
    int rowCount = 1;
    TProgram program; // with the new step
};
