#include "core/ProgramEdits.h"

#include "core/ClsMotionCore.h"
#include "core/StepRows.h"

#include <algorithm>

namespace {

constexpr int kStepsPerRequest = 8;
constexpr int kLastStep = kProgramSteps - 1;

// A program made of cells of other rows. It remembers where each came from, because rows of two different
// arcs that come to stand together would look like one whole step.
class Rearrangement {
public:
    explicit Rearrangement(const TProgram& program) : before(program), after(program)
    {
        for (int row = 0; row < kProgramSteps; ++row)
            sources[row].fill(&before[row]);
    }

    void Take(int row, char axis, const TNodePrgmData& source, char sourceAxis)
    {
        CopyColumn(after.at(row), axis, source, sourceAxis);
        sources[row][AxisIndex(axis)] = &source;
    }

    // From beyond the program's ends comes an empty cell.
    void Move(int row, char axis, int from)
    {
        Take(row, axis, from >= 0 && from <= kLastStep ? before[from] : empty, axis);
    }

    void Empty(int row, char axis) { Take(row, axis, empty, axis); }

    std::optional<ProgramEdit> Result(std::vector<StepRun> requests) const
    {
        for (int row = 0; row < kProgramSteps; ++row) {
            if (HoldsInterpolation(after[row]) && !IsIntact(row))
                return std::nullopt;
        }
        return ProgramEdit{after, std::move(requests)};
    }

private:
    // As whole as it was, or as broken as it already was in this program.
    bool IsIntact(int row) const
    {
        const TNodePrgmData* source = sources[row][0];
        if (source != sources[row][1])
            return false;
        const bool joinedToAnother = FirstRowOfStep(after, row) != row && sources[row - 1][0] + 1 != source;
        return !joinedToAnother && (!IsFragment(after, row) || WasFragment(source));
    }

    bool WasFragment(const TNodePrgmData* source) const
    {
        for (int row = 0; row < kProgramSteps; ++row) {
            if (source == &before[row])
                return IsFragment(before, row);
        }
        return false;
    }

    const TNodePrgmData empty{};
    const TProgram& before;
    TProgram after;
    std::array<std::array<const TNodePrgmData*, 2>, kProgramSteps> sources{};
};

// Each block of 25 steps goes as 8, 8 and 9 steps.
void AddBlockRequests(std::vector<StepRun>& requests, char axis, int firstBlock)
{
    for (int first = firstBlock * kStepsPerBlock; first < kProgramSteps; first += kStepsPerBlock) {
        requests.push_back({axis, first, kStepsPerRequest});
        requests.push_back({axis, first + kStepsPerRequest, kStepsPerRequest});
        requests.push_back({axis, first + 2 * kStepsPerRequest, kStepsPerBlock - 2 * kStepsPerRequest});
    }
}

// From that step to the end: the rest of its block in eights, then whole blocks.
void AddTailRequests(std::vector<StepRun>& requests, char axis, int first)
{
    const int blocks = TClsMCore::BlockCount(first);
    const int rest = TClsMCore::BlockRest(first, blocks);
    for (int done = 0; done < rest; done += kStepsPerRequest)
        requests.push_back({axis, first + done, std::min(kStepsPerRequest, rest - done)});
    AddBlockRequests(requests, axis, blocks);
}

// Moves the steps from the selection on by that many rows; those that would come from before it are empty.
std::optional<ProgramEdit> Shift(const TProgram& program, const Selection& selection, int rowsDown)
{
    const TSelectedCellInfo& first = selection.front();
    Rearrangement shifted(program);
    std::vector<StepRun> requests;
    for (const char axis : kAxes) {
        if (!first.Takes(axis))
            continue;
        for (int row = first.step; row < kProgramSteps; ++row)
            shifted.Move(row, axis, row - rowsDown < first.step ? -1 : row - rowsDown);
        AddTailRequests(requests, axis, first.step);
    }
    return shifted.Result(requests);
}

} // namespace

