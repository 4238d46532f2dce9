// Showing what the status thread has read.

#include "main/FormMain.h"

#include "core/TextHelpers.h"
#include "main/FormIOStatus.h"
#include "platform/NumberText.h"
#include "platform/widgets/Controls.h"
#include "ui_FormMain.h"

#include <bit>

namespace {

// Coils 2 to 9 are four for each axis, X first.
enum AxisCoil { coOut0, coOut1, coDrive, coError, kCoilsPerAxis };

enum StatusRow { srPosition = 1, srSpeed, srStep };

} // namespace

void TfrmMain::SynchroEvent(const TStatusMessage& message)
{
    if (message.Code == TStatusMessage::smLineLost) {
        OnCommunicationLost();
        return;
    }
    // Another node may have been selected during the read.
    if (!FindSelectedNode() || FindSelectedNode()->NodeId != message.NodeId)
        return;

    if (message.Code == TStatusMessage::smMotion) {
        ShowPositionSpeed(message.Data);
    } else if (message.Code == TStatusMessage::smOutputCoils) {
        const auto x = [&](int coil) -> bool { return message.Data.at(0) >> coil & 1; };
        const auto y = [&](int coil) { return x(kCoilsPerAxis + coil); };
        ShowRunState(x(coDrive), y(coDrive));
        // What was read before a Run was sent does not say that the run is over.
        if (message.CommandsSent == commandsSent)
            ReleaseRunButtons();
        ShowErrorState(x(coError), y(coError));
        ShowOutputState(x(coOut0), x(coOut1), y(coOut0), y(coOut1));
    }
}

void TfrmMain::ClearRunState()
{
    for (const int axis : {0, 1}) {
        JogHold[axis] = false;
        RunState[axis] = shownRunState[axis] = rsIdle;
    }
}

void TfrmMain::TurnLightsOff()
{
    for (Lamp* light : {ui->lightXRun, ui->lightYRun, ui->lightXError, ui->lightYError})
        light->SetColour(Lamp::lcNone);
}

// The controls are set only when the lights or the run states change.
void TfrmMain::ShowRunState(bool xDrive, bool yDrive)
{
    const std::array<int, 2> states = {RunState[0], RunState[1]};
    const bool xBusy = xDrive || states[0] != rsIdle;
    const bool yBusy = yDrive || states[1] != rsIdle;
    if (xBusy == ui->lightXRun->IsLit() && yBusy == ui->lightYRun->IsLit() && states == shownRunState)
        return;
    shownRunState = states;
    ui->lightXRun->SetLit(xBusy);
    ui->lightYRun->SetLit(yBusy);
    if (xBusy || yBusy)
        ApplyRunState();
    else
        SetProgramRunUi(false);
}

// Locks what the running axes need locked; with both running, the state of X decides.
void TfrmMain::ApplyRunState()
{
    const bool xBusy = ui->lightXRun->IsLit();
    const bool yBusy = ui->lightYRun->IsLit();
    const int state = shownRunState[xBusy ? 0 : 1];
    const bool xMoving = xBusy && !JogHold[0];
    const bool yMoving = yBusy && !JogHold[1];
    if (state == rsHoming)
        SetHomingUi(true);
    else if (state == rsProgram)
        SetProgramRunUi(true);
    else if (state == rsMoving && (xMoving || yMoving))
        SetJogRunUi(xMoving, yMoving);
}

// For a run that never began, or was over before a read could see it.
void TfrmMain::ReleaseRunButtons()
{
    if (ui->lightXRun->IsLit() || ui->lightYRun->IsLit())
        return;
    if (ui->btnPrgmRun->isChecked() || ui->btnPrgmStep->isChecked())
        ui->btnPrgmStop->setChecked(true);
    ui->btnHomStop->setChecked(true);
}

void TfrmMain::ShowErrorState(bool xError, bool yError)
{
    ui->lightXError->SetLit(xError);
    ui->lightYError->SetLit(yError);
    if (!xError && !yError)
        return;
    QByteArray errorWord;
    const std::uint16_t address = ModbusMap->GetAddress(acInputRegisters, "ERROR");
    if (Modbus->ReadData(Nodes->At(SelectedNode)->NodeId, fnReadInputRegisters, address, 1, errorWord) ==
        mrOk)
        ReportErrors(errorWord);
}

// One line for each axis: that of the highest bit of its byte.
void TfrmMain::ReportErrors(const QByteArray& errorWord)
{
    const unsigned word = ToRegisters(errorWord).at(0);
    std::vector<int> ids;
    for (const auto& [first, shift] : {std::pair(txXProgramStepError, 0), {txYProgramStepError, 8}}) {
        if (const auto errors = static_cast<std::uint8_t>(word >> shift))
            ids.push_back(first + std::countl_zero(errors));
    }
    // This comes in every cycle; lines that are already there keep the user's selection.
    if (ids.empty() || std::ranges::equal(ids, MessageIds))
        return;
    ClearMessages();
    for (const int id : ids)
        Log(static_cast<TextId>(id));
}

void TfrmMain::ShowOutputState(bool xOut0, bool xOut1, bool yOut0, bool yOut1)
{
    IOStatus->UpdateOutputs(Nodes->At(SelectedNode)->NodeId, xOut0, xOut1, yOut0, yOut1);
}

// Two registers for each position, then both speeds, then both steps.
void TfrmMain::ShowPositionSpeed(const QByteArray& bytes)
{
    const std::vector<std::uint16_t> registers = ToRegisters(bytes);
    for (AxisPanel* panel : axisPanels) {
        const int axis = AxisIndex(panel->axis);
        const auto show = [&](QLineEdit* edit, StatusRow row, const QString& text) {
            if (edit->text() != text)
                edit->setText(text);
            Cell(*ui->sgStatus, row, 1 + axis).setText(text);
        };
        const int pulses = ToInteger(Hex24ToDec(QString::fromLatin1(bytes.mid(4 * axis, 4).toHex())));
        show(panel->lbePosSts, srPosition, Nodes->At(SelectedNode)->Axis(panel->axis).Scale().ToText(pulses));
        show(panel->lbeSpdSts, srSpeed, QString::number(registers.at(4 + axis)));
        show(axis == 0 ? ui->ebxXaxis : ui->ebxYaxis, srStep, QString::number(registers.at(6 + axis) & 0xFF));
    }
}

// Inputs that could not be read stay as they were: a limit or an emergency must not look as if it had ended.
void TfrmMain::ShowNodeSignals(int nodeId, const std::optional<QByteArray>& inputs, std::uint8_t coils)
{
    std::array<std::uint8_t, 5>& status = nodeSignals[nodeId];
    if (inputs)
        std::copy_n(inputs->begin(), status.size() - 1, status.begin());
    status.back() = coils;
    MCore->DecodeIOStatus(nodeId, status);
}
