// The main window's life: its objects, its settings and its shutdown.

#include "main/FormMain.h"

#include "main/FormCalculator.h"
#include "main/FormIOStatus.h"
#include "main/StepEditor.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Guarded.h"
#include "platform/widgets/MessageBoxes.h"
#include "ui/ClsValueList.h"
#include "ui_FormMain.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kStatusPanelWidth = 100;
constexpr int kRequestPauseMs = 100;

} // namespace

TfrmMain::TfrmMain(const QString& configFile) : config(configFile, "Quillanberry"), ui(new Ui::frmMain)
{
    ui->setupUi(this);
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    FormDestroy();
}

void TfrmMain::FormCreate()
{
    MCore = std::make_unique<TClsMCore>();
    ValueList = std::make_unique<TClsValueList>(ui->pnlProp);
    IOStatus = std::make_unique<TfrmIOStatus>(this);
    Language = std::make_unique<TClsLanguage>(MainTexts(), config);
    ModbusMap = std::make_unique<TClsModbusMap>();
    Calculator = std::make_unique<TfrmCalculator>(this);
    Modbus = std::make_unique<TClsModbus>();
    ThreadStatus = std::make_unique<TKvThread>();
    Editor = std::make_unique<StepEditor>(*ui);
    Nodes = MCore->GetNodes();

    ArrangeWindow();
    CreateProgressBar();
    WireObjects();
    WireMenus();
    WireMessages();
    WireConnection();
    WireOperation();
    WireBroadcast();
    WireEditor();

    InitProgramGrid();
    InitInformationGrid();
    InitStatusGrid();
    ApplyLanguage();
    SetConnectedUi(false);
    SetEnabled(BroadcastControls(), false);
    LoadSettings();
    ApplyTimeoutRule();
}

