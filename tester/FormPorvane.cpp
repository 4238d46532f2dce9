// Creation, settings, the port and the texts.

#include "tester/FormPorvane.h"

#include "platform/Pause.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Guarded.h"
#include "platform/widgets/MessageBoxes.h"
#include "tester/PorvaneTexts.h"
#include "ui_FormPorvane.h"

#include <QCloseEvent>
#include <QScreen>

namespace {

constexpr int kPauseAroundBaudChangeMs = 50;
constexpr int kNodes = 16;
constexpr int kNodeColumnWidth = 89;
constexpr int kResultColumnWidth = 48;
const QColor kHeaderGround(0, 0, 28);

void MakeHeader(QLabel& label)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, kHeaderGround);
    palette.setColor(QPalette::WindowText, Qt::white);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
    QFont font = label.font();
    font.setBold(true);
    label.setFont(font);
    label.setMargin(2);
}

} // namespace

TfrmMain::TfrmMain(const QString& configFile)
    : ui(new Ui::frmMain), config(configFile, "Porvane"),
      FLanguage(std::make_unique<TClsLanguage>(PorvaneTexts(), config)),
      FPort(std::make_unique<SerialPort>(
          SerialPort::Events{
              .received = [this](const QByteArray& block) { FRxBuffer.Append(block); },
              .closed =
                  [this] {
                      FRxBuffer.Wake();
                      QMetaObject::invokeMethod(
                          this, [this] { ShowPortClosed(); }, Qt::QueuedConnection);
                  },
          },
          SerialPort::ModemLines::Off))
{
    ui->setupUi(this);
    for (QLabel* header : {ui->lbNodeSelect, ui->lbComMsg, ui->lbStatus})
        MakeHeader(*header);
    ui->lvMessage->setModel(&messages);

    ui->lvNodeList->setColumnWidth(0, kNodeColumnWidth);
    ui->lvNodeList->setColumnWidth(1, kResultColumnWidth);
    ui->lvNodeList->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    for (int node = 1; node <= kNodes; ++node) {
        auto* item = new QTreeWidgetItem(ui->lvNodeList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setTextAlignment(1, Qt::AlignCenter);
    }
    ui->lbxStatus->addItems({QString(), QString()});

    ClearNodeResults();
    LoadConfig();
    WireControls();
    ApplyLanguage();
    move(screen()->availableGeometry().center() - rect().center());
}

TfrmMain::~TfrmMain()
{
    SaveConfig();
    ClosePort();
}

void TfrmMain::WireControls()
{
    Handle(ui->menuOpen, &QAction::triggered, this, [this] { menuOpenClick(); });
    Handle(ui->menuClose, &QAction::triggered, this, [this] { menuCloseClick(); });
    BindLanguageMenu(this, ui->menuLanEnglish, ui->menuLanKorean,
                     FLanguage->GetLanguageIndex() == TClsLanguage::liKorean, [this](const QString& name) {
                         FLanguage->SetLanguage(name);
                         ApplyLanguage();
                     });
    OnClick(ui->btnStart, [this] { btnStartClick(); });
    OnClick(ui->btnStop, [this] { btnStopClick(); });
    OnClick(ui->btnSearch, [this] { btnSearchClick(); });

    BuildListMenus();
}

void TfrmMain::LoadConfig()
{
    const TComPortConfigure defaults;
    FConfigure = {config.ReadText("Port", defaults.Port), config.ReadInteger("Baudrate", defaults.Baudrate),
                  config.ReadInteger("ResTimeout", defaults.ResTimeout),
                  config.ReadInteger("PollTimeout", defaults.PollTimeout)};
}

void TfrmMain::SaveConfig() const
{
    config.Write("Port", FConfigure.Port);
    config.Write("Baudrate", FConfigure.Baudrate);
    config.Write("ResTimeout", FConfigure.ResTimeout);
    config.Write("PollTimeout", FConfigure.PollTimeout);
}

void TfrmMain::ApplyLanguage()
{
    const QStringList& texts = FLanguage->TextList;
    SetCaptions(texts, {{ui->menuComPort, ptMenuComPort},
                        {ui->menuOpen, ptMenuOpen},
                        {ui->menuClose, ptMenuClose},
                        {ui->menuOption, ptMenuOption},
                        {ui->menuLan, ptMenuLanguage},
                        {ui->btnStart, ptStart},
                        {ui->btnStop, ptStop},
                        {ui->ckbxStopError, ptStopOnError},
                        {ui->ckbxEEPROM, ptEepromAccess},
                        {ui->lbLoopCount, ptLoopCount},
                        {ui->lbConnect, ptConnect},
                        {ui->lbRunning, ptRunning},
                        {ui->btnSearch, ptSearch}});
    SetCaptions(
        texts,
        {{ui->lbNodeSelect, ptNodeSelect}, {ui->lbComMsg, ptCommunicationMessages}, {ui->lbStatus, ptCount}},
        " ");
    ui->lvNodeList->setHeaderLabels({texts.at(ptNodeList), texts.at(ptResult)});
    for (int item = 0; item < ui->lvNodeList->topLevelItemCount(); ++item) {
        QTreeWidgetItem* node = ui->lvNodeList->topLevelItem(item);
        node->setText(0, texts.at(ptNode) + ' ' + QString::number(item + 1));
        // A result already shown follows the language too.
        const QVariant shown = node->data(1, Qt::UserRole);
        if (shown.isValid())
            node->setText(1, texts.at(shown.toInt()));
    }
}

void TfrmMain::SetPortSettings(const QString& port, int baud)
{
    FPort->Configure(port, baud);
}

bool TfrmMain::OpenPort()
{
    try {
        FPort->Open();
    } catch (const PortError&) {
        return false;
    }
    openPortName = FConfigure.Port;
    ui->lightConnect->SetLit(true);
    return FPort->IsOpen();
}

void TfrmMain::ClosePort()
{
    FPort->Close();
    FRxBuffer.Wake();
    ShowPortClosed();
}

// Also when the adapter has gone. A run or search under way ends after its exchange.
void TfrmMain::ShowPortClosed()
{
    if (FPort->IsOpen())
        return;
    ui->lightConnect->SetLit(false);
    EnableControls(false);
}

void TfrmMain::menuOpenClick()
{
    TfrmComOpen dialog(this);
    dialog.SetConfigure(FConfigure.Port, FConfigure.Baudrate, FConfigure.ResTimeout, FConfigure.PollTimeout);
    dialog.ApplyLanguage(FLanguage->TextList);
    if (dialog.exec() != QDialog::Accepted)
        return;

    FConfigure = dialog.GetConfigure();
    FResTimeoutInUse = FConfigure.ResTimeout;
    FPollDelayInUse = FConfigure.PollTimeout;
    if (FPort->IsOpen()) {
        ChangeBaudRate(FConfigure.Baudrate);
        return;
    }
    SetPortSettings(FConfigure.Port, FConfigure.Baudrate);
    if (OpenPort())
        EnableControls(true);
    else
        ShowMessage(this, FLanguage->TextList.at(ptCouldNotOpen));
}

// The nodes switch when they have the frame, without an answer; then the port follows.
void TfrmMain::ChangeBaudRate(int baud)
{
    const std::optional<QByteArray> frame = BaudChangeFrame(baud);
    if (FPort->BaudRate() == baud || !frame)
        return;
    FPort->Write(*frame);
    Pause(kPauseAroundBaudChangeMs);
    FPort->Configure(openPortName, baud);
    Pause(kPauseAroundBaudChangeMs);
}

void TfrmMain::menuCloseClick()
{
    ClosePort();
}

void TfrmMain::EnableControls(bool on)
{
    SetEnabled({ui->btnSearch, ui->btnStart, ui->btnStop, ui->ckbxStopError, ui->lvNodeList}, on);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (activity == Activity::Idle)
        return QMainWindow::closeEvent(event);
    closing = true;
    event->ignore();
}
