// Which controls are enabled and which are shown pressed. Each function sets the controls that it names and
// leaves the others alone; showing a button pressed releases the others of its group and sends nothing.

#include "main/FormMain.h"

#include "main/FormIOStatus.h"
#include "main/StepEditor.h"
#include "platform/widgets/Controls.h"
#include "ui_FormMain.h"

using State = AxisPanel::State;

QList<QWidget*> TfrmMain::BroadcastControls() const
{
    return {ui->btnCCWXaxis_Bro,   ui->btnCWXaxis_Bro,    ui->btnCCWYaxis_Bro, ui->btnCWYaxis_Bro,
            ui->ckHomXaxis_Bro,    ui->ckHomYaxis_Bro,    ui->btnHomeRun_Bro,  ui->btnHomeStop_Bro,
            ui->ckbxPrgmXaxis_Bro, ui->ckbxPrgmYaxis_Bro, ui->spnReg_Bro,      ui->btnPrgmRun_Bro,
            ui->btnPrgmStep_Bro,   ui->btnPrgmPause_Bro,  ui->btnPrgmStop_Bro, ui->btnStop_Bro,
            ui->btnReset_Bro};
}

QList<QWidget*> TfrmMain::EditorButtons() const
{
    return {ui->btnPrgmIns, ui->btnPrgmDel, ui->btnPrgmRst, ui->btnPrgmEnt};
}

QList<QWidget*> TfrmMain::ProgramButtons() const
{
    return {ui->btnPrgmRun, ui->btnPrgmStep, ui->btnPrgmPause, ui->btnPrgmStop};
}

// Everything that acts on the selected node, whatever the modes, speeds and commands chosen.
void TfrmMain::SetNodeControlsEnabled(bool enabled)
{
    SetEnabled({ui->lbxNodelist, ui->ckHomXaxis, ui->ckHomYaxis, ui->btnHomRun, ui->btnHomStop, ui->btnReset1,
                ui->ckbxPrgmXaxis, ui->ckbxPrgmYaxis, ui->spnReg, ui->btnReset2, ui->sgPrgmEdit,
                ui->spnPrgmReg},
               enabled);
    SetEnabled(ProgramButtons() + EditorButtons() + Editor->Controls(), enabled);
    for (AxisPanel* p : axisPanels)
        SetEnabled(
            {p->rgrpModSel, p->lbeOut, p->btnClr, p->cbxSpdSel, p->spnSpd, p->btnCcw, p->btnStop, p->btnCw},
            enabled);
    MCore->SetRowsEnabled(enabled);
}

void TfrmMain::SetConnectedUi(bool connected)
{
    SetNodeControlsEnabled(connected);
    SetEnabled({ui->sgInformation, ui->sgStatus, ui->btnSearch, ui->btnIoStatus, ui->rbxControlType,
                ui->ebxXaxis, ui->ebxYaxis, ui->lbPrgmReg, ui->lbPrgmX, ui->lbPrgmY},
               connected);
    ui->menuFileDownload->setEnabled(connected);
    for (AxisPanel* panel : axisPanels) {
        if (connected)
            panel->ShowSpeed5Controls(panel->UsesSpeed5());
        SetEnabled({panel->lbeOut, panel->spnSpd}, false);
    }
    if (connected) {
        ShowStopped(true);
        TurnLightsOff();
    } else {
        const QSignalBlocker notTheUser(ui->lbxNodelist);
        ui->lbxNodelist->clear();
    }
}

void TfrmMain::SetControlsEnabled(bool enabled)
{
    SetEnabled({ui->btnOpen, ui->btnSearch}, enabled);
    SetNodeControlsEnabled(enabled);
}

void TfrmMain::SetUnicastMode(bool unicast)
{
    SetEnabled(BroadcastControls(), !unicast);
    SetEnabled({ui->btnIoStatus, cbxPulseType}, unicast);
    IOStatus->close();
    SetNodeControlsEnabled(unicast);
}

// Both groups of buttons, each with its Stop pressed.
void TfrmMain::ShowStopped(bool enabled)
{
    SetEnabled(ProgramButtons() + QList<QWidget*>{ui->btnHomRun, ui->btnHomStop}, enabled);
    ui->btnHomStop->setChecked(true);
    ui->btnPrgmStop->setChecked(true);
}

void TfrmMain::SetHomingUi(bool homing)
{
    SetEnabled({ui->ckHomXaxis, ui->ckHomYaxis, ui->ckbxPrgmXaxis, ui->ckbxPrgmYaxis, ui->spnReg}, !homing);
    ShowStopped(!homing);
    SetEnabled(EditorButtons() + QList<QWidget*>{ui->btnHomRun, ui->btnHomStop}, true);
    for (AxisPanel* panel : axisPanels)
        panel->SetState(homing ? State::Locked : State::Free);
    if (homing) {
        for (QAbstractButton* button :
             QList<QAbstractButton*>{ui->btnHomRun, ui->ckbxPrgmXaxis, ui->ckbxPrgmYaxis})
            button->setChecked(true);
    }
}

void TfrmMain::SetProgramRunUi(bool running)
{
    SetEnabled(
        {ui->ckHomXaxis, ui->ckHomYaxis, ui->btnHomRun, ui->btnHomStop, ui->ckbxPrgmXaxis, ui->ckbxPrgmYaxis},
        !running);
    ui->btnHomStop->setChecked(true);
    for (AxisPanel* panel : axisPanels)
        panel->SetState(running ? State::Locked : State::FreeAfterRun);
    if (running) {
        for (QPushButton* start : {ui->btnPrgmRun, ui->btnPrgmStep}) {
            if (!start->isChecked())
                start->setEnabled(false);
        }
        // A move or a home search that the program follows directly has left these two disabled.
        SetEnabled({ui->btnPrgmPause, ui->btnPrgmStop}, true);
    } else {
        SetEnabled(ProgramButtons() << ui->spnReg, true);
        if (!ui->btnPrgmPause->isChecked())
            ui->btnPrgmStop->setChecked(true);
    }
    SetEnabled(EditorButtons(), !running);
    MCore->SetRowsEnabled(!running);
}

void TfrmMain::SetJogRunUi(bool xMoving, bool yMoving)
{
    const bool idle = !xMoving && !yMoving;
    ShowStopped(idle);
    SetEnabled({ui->ckbxPrgmXaxis, ui->ckbxPrgmYaxis}, idle);
    SetEnabled(EditorButtons() << ui->spnReg, true);
    for (AxisPanel* panel : axisPanels)
        panel->SetState((panel->axis == 'X' ? xMoving : yMoving) ? State::Moving : State::Free);
}
