// The edits of the program page, each of which is written to the node at once.

#include "main/FormMain.h"

#include "core/StepRows.h"
#include "main/StepEditor.h"
#include "platform/Pause.h"
#include "platform/widgets/MessageBoxes.h"
#include "ui_FormMain.h"

namespace {

constexpr const char* kCannotInsert = "Error, Could not Insert";
constexpr const char* kCannotDelete = "Error, Could not Delete";

} // namespace

// While one lives, the controls are off and the selected node stays where it is; so no message box may open
// meanwhile unless it has stopped the status thread.
class TfrmMain::ProgramWrite {
public:
    // Polling goes on, and the requests follow each other at once.
    explicit ProgramWrite(TfrmMain& owner) : window(owner), operation(owner), node(*owner.FindSelectedNode())
    {
        window.SetControlsEnabled(false);
    }

    // Stops polling and shows progress.
    ProgramWrite(TfrmMain& owner, std::size_t progressSteps) : ProgramWrite(owner)
    {
        window.RunStatusThread(false);
        operation.ShowProgress(static_cast<int>(progressSteps));
    }

    ~ProgramWrite()
    {
        window.SetControlsEnabled(true);
        // That has freed the controls of an axis that is moving, too.
        window.ApplyRunState();
        window.RunStatusThread(true);
    }

    ProgramWrite(const ProgramWrite&) = delete;
    ProgramWrite& operator=(const ProgramWrite&) = delete;

    TProgram& Program() const { return node.Program; }
    bool Succeeded() const { return succeeded; }
    void Advance() const { operation.Advance(); }

    // A failure does not hold back the requests after it.
    void Send(const ProgramEdit& edit)
    {
        for (const StepRun& run : edit.requests)
            Send(edit.program, run);
    }

    // With a pause and a step of progress for each request.
    void SendSpaced(const ProgramEdit& edit,
                    const std::function<void(const StepRun&)>& acknowledged = nullptr)
    {
        for (const StepRun& run : edit.requests) {
            if (Send(edit.program, run) && acknowledged)
                acknowledged(run);
            Pause(window.RequestSpacing);
            Advance();
        }
    }

private:
    bool Send(const TProgram& program, const StepRun& run)
    {
        const std::vector<std::uint16_t> registers = RegistersOf(program, run);
        const auto count = static_cast<std::uint8_t>(registers.size());
        const std::uint16_t address =
            window.ModbusMap->GetAddress(acWriteRegisters, nullptr, run.axis, run.first);
        const bool written = window.MCore->WriteData(node.NodeId, fnWriteRegisters, address, 0, count,
                                                     2 * count, registers.data()) == mrOk;
        succeeded = succeeded && written;
        return written;
    }

    TfrmMain& window;
    const LongOperation operation;
    TNodeData& node;
    bool succeeded = true;
};

// Asked again after every message box, under which a program may have started or the line been lost.
bool TfrmMain::CanEditProgram() const
{
    return FindSelectedNode() && ControlType == ctUnicast && longOperations == 0 &&
           RunState[0] != rsProgram && RunState[1] != rsProgram;
}

bool TfrmMain::Confirm(const QString& question)
{
    return ShowWarning(this, question, "Warning", true) && CanEditProgram();
}

void TfrmMain::ReportWrite(bool succeeded, std::optional<TextId> completion)
{
    if (!succeeded) {
        const QString text =
            "[Error] Could not write to the node. Its program may differ from the one shown.";
        Log(text);
        ShowError(this, text);
    } else if (completion) {
        Log(*completion);
    }
}

// Memory takes the new program, whatever the node acknowledges.
bool TfrmMain::Rewrite(const ProgramEdit& edit)
{
    ProgramWrite write(*this, edit.requests.size());
    write.Program() = edit.program;
    write.SendSpaced(edit);
    ShowProgramGrid();
    return write.Succeeded();
}

void TfrmMain::btnPrgmEntClick()
{
    if (!CanEditProgram())
        return;
    const int step = ui->spnPrgmReg->value();
    StepEntry entry(*MCore, *FindSelectedNode(), step, Editor->Fields());
    if (!entry.Prepare())
        return;
    Log(txEnterStarted);

    const StepEntry::NextRows nextRows = entry.ExamineNextRows();
    if (nextRows == StepEntry::NextRows::Interpolation)
        ShowMessage(this, "Error, Could not insert circle interpolation at this row");
    const bool goOn =
        nextRows == StepEntry::NextRows::Free ||
        (nextRows == StepEntry::NextRows::Occupied && Confirm("Next row's data will be deleted, Continue?"));
    if (!goOn) {
        SelectStep(step);
        return;
    }
    bool written = false;
    const bool stored = WriteStep(entry, written);
    SelectStep(stored ? step + 1 : step);
    ReportWrite(written, txEnterDone);
}

// Memory takes the step only when the node has acknowledged all of it; then the remains of what it replaced
// go from memory even where the node did not acknowledge their emptying. Gives whether the step was stored.
bool TfrmMain::WriteStep(const StepEntry& entry, bool& written)
{
    ProgramWrite write(*this);
    write.Send(entry.NewRows());
    written = write.Succeeded();
    if (!written)
        return false;
    const ProgramEdit remains = entry.ClearAuxiliaryStep();
    write.Send(remains);
    write.Program() = remains.program;
    ShowProgramGrid();
    written = write.Succeeded();
    return true;
}