void CopyColumn(TNodePrgmData& target, char axis, const TNodePrgmData& source, char sourceAxis)
{
    target.Command(axis) = source.Command(sourceAxis);
    target.Operands(axis) = source.Operands(sourceAxis);
}

std::vector<std::uint16_t> RegistersOf(const TProgram& program, const StepRun& run)
{
    std::vector<std::uint16_t> registers;
    for (int step = run.first; step < run.first + run.count; ++step) {
        const ProgramWord word = EncodeWord(program.at(step), run.axis);
        registers.push_back(word >> 16);
        registers.push_back(word & 0xFFFF);
    }
    return registers;
}

void AddRowRequests(ProgramEdit& edit, int row)
{
    for (const char axis : kAxes)
        edit.requests.push_back({axis, row});
}

Selection WithWholeSteps(const TProgram& program, const Selection& cells)
{
    Selection selection;
    for (const TSelectedCellInfo& cell : cells) {
        if (!selection.empty() && cell.step <= selection.back().step)
            continue;
        if (!cell.x || !HoldsInterpolation(program.at(cell.step))) {
            selection.push_back(cell);
            continue;
        }
        for (int row = 0; row < RowsOfStep(program, cell.step); ++row)
            selection.push_back({cell.step + row, true, true});
    }
    return selection;
}

ProgramEdit ResetSteps()
{
    ProgramEdit edit;
    for (const char axis : kAxes)
        AddBlockRequests(edit.requests, axis, 0);
    return edit;
}

std::optional<ProgramEdit> DeleteSteps(const TProgram& program, const Selection& selection)
{
    return Shift(program, selection, -static_cast<int>(selection.size()));
}

std::optional<ProgramEdit> InsertSteps(const TProgram& program, const Selection& selection)
{
    return Shift(program, selection, static_cast<int>(selection.size()));
}

int StepsLostByInsert(const TProgram& program, const Selection& selection)
{
    const auto isLost = [&](const TNodePrgmData& row) {
        return std::ranges::any_of(kAxes, [&](char axis) {
            return selection.front().Takes(axis) && row.Command(axis) != TPrgmCommand::NONE;
        });
    };
    return static_cast<int>(std::count_if(program.end() - std::ssize(selection), program.end(), isLost));
}

ProgramClipboard CopySteps(const TProgram& program, const Selection& selection)
{
    ProgramClipboard clipboard{selection, {}};
    for (const TSelectedCellInfo& cell : selection)
        clipboard.ClipboardSteps.push_back(program.at(cell.step));
    return clipboard;
}

std::optional<ProgramEdit> CutSteps(const TProgram& program, const Selection& selection)
{
    Rearrangement cut(program);
    std::vector<StepRun> requests;
    for (const TSelectedCellInfo& cell : selection) {
        for (const char axis : kAxes) {
            if (cell.Takes(axis)) {
                cut.Empty(cell.step, axis);
                requests.push_back({axis, cell.step});
            }
        }
    }
    return cut.Result(requests);
}

std::optional<ProgramEdit> PasteSteps(const TNodeData& node, const ProgramClipboard& clipboard, int firstStep,
                                      char column)
{
    Rearrangement pasted(node.Program);
    std::vector<StepRun> requests;
    for (int entry = 0; entry < std::ssize(clipboard.SelectedCells) && firstStep + entry <= kLastStep;
         ++entry) {
        const TSelectedCellInfo& cell = clipboard.SelectedCells[entry];
        const TNodePrgmData& copy = clipboard.ClipboardSteps[entry];
        if (HoldsInterpolation(copy) && !node.Interpolates())
            return std::nullopt;
        for (const char axis : kAxes) {
            if (!cell.Takes(axis))
                continue;
            const char target = cell.x && cell.y ? axis : column;
            pasted.Take(firstStep + entry, target, copy, axis);
            requests.push_back({target, firstStep + entry});
        }
    }
    return pasted.Result(requests);
}
