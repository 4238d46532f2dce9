// The port, the node search, the node list and the node information.

#include "main/FormMain.h"

#include "main/FormIOStatus.h"
#include "main/StepEditor.h"
#include "platform/Pause.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Guarded.h"
#include "platform/widgets/MessageBoxes.h"
#include "ui_FormMain.h"

#include <QProgressBar>

namespace {

constexpr int kSearchTimeoutMs = 500;
constexpr int kPauseBeforeLoadMs = 100;

constexpr int kValueColumn = 1;
enum InformationRow { irId, irModel, irVersion, irPulseType };

} // namespace

void TfrmMain::WireConnection()
{
    OnClick(ui->btnOpen, [this] { btnOpenClick(); });
    OnClick(ui->btnSearch, [this] { btnSearchClick(); });
    OnClick(ui->btnIoStatus, [this] { btnIoStatusClick(); });
    Handle(ui->lbxNodelist, &QListWidget::currentRowChanged, this, [this] { lbxNodelistClick(); });
    ui->lbxNodelist->viewport()->installEventFilter(this);

    cbxPulseType = new CommandCombo;
    cbxPulseType->setObjectName("cbxPulseType");
    cbxPulseType->addItems({"1PULSE", "2PULSE"});
    ui->sgInformation->setCellWidget(irPulseType, kValueColumn, cbxPulseType);
    QWidget::setTabOrder(ui->btnIoStatus, cbxPulseType);
    Handle(cbxPulseType, &QComboBox::activated, this, [this](int item) { sgInformationComboChange(item); });
}

TNodeData* TfrmMain::FindSelectedNode() const
{
    return Nodes->Has(SelectedNode) ? Nodes->At(SelectedNode).get() : nullptr;
}

void TfrmMain::SelectNode(int index)
{
    EndHolds();
    SelectedNode = MCore->SelectedNode = index;
    PublishPolledNodes();
}

void TfrmMain::btnOpenClick()
{
    if (ui->btnOpen->isChecked() && OpenPort()) {
        // A lost line has left the last node's program in view.
        InitProgramGrid();
        ui->btnOpen->setText(Text(txComClose));
        ui->btnSearch->setEnabled(true);
    } else {
        ClosePort();
    }
}

bool TfrmMain::OpenPort()
{
    return RunGuarded(this,
                      [this] {
                          Modbus->SetPort(Port.PortName, Port.BaudRate);
                          Modbus->Open();
                      }) &&
           Modbus->IsConnected();
}

void TfrmMain::ClosePort()
{
    Disconnect();
    InitInformationGrid();
    InitProgramGrid();
    InitStatusGrid();
    SetGridTitles();
    Editor->ClearCommandEditor();
    SetEnabled(Editor->Controls(), false);
}

// Leaves the grids showing what they showed.
void TfrmMain::Disconnect()
{
    EndHolds();
    ui->btnOpen->setChecked(false);
    ui->btnOpen->setText(Text(txComOpen));
    StopPolling();
    Modbus->Close();
    ForgetNodes();
}

void TfrmMain::ForgetNodes()
{
    TurnLightsOff();
    IOStatus->ClearNodeFrames();
    nodeSignals.clear();
    MCore->ClearNodes();
    nodeLoaded = false;
    PublishPolledNodes();
    SetConnectedUi(false);
}

void TfrmMain::OnCommunicationLost()
{
    Disconnect();
    ShowMessage(this, Text(txLineLost));
    Log(txLineLost);
}

void TfrmMain::btnSearchClick()
{
    const LongOperation search(*this);
    StopPolling();
    SetModbusMessagePump(true);
    ForgetNodes();
    ClearRunState();
    ClearMessages();
    search.ShowProgress(kMaxNodes);
    Log(txSearchStarted);
    Modbus->Timeout = kSearchTimeoutMs;

    ProbeNodes(search);
    ProgressBar->setValue(kMaxNodes);
    ui->btnSearch->setEnabled(true);
    if (Nodes->Count() == 0) {
        Log(txNoNodeFound);
        return;
    }

    Log(FoundNodesLine(QString::number(Nodes->Count())), kFoundNodesLine);
    SelectNode(0);
    ui->menuFileDownload->setEnabled(true);
    ui->rbxControlType->setEnabled(true);
    if (ControlType == ctUnicast) {
        SetConnectedUi(true);
        LoadSelectedNode();
    } else {
        SetUnicastMode(false);
    }
}