void TfrmMain::btnPrgmRstClick()
{
    if (!CanEditProgram() || !Confirm("Reset all program datas, continue?"))
        return;
    Editor->ClearCommandEditor();
    Log(txProgramResetStarted);
    const bool written = Rewrite(ResetSteps());
    SelectStep(0);
    ReportWrite(written, txProgramResetDone);
}

void TfrmMain::DeleteProgramRows()
{
    const Selection selection = CollectSelection();
    if (!CanEditProgram() || selection.empty())
        return;
    Log(txHintDelete);
    Editor->ClearCommandEditor();
    const std::optional<ProgramEdit> edit = DeleteSteps(FindSelectedNode()->Program, selection);
    if (!edit) {
        ShowMessage(this, kCannotDelete);
        return;
    }
    const bool written = Rewrite(*edit);
    SelectStep(ui->spnPrgmReg->value());
    ReportWrite(written, txDeleteDone);
}

void TfrmMain::InsertProgramRows()
{
    const Selection selection = CollectSelection();
    if (!CanEditProgram() || selection.empty())
        return;
    Log(txHintInsert);
    Editor->ClearCommandEditor();
    const std::optional<ProgramEdit> edit = InsertSteps(FindSelectedNode()->Program, selection);
    if (!edit) {
        ShowMessage(this, kCannotInsert);
        return;
    }
    for (int lost = StepsLostByInsert(FindSelectedNode()->Program, selection); lost > 0; --lost) {
        if (!Confirm("Last row's data will be deleted, continue?"))
            return;
    }
    const bool written = Rewrite(*edit);
    SelectStep(ui->spnPrgmReg->value());
    ReportWrite(written, txInsertDone);
}

void TfrmMain::CopyProgramRows()
{
    if (const Selection selection = CollectSelection(); !selection.empty())
        Clipboard = CopySteps(FindSelectedNode()->Program, selection);
}

void TfrmMain::CutProgramRows()
{
    const Selection selection = CollectSelection();
    if (!CanEditProgram() || selection.empty())
        return;
    const std::optional<ProgramEdit> edit = CutSteps(FindSelectedNode()->Program, selection);
    if (!edit) {
        ShowMessage(this, kCannotDelete);
        return;
    }
    CopyProgramRows();
    const bool written = WriteCut(*edit);
    SelectStep(ui->spnPrgmReg->value());
    Editor->ClearCommandEditor();
    ReportWrite(written);
}

// A cell that the node did not empty stays in memory too.
bool TfrmMain::WriteCut(const ProgramEdit& edit)
{
    ProgramWrite write(*this, edit.requests.size());
    write.SendSpaced(edit, [&](const StepRun& cell) {
        CopyColumn(write.Program()[cell.first], cell.axis, edit.program[cell.first], cell.axis);
    });
    ShowProgramGrid();
    return write.Succeeded();
}

void TfrmMain::PasteProgramRows()
{
    const Selection cells = ui->sgPrgmEdit->SelectedCells();
    if (!CanEditProgram() || cells.empty() || Clipboard.SelectedCells.empty())
        return;
    const int first = std::max(ui->sgPrgmEdit->currentRow(), 0);
    // The selection is a rectangle, so any of its rows tells whether it includes X.
    const std::optional<ProgramEdit> edit =
        PasteSteps(*FindSelectedNode(), Clipboard, first, cells.front().x ? 'X' : 'Y');
    if (!edit) {
        ShowMessage(this, kCannotInsert);
        return;
    }
    const bool written = Rewrite(*edit);
    SelectStep(first + static_cast<int>(Clipboard.SelectedCells.size()));
    ReportWrite(written);
}

void TfrmMain::RecalcInterpolationSteps(bool bySpeedIndex, int speedIndex)
{
    const TNodeData* node = FindSelectedNode();
    std::vector<int> steps;
    for (int step = 0; node && step < kProgramSteps; ++step) {
        const TNodePrgmData& row = node->Program[step];
        if (StartsCircularStep(row) && !IsFragment(node->Program, step) &&
            (!bySpeedIndex || row.OperandsX.Speed == speedIndex))
            steps.push_back(step);
    }
    if (!steps.empty())
        ReportWrite(WriteDecelerationPoints(steps));
}

// A step for which there is no new point keeps its old one.
bool TfrmMain::WriteDecelerationPoints(const std::vector<int>& steps)
{
    ProgramWrite write(*this, steps.size());
    for (const int step : steps) {
        if (CalcDecelerationPoint(*MCore, FindSelectedNode()->AxisX, write.Program(), step) ==
            DecelOutcome::Stored) {
            ProgramEdit edit{write.Program(), {}};
            AddRowRequests(edit, step + RowsOfStep(edit.program, step) - 1);
            write.Send(edit);
        } else {
            Log(MCore->StepSpeedError(step));
        }
        write.Advance();
    }
    return write.Succeeded();
}
