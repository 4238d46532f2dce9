// Moving the axes by hand and running their programs: of the selected node, or of all nodes at once.

#include "main/FormMain.h"

#include "main/StepEditor.h"
#include "platform/NumberText.h"
#include "platform/widgets/Guarded.h"
#include "platform/widgets/MessageBoxes.h"
#include "ui_FormMain.h"

#include <QScopeGuard>

#include <utility>

namespace {

// The two tick boxes that choose the axes of a command.
struct AxisTicks {
    const QCheckBox* x;
    const QCheckBox* y;

    bool X() const { return x->isChecked(); }
    bool Y() const { return y->isChecked(); }
};

// The pulses of a preset move in that direction, or none for a text that is no amount within the range.
std::optional<int> PresetPulses(const QString& text, PulseScale scale, bool cw)
{
    const std::optional<double> amount = ParseFloat(text);
    if (!amount)
        return std::nullopt;
    if (cw)
        return scale.ToPulsesWithin(*amount, {1, kPositionRange.highest});
    const std::optional<int> negated = scale.ToPulsesWithin(-*amount, {kPositionRange.lowest, -1});
    return negated ? std::optional(-*negated) : std::nullopt;
}

} // namespace

void TfrmMain::WithPollingHeld(const std::function<void()>& commands)
{
    if (!FindSelectedNode())
        return;
    PollingEnabled = false;
    const auto resume = qScopeGuard([this] {
        ++commandsSent;
        PollingEnabled = nodeLoaded && ControlType == ctUnicast;
    });
    commands();
}

void TfrmMain::EndHolds()
{
    for (HoldButton* button : findChildren<HoldButton*>())
        button->EndHold();
}

void TfrmMain::WireOperation()
{
    for (AxisPanel* panel : axisPanels)
        WireAxis(*panel);
    for (QPushButton* button : {ui->btnReset1, ui->btnReset2})
        OnClick(button, [this] { btnResetClick(); });
    for (QRadioButton* item : ui->rbxControlType->Items())
        OnClick(item, [this] { rbxControlTypeClick(); });

    const AxisTicks home{ui->ckHomXaxis, ui->ckHomYaxis};
    OnClick(ui->btnHomRun,
            [this, home] { WithPollingHeld([&] { MCore->StartHomeSearch(home.X(), home.Y()); }); });
    OnClick(ui->btnHomStop,
            [this, home] { WithPollingHeld([&] { MCore->StopHomeSearch(home.X(), home.Y()); }); });

    const auto onProgram = [this](QPushButton* button, auto command) {
        OnClick(button, [this, command, ticks = AxisTicks{ui->ckbxPrgmXaxis, ui->ckbxPrgmYaxis}] {
            WithPollingHeld([&] { command(ticks.X(), ticks.Y()); });
        });
    };
    onProgram(ui->btnPrgmRun, [this](bool x, bool y) {
        if (ProgramNotPaused)
            MCore->RunProgramFromStep(x, y, ui->spnReg->value());
        else
            MCore->RunProgram(x, y);
    });
    onProgram(ui->btnPrgmStep, [this](bool x, bool y) { MCore->StepProgram(x, y, ui->spnReg->value()); });
    onProgram(ui->btnPrgmPause, [this](bool x, bool y) {
        ProgramNotPaused = false;
        MCore->PauseProgram(x, y);
    });
    onProgram(ui->btnPrgmStop, [this](bool x, bool y) {
        ProgramNotPaused = true;
        MCore->StopProgram(x, y);
    });
}

void TfrmMain::WireAxis(AxisPanel& panel)
{
    const auto sendSpeed = [this, &panel] { WithPollingHeld([&] { SendSpeedSelect(panel); }); };
    Handle(panel.cbxSpdSel, &QComboBox::activated, this, sendSpeed);
    // Enter reports the value again even when it has not changed.
    Handle(panel.spnSpd, &QSpinBox::valueChanged, this, [&panel, sendSpeed](int value) {
        if (std::exchange(panel.speed5Value, value) != value)
            sendSpeed();
    });
    OnClick(panel.btnClr, [this, &panel] { WithPollingHeld([&] { MCore->ClearPosition(panel.axis); }); });
    // A stop goes out as the button goes down: one whose pointer slips off before the release still counts.
    Handle(panel.btnStop, &QAbstractButton::pressed, this,
           [this, &panel] { WithPollingHeld([&] { MCore->StopAxis(panel.axis); }); });

    for (HoldButton* button : {panel.btnCcw, panel.btnCw}) {
        Handle(button, &HoldButton::holdStarted, this, [this, &panel, cw = button == panel.btnCw] {
            WithPollingHeld([&] {
                SendSpeedSelect(panel);
                StartMove(panel, cw);
            });
        });
        Handle(button, &HoldButton::holdEnded, this, [this, &panel] { EndMove(panel); });
    }
    for (QRadioButton* mode : panel.rgrpModSel->Items()) {
        OnClick(mode, [this, &panel] {
            SetHints();
            panel.lbeOut->setEnabled(panel.Mode() == TClsMCore::jmPreset);
        });
    }
    panel.lbeOut->installEventFilter(this);
}

void TfrmMain::SendSpeedSelect(AxisPanel& panel)
{
    panel.ShowSpeed5Controls(panel.UsesSpeed5());
    std::array<std::uint16_t, 2> speeds{};
    speeds[AxisIndex(panel.axis)] = panel.spnSpd->value();
    MCore->SelectJogSpeed(panel.axis, panel.cbxSpdSel->currentIndex(), speeds[0], speeds[1]);
}