void TfrmMain::ProbeNodes(const LongOperation& search)
{
    const bool single = Port.PortType == TComPortConfigure::kSingleNode;
    const int lastId = single ? 1 : Port.PortType == TComPortConfigure::kBus ? kMaxNodes : 0;
    const std::uint16_t probed = ModbusMap->GetAddress(acInputRegisters, "CON");
    for (int id = 1; id <= lastId && !closeRequested; ++id) {
        try {
            QByteArray reply;
            if (MCore->ReadData(id, fnReadInputRegisters, probed, 1, reply) == mrOk) {
                if (single)
                    ProgressBar->setValue(kMaxNodes / 2);
                AddNode(id);
            }
            if (!single)
                search.Advance();
        } catch (const std::exception&) {
            Log("[Error] Exception error on node search");
        }
    }
}

void TfrmMain::AddNode(int nodeId)
{
    if (!MCore->ConnectNode(nodeId))
        return;
    ui->lbxNodelist->addItem(Text(txNodePrefix) + QString::number(nodeId));
    IOStatus->AddNodeFrame(nodeId);
    IOStatus->ApplyLanguage(Language->TextList);
}

void TfrmMain::lbxNodelistClick()
{
    if (!Nodes->Has(ui->lbxNodelist->currentRow()))
        return;
    SelectNode(ui->lbxNodelist->currentRow());
    LoadSelectedNode();
}

void TfrmMain::LoadSelectedNode()
{
    if (!FindSelectedNode())
        return;
    Pause(kPauseBeforeLoadMs);
    TurnLightsOff();
    for (AxisPanel* panel : axisPanels)
        panel->cbxSpdSel->setCurrentIndex(0);
    // The node before may have been running.
    SetProgramRunUi(false);
    SetJogRunUi(false, false);
    {
        const QSignalBlocker notTheUser(ui->lbxNodelist);
        ui->lbxNodelist->setCurrentRow(SelectedNode);
    }

    ClearRunState();
    QByteArray runWord;
    const std::uint16_t address = ModbusMap->GetAddress(acInputRegisters, "RUN");
    if (Modbus->ReadData(FindSelectedNode()->NodeId, fnReadInputRegisters, address, 1, runWord) == mrOk)
        DecodeRunState(runWord);
    ProgramNotPaused = true;
    ShowRunState(false, false);

    ShowNodeInformation(SelectedNode);
    Editor->FillCommandLists(FindSelectedNode()->Interpolates());
    ShowProgramGrid();
    SelectStep(0);
    ui->btnSearch->setEnabled(false);
    nodeLoaded = true;
    PollingEnabled = true;
    RunStatusThread(true);
    // Last, because it raises an error for a device file that lacks rows.
    MCore->ShowNodeSettings(SelectedNode);
}

void TfrmMain::btnIoStatusClick()
{
    IoWindowOpen = true;
    ShowInFront(*IOStatus);
}

void TfrmMain::OnIOStatusClose()
{
    IoWindowOpen = false;
}

bool TfrmMain::WriteOutputCoil(int nodeId, std::uint16_t coil, std::uint16_t value)
{
    return longOperations == 0 && MCore->WriteData(nodeId, fnWriteCoil, coil, value) == mrOk;
}

void TfrmMain::InitInformationGrid()
{
    ui->sgInformation->setColumnWidth(0, 110);
    for (const int row : {irId, irModel, irVersion})
        Cell(*ui->sgInformation, row, kValueColumn).setText({});
    ShowPulseType(0);
}

void TfrmMain::InitStatusGrid()
{
    ui->sgStatus->clearContents();
    ui->sgStatus->setColumnWidth(0, 66);
    ui->sgStatus->setColumnWidth(1, 80);
    ui->sgStatus->setColumnWidth(2, 80);
}

void TfrmMain::ShowNodeInformation(int index)
{
    const TNodeData& node = *Nodes->At(index);
    Cell(*ui->sgInformation, irId, kValueColumn).setText(QString::number(node.NodeId));
    Cell(*ui->sgInformation, irModel, kValueColumn).setText(node.Info.Model);
    Cell(*ui->sgInformation, irVersion, kValueColumn).setText(node.Info.Version.section(u'\0', 0, 0));
    ShowPulseType(node.Info.PulseType);
}

// Any type but 1 and 2 shows as empty.
void TfrmMain::ShowPulseType(int pulseType)
{
    cbxPulseType->setCurrentIndex(pulseType - 1);
    Cell(*ui->sgInformation, irPulseType, kValueColumn).setText(cbxPulseType->currentText());
}

void TfrmMain::sgInformationComboChange(int item)
{
    WithPollingHeld([&] {
        const bool written = MCore->WritePulseType(item + 1);
        TNodeData* node = FindSelectedNode();
        if (!node)
            return;
        if (written)
            node->Info.PulseType = item + 1;
        ShowPulseType(node->Info.PulseType);
    });
}
