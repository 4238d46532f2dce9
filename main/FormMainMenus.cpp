// The main menu and the dialogs that it opens.

#include "main/FormMain.h"

#include "download/FormDownload.h"
#include "main/FormAbout.h"
#include "main/FormCalculator.h"
#include "main/FormComSearch.h"
#include "main/FormComSet.h"
#include "platform/Pause.h"
#include "platform/TestTool.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Guarded.h"
#include "ui_FormMain.h"

#include <QActionGroup>
#include <QScopeGuard>

namespace {

constexpr int kPauseAfterBaudChangeMs = 500;
constexpr int kDownloadTimeoutMs = 1000;

} // namespace

void TfrmMain::WireMenus()
{
    Handle(ui->menuFileDownload, &QAction::triggered, this, [this] { menuFileDownloadClick(); });
    Handle(ui->menuFileExit, &QAction::triggered, this, [this] { close(); });
    Handle(ui->menuComSet, &QAction::triggered, this, [this] { menuComSetClick(); });
    Handle(ui->menuComSearch, &QAction::triggered, this, [this] { menuComSearchClick(); });
    Handle(ui->menuOptCal, &QAction::triggered, this, [this] { menuOptCalClick(); });
    Handle(ui->menuHlpAbt, &QAction::triggered, this, [this] { menuHlpAbtClick(); });
    // Nothing is reported when the test tool is missing.
    Handle(ui->menuPorvane, &QAction::triggered, this,
           [] { RaiseOrStartTestTool(QCoreApplication::applicationDirPath()); });

    portMenus = new QActionGroup(this);
    for (QAction* item : {ui->menuFileDownload, ui->menuComSet, ui->menuComSearch})
        portMenus->addAction(item);

    BindLanguageMenu(this, ui->menuLanEnglish, ui->menuLanKorean,
                     Language->GetLanguageIndex() == TClsLanguage::liKorean, [this](const QString& name) {
                         Language->SetLanguage(name);
                         ApplyLanguage();
                     });
}

// The window works on the node list itself; afterwards the selected node is shown as it now stands.
void TfrmMain::menuFileDownloadClick()
{
    if (Nodes->Count() == 0)
        return;
    EndHolds();
    RunStatusThread(false);
    // So that Cancel is taken while the nodes answer.
    const bool pumped = Modbus->PumpMessages.exchange(true);
    Modbus->Timeout = kDownloadTimeoutMs;
    const auto restore = qScopeGuard([this, pumped] {
        SetModbusMessagePump(pumped);
        ApplyTimeoutRule();
        if (ControlType == ctUnicast)
            RunStatusThread(true);
    });
    {
        TfrmDownload window(this);
        window.ModbusMap = ModbusMap.get();
        window.NodeList = Nodes;
        window.OnWriteRegisters = std::bind_front(&TClsMCore::WriteData, MCore.get());
        window.OnLongOperation = [this](const std::function<void()>& pass) {
            const LongOperation operation(*this);
            pass();
        };
        window.ApplyLanguage(Language->TextList);
        window.InitNodeList();
        window.exec();
    }
    // The nodes' data may have changed.
    if (FindSelectedNode()) {
        ShowProgramGrid();
        SelectStep(0);
        MCore->ShowNodeSettings(SelectedNode);
    }
}

void TfrmMain::menuComSetClick()
{
    TfrmComSet dialog(this);
    dialog.ApplyLanguage(Language->TextList);
    dialog.Preset(Port);

    EndHolds();
    RunStatusThread(false);
    const auto resume = qScopeGuard([this] { RunStatusThread(true); });
    if (dialog.exec() != QDialog::Accepted)
        return;

    Port = dialog.Chosen(Port);
    ApplyTimeoutRule();
    if (!Modbus->IsBaudChanged(Port.PortName, Port.BaudRate))
        return;
    const bool changed = RunGuarded(this, [this] {
        MCore->BroadcastBaudRate(Port.BaudRate);
        Pause(kPauseAfterBaudChangeMs);
        Modbus->SetPort(Port.PortName, Port.BaudRate);
    });
    if (!changed)
        ClosePort();
}

void TfrmMain::menuComSearchClick()
{
    TfrmComSearch dialog(this);
    dialog.ApplyLanguage(Language->TextList);
    dialog.OnSearch = std::bind_front(&TClsMCore::OnComSearch, MCore.get());

    EndHolds();
    if (Nodes->Count() > 0)
        RunStatusThread(false);
    const bool wasOpen = Modbus->IsConnected();
    // So that the dialog shows its progress.
    const bool pumped = Modbus->PumpMessages.exchange(true);
    MCore->OnSearchProgress = std::bind_front(&TfrmComSearch::OnSearchProgress, &dialog);
    dialog.exec();
    MCore->OnSearchProgress = nullptr;
    SetModbusMessagePump(pumped);

    // A search leaves the link on the port and at the rate that it tried last, or closed.
    if (wasOpen && !OpenPort())
        ClosePort();
    if (Nodes->Count() > 0 && ControlType == ctUnicast)
        RunStatusThread(true);
}

void TfrmMain::menuOptCalClick()
{
    ShowInFront(*Calculator);
}

void TfrmMain::menuHlpAbtClick()
{
    TAboutBox box(this);
    box.ApplyLanguage(Language->TextList);
    box.exec();
}