bool TfrmMain::StartMove(AxisPanel& panel, bool cw)
{
    const int mode = panel.Mode();
    std::optional<int> pulses = 0;
    if (mode == TClsMCore::jmPreset) {
        const PulseScale scale = Nodes->At(SelectedNode)->Axis(panel.axis).Scale();
        pulses = PresetPulses(panel.lbeOut->text(), scale, cw);
        if (!pulses) {
            ShowMessage(this, "Please, input number between " + scale.ToText(1) + " and " +
                                  scale.ToText(cw ? kPositionRange.highest : -kPositionRange.lowest));
            return false;
        }
    }
    // Also for a move that gets no answer: the node may have heard it.
    panel.jogging = mode == TClsMCore::jmJog;
    JogHold[AxisIndex(panel.axis)] = panel.jogging;
    return cw ? MCore->JogCw(panel.axis, mode, *pulses) : MCore->JogCcw(panel.axis, mode, *pulses);
}

void TfrmMain::EndMove(AxisPanel& panel)
{
    if (!std::exchange(panel.jogging, false))
        return;
    WithPollingHeld([&] {
        if (MCore->StopAxis(panel.axis))
            JogHold[AxisIndex(panel.axis)] = false;
    });
}

void TfrmMain::btnResetClick()
{
    WithPollingHeld([this] {
        if (!MCore->Reset()) {
            Log("[Error] Could not write to the node.");
            return;
        }
        ClearMessages();
        Log(txNodeWasReset);
    });
}

void TfrmMain::WireBroadcast()
{
    WireBroadcastJog(ui->btnCCWXaxis_Bro, 'X', false);
    WireBroadcastJog(ui->btnCWXaxis_Bro, 'X', true);
    WireBroadcastJog(ui->btnCCWYaxis_Bro, 'Y', false);
    WireBroadcastJog(ui->btnCWYaxis_Bro, 'Y', true);
    Handle(ui->btnStop_Bro, &QAbstractButton::pressed, this, [this] { MCore->BroadcastStopAll(); });
    OnClick(ui->btnReset_Bro, [this] { MCore->BroadcastResetAll(); });

    const AxisTicks home{ui->ckHomXaxis_Bro, ui->ckHomYaxis_Bro};
    OnClick(ui->btnHomeRun_Bro, [this, home] { MCore->BroadcastStartHomeSearch(home.X(), home.Y()); });
    OnClick(ui->btnHomeStop_Bro, [this, home] { MCore->BroadcastStopHomeSearch(home.X(), home.Y()); });

    const auto onProgram = [this](QPushButton* button, auto command) {
        OnClick(button, [command, ticks = AxisTicks{ui->ckbxPrgmXaxis_Bro, ui->ckbxPrgmYaxis_Bro}] {
            if (ticks.X() || ticks.Y())
                command(ticks.X(), ticks.Y());
        });
    };
    onProgram(ui->btnPrgmRun_Bro, [this](bool x, bool y) {
        if (BroadcastProgramStopped)
            MCore->BroadcastRunProgramFromStep(x, y, ui->spnReg_Bro->value());
        else
            MCore->BroadcastRunProgram(x, y);
    });
    onProgram(ui->btnPrgmStep_Bro,
              [this](bool x, bool y) { MCore->BroadcastStepProgram(x, y, ui->spnReg_Bro->value()); });
    onProgram(ui->btnPrgmPause_Bro, [this](bool x, bool y) {
        BroadcastProgramStopped = false;
        MCore->BroadcastPauseProgram(x, y);
    });
    onProgram(ui->btnPrgmStop_Bro, [this](bool x, bool y) {
        BroadcastProgramStopped = true;
        MCore->BroadcastStopProgram(x, y);
    });
}

void TfrmMain::WireBroadcastJog(HoldButton* button, char axis, bool cw)
{
    button->HoldingButtons = Qt::AllButtons;
    // A jog that the port did not take has shown its error and needs no stop, which would only show it again.
    const auto sent = std::make_shared<bool>();
    Handle(button, &HoldButton::holdStarted, this, [=, this] {
        MCore->BroadcastJog(axis, cw);
        *sent = true;
    });
    Handle(button, &HoldButton::holdEnded, this, [=, this] {
        if (std::exchange(*sent, false))
            MCore->BroadcastStopAxis(axis);
    });
}

void TfrmMain::rbxControlTypeClick()
{
    if (ui->rbxControlType->ItemIndex() == ControlType)
        return;
    EndHolds();
    ControlType = ui->rbxControlType->ItemIndex();
    BroadcastProgramStopped = true;
    SetHints();
    if (ControlType == ctUnicast)
        SwitchToUnicast();
    else
        SwitchToBroadcast();
}

void TfrmMain::SwitchToUnicast()
{
    if (!FindSelectedNode())
        return;
    RunStatusThread(true);
    SetUnicastMode(true);
    if (!nodeLoaded) {
        SetConnectedUi(true);
        LoadSelectedNode();
        return;
    }
    PollingEnabled = true;
    ShowNodeInformation(SelectedNode);
    RefreshProgram();
    MCore->ShowNodeSettings(SelectedNode);
}

void TfrmMain::SwitchToBroadcast()
{
    StopPolling();
    InitInformationGrid();
    InitStatusGrid();
    InitProgramGrid();
    SetGridTitles();
    Editor->ClearCommandEditor();
    SetUnicastMode(false);
    for (AxisPanel* panel : axisPanels) {
        panel->lbePosSts->clear();
        panel->lbeSpdSts->clear();
    }
    ui->ebxXaxis->clear();
    ui->ebxYaxis->clear();
    TurnLightsOff();
}