void TfrmMain::FormDestroy()
{
    EndHolds();
    PollingEnabled = false;
    ThreadStatus->Stop();
    SaveSettings();
    // Ends a read under way at once, rather than after its attempts, and with it the status thread.
    Modbus->Close();
    ThreadStatus.reset();
    // The controls outlive this part of the window, and some of them signal as they go.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void TfrmMain::ArrangeWindow()
{
    axisPanels = {ui->axisPanelX, ui->axisPanelY};
    for (const char axis : kAxes)
        axisPanels[AxisIndex(axis)]->SetAxis(axis);
    ValueList->setObjectName("ValueList");
    ui->propertyHost->addWidget(ValueList.get());

    // Room that the window gains goes to the operation pages.
    ui->pnlPivot->setStretchFactor(1, 1);
    ui->pnlPivot->setSizes({125, 585, 300});
    ui->splitRows->setStretchFactor(0, 1);
    ui->splitRows->setSizes({620, 105});
    move(screen()->availableGeometry().center() - rect().center());
}

void TfrmMain::CreateProgressBar()
{
    auto* maker = new QLabel("Velmarin");
    maker->setAlignment(Qt::AlignCenter);
    auto* progressPanel = new QWidget;
    for (QWidget* panel : {static_cast<QWidget*>(maker), progressPanel}) {
        panel->setFixedSize(kStatusPanelWidth, maker->sizeHint().height());
        ui->sbStatusBar->addWidget(panel);
    }
    ProgressBar = new QProgressBar(progressPanel);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setTextVisible(false);
    ProgressBar->setGeometry(progressPanel->rect().adjusted(2, 0, -2, 0));
    ProgressBar->hide();
}

void TfrmMain::WireObjects()
{
    MCore->AttachValueList(ValueList.get());
    // Tab goes down the columns from left to right, and to the messages below them last. It takes the
    // list's editors as one, now that the list has rows and with them an editor for the focus.
    QWidget::setTabOrder(ValueList.get(), ui->lbxMessage);
    MCore->Modbus = Modbus.get();
    MCore->ModbusMap = ModbusMap.get();
    MCore->OnInputStatus = std::bind_front(&TfrmIOStatus::UpdateInputs, IOStatus.get());
    MCore->OnRangeText = std::bind_front(&TfrmMain::ShowRangeText, this);
    MCore->OnInterpolationParamChanged = std::bind_front(&TfrmMain::RecalcInterpolationSteps, this);
    MCore->OnRefreshProgram = std::bind_front(&TfrmMain::RefreshProgram, this);
    MCore->OnMessageBox = std::bind_front(&TfrmMain::ShowMessageBox, this);
    MCore->OnShowMessage = std::bind_front(ShowMessage, this);
    IOStatus->OnWriteOutput = std::bind_front(&TfrmMain::WriteOutputCoil, this);
    IOStatus->OnWindowClose = std::bind_front(&TfrmMain::OnIOStatusClose, this);
    Calculator->OnCalcDecelPoint = [this](auto... inputs) { return MCore->CalcManualDecelPoint(inputs...); };
    ThreadStatus->OnExecute = std::bind_front(&TfrmMain::ThreadStatusExecute, this);
}

void TfrmMain::LoadSettings()
{
    Port = {config.ReadText("Type", Port.PortType), config.ReadText("Port", Port.PortName),
            config.ReadInteger("Baudrate", Port.BaudRate)};
}

void TfrmMain::SaveSettings() const
{
    config.Write("Type", Port.PortType);
    config.Write("Port", Port.PortName);
    config.Write("Baudrate", Port.BaudRate);
}

void TfrmMain::ApplyTimeoutRule()
{
    Modbus->Timeout = Port.BaudRate == 9600 ? 1000 : 500;
    RequestSpacing = kRequestPauseMs;
    MCore->RequestDelay = kRequestPauseMs;
}

void TfrmMain::ShowRangeText(const QString& text)
{
    ui->lbRange->setText(text);
}

int TfrmMain::ShowMessageBox(const QString& text, const QString& caption, int flags)
{
    return ShowWarning(this, text, caption, flags == TClsMCore::mbOkCancel) ? TClsMCore::idOk
                                                                            : TClsMCore::idCancel;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    EndHolds();
    closeRequested = longOperations > 0;
    event->setAccepted(!closeRequested);
    if (!closeRequested) {
        // The shutdown ends the thread without waiting for a node that has fallen silent.
        PollingEnabled = false;
        ThreadStatus->Stop();
        IOStatus->close();
        Calculator->close();
    }
}

bool TfrmMain::eventFilter(QObject* object, QEvent* event)
{
    bool handled = false;
    RunGuarded(this, [&] {
        if (object == ui->lbxMessage && event->type() == QEvent::KeyPress)
            handled = lbxMessageKeyDown(*static_cast<QKeyEvent*>(event));
        if (object == ui->sgPrgmEdit && event->type() == QEvent::KeyPress)
            handled = sgPrgmEditKeyDown(*static_cast<QKeyEvent*>(event));

        // The list signals only a change of its row, but a click on the selected node loads that too.
        if (object == ui->lbxNodelist->viewport() && event->type() == QEvent::MouseButtonPress) {
            const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
            const QModelIndex clicked = ui->lbxNodelist->indexAt(point);
            handled = ui->lbxNodelist->isEnabled() && clicked.isValid() && clicked.row() == SelectedNode;
            if (handled)
                lbxNodelistClick();
        }

        for (AxisPanel* panel : axisPanels) {
            if (object == panel->lbeOut &&
                (event->type() == QEvent::Enter || event->type() == QEvent::ToolTip))
                SetOutputHint(*panel);
        }
    });
    return handled;
}

TfrmMain::LongOperation::LongOperation(TfrmMain& owner) : window(owner), focused(owner.focusWidget())
{
    window.EndHolds();
    // Qt would pass the focus on to whichever button stays enabled.
    if (focused)
        focused->clearFocus();
    ++window.longOperations;
    SetOthersEnabled(false);
}

TfrmMain::LongOperation::~LongOperation()
{
    if (--window.longOperations > 0)
        return;
    window.ProgressBar->hide();
    SetOthersEnabled(true);
    if (focused && !window.focusWidget())
        focused->setFocus();
    if (!std::exchange(window.closeRequested, false))
        return;
    // An operation that ends in an error box keeps the window open, or nobody would see that it failed.
    QTimer::singleShot(0, &window, [&owner = window] {
        if (!QApplication::activeModalWidget())
            owner.close();
    });
}

void TfrmMain::LongOperation::ShowProgress(int maximum) const
{
    window.ProgressBar->setRange(0, maximum);
    window.ProgressBar->setValue(0);
    window.ProgressBar->show();
}

void TfrmMain::LongOperation::Advance() const
{
    window.ProgressBar->setValue(window.ProgressBar->value() + 1);
}

// Through their containers, so that each control keeps its own state, whatever the operation does to that.
void TfrmMain::LongOperation::SetOthersEnabled(bool enabled) const
{
    const Ui::frmMain& form = *window.ui;
    SetEnabled({form.pnlConnection, form.pnlNodes, form.pnlIdentity, form.tsJog, form.tsPrgm, form.pnlProp},
               enabled);
    window.portMenus->setEnabled(enabled);
}
