#pragma once

// The edits that move or empty steps: each makes a new program and names the requests that bring it to the
// node. An edit that would leave part of an interpolation step behind, which the controller would run, gives
// none. Remains that the program already had may be moved, cut and deleted.

#include "core/NodeData.h"

#include <optional>
#include <vector>

// One step of a selection, and which of its cells are taken.
struct TSelectedCellInfo {
    int step = 0;
    bool x = false;
    bool y = false;

    bool Takes(char axis) const { return axis == 'X' ? x : y; }
};
// Consecutive steps, in ascending order. The edits take no empty one.
using Selection = std::vector<TSelectedCellInfo>;

// The X cell of an interpolation step stands for both columns of all its rows.
Selection WithWholeSteps(const TProgram& program, const Selection& cells);

// What one request writes.
struct StepRun {
    char axis;
    int first;
    int count = 1;
};

// Two for each step, the high half of its word first.
std::vector<std::uint16_t> RegistersOf(const TProgram& program, const StepRun& run);

struct ProgramEdit {
    TProgram program;
    std::vector<StepRun> requests;
};

// Both columns of that row, X first.
void AddRowRequests(ProgramEdit& edit, int row);

// Empties both programs.
ProgramEdit ResetSteps();

// For these three, the first entry's cells decide which axes move.
std::optional<ProgramEdit> DeleteSteps(const TProgram& program, const Selection& selection);
std::optional<ProgramEdit> InsertSteps(const TProgram& program, const Selection& selection);
// How many steps that are not empty an insert pushes off the end.
int StepsLostByInsert(const TProgram& program, const Selection& selection);

struct ProgramClipboard {
    Selection SelectedCells;
    std::vector<TNodePrgmData> ClipboardSteps; // one for each entry
};
ProgramClipboard CopySteps(const TProgram& program, const Selection& selection);
std::optional<ProgramEdit> CutSteps(const TProgram& program, const Selection& selection);
// From that step on, as far as the program goes. An entry that took one cell goes into the given column. Also
// gives none for interpolation steps on a controller that cannot run them.
std::optional<ProgramEdit> PasteSteps(const TNodeData& node, const ProgramClipboard& clipboard, int firstStep,
                                      char column);

// Takes over one column of a row; the step number stays.
void CopyColumn(TNodePrgmData& target, char axis, const TNodePrgmData& source, char sourceAxis);
