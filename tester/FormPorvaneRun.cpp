// The test run and the node search.

#include "tester/FormPorvane.h"

#include "platform/Pause.h"
#include "platform/widgets/MessageBoxes.h"
#include "tester/PorvaneTexts.h"
#include "ui_FormPorvane.h"

#include <QCoreApplication>

namespace {

constexpr int kSearchPauseMs = 100;

} // namespace

bool TfrmMain::IsTicked(int item) const
{
    return ui->lvNodeList->topLevelItem(item)->checkState(0) == Qt::Checked;
}

void TfrmMain::btnStartClick()
{
    int loopsLeft = ui->spnLoopCount->value();
    if (!FPort->IsOpen() || activity != Activity::Idle)
        return;
    ClearNodeResults();
    FResults.clear();
    const int nodes = ui->lvNodeList->topLevelItemCount();
    for (int item = 0; item < nodes; ++item) {
        if (IsTicked(item))
            FResults.push_back({.NodeID = item + 1});
    }
    if (FResults.empty())
        return;

    FErrorCount = 0;
    FStop = false;
    SetStatusLine(0, {});
    SetStatusLine(1, {});
    activity = Activity::Running;
    for (QWidget* control : std::initializer_list<QWidget*>{ui->btnStart, ui->btnSearch, ui->ckbxEEPROM})
        control->setEnabled(false);
    ui->menuOpen->setEnabled(false);
    ui->lightRunning->SetLit(true);

    const QStringList& texts = FLanguage->TextList;
    bool stopped = false;
    while (loopsLeft > 0 && !stopped) {
        SetStatusLine(0, texts.at(ptLoopsLeft) + QString::number(loopsLeft));
        --loopsLeft;
        // Ticks are read as the run comes to each node, so a change counts from the next one.
        for (int item = 0; item < nodes && !stopped; ++item) {
            if (!IsTicked(item))
                continue;
            for (const QByteArray& request :
                 NodeRequests(FModbusMap, item + 1, ui->ckbxEEPROM->isChecked())) {
                if ((stopped = PollNode(item + 1, request)))
                    break;
            }
        }
    }
    FStop = false;

    ShowNodeResults();
    if (!closing)
        ShowMessage(this, FLanguage->TextList.at(ptEndOfTest));
    SetStatusLine(0, FLanguage->TextList.at(ptLoopsLeft) + QString::number(loopsLeft));
    SetStatusLine(1, FLanguage->TextList.at(ptErrorCount) + QString::number(FErrorCount));
    EndActivity();
}

void TfrmMain::btnStopClick()
{
    // Start comes back when the run has finished its exchange, so that no run starts inside this one.
    FStop = true;
    ui->lightRunning->SetLit(false);
}

void TfrmMain::btnSearchClick()
{
    if (!FPort->IsOpen() || activity != Activity::Idle)
        return;
    activity = Activity::Searching;
    ClearNodeResults();
    EnableControls(false);
    ui->menuOpen->setEnabled(false);
    const int nodes = ui->lvNodeList->topLevelItemCount();
    for (int item = 0; item < nodes; ++item)
        ui->lvNodeList->topLevelItem(item)->setCheckState(0, Qt::Unchecked);

    for (int item = 0; item < nodes && FPort->IsOpen() && !closing; ++item) {
        QByteArray request;
        MakeReadRequest(FModbusMap, item + 1, kConnectionRequest, request);
        if (FPort->Write(request) == request.size()) {
            const bool answered = WaitResponse(request) == wrOk;
            ui->lvNodeList->topLevelItem(item)->setCheckState(0, answered ? Qt::Checked : Qt::Unchecked);
            AddMessage(TxLine(request));
        } else {
            CountFailure();
        }
        Pause(kSearchPauseMs);
    }
    EndActivity();
}

// Returns true when the run must end.
bool TfrmMain::PollNode(int node, const QByteArray& request)
{
    const auto result = std::ranges::find(FResults, node, &TGetResult::NodeID);
    if (result != FResults.end())
        result->Asked = true;
    AddMessage(TxLine(request));
    const bool sent = FPort->Write(request) == request.size();
    if (!sent)
        CountFailure();
    if (!sent || WaitResponse(request) != wrOk)
        MarkFailed(node);
    if (FStop || !FPort->IsOpen() || closing)
        return true;
    // A request that the port did not take has had no exchange to pause after.
    if (sent)
        Pause(FPollDelayInUse);
    return false;
}

TWaitResult TfrmMain::WaitResponse(const QByteArray& request)
{
    const QByteArray received = AwaitReply(
        FRxBuffer, request, FResTimeoutInUse, [] { QCoreApplication::processEvents(); },
        [this] { return !FPort->IsOpen(); });
    const TWaitOutcome outcome = JudgeReply(request, received);
    AddMessage(outcome.line);
    if (outcome.result != wrOk)
        CountFailure();
    return outcome.result;
}

void TfrmMain::CountFailure()
{
    ++FErrorCount;
    if (ui->ckbxStopError->isChecked()) {
        ui->lightRunning->SetLit(false);
        FStop = true;
    }
}

void TfrmMain::MarkFailed(int node)
{
    const auto result = std::ranges::find(FResults, node, &TGetResult::NodeID);
    if (result != FResults.end())
        result->Error = true;
}

void TfrmMain::EndActivity()
{
    activity = Activity::Idle;
    const bool open = FPort->IsOpen();
    EnableControls(open);
    ui->ckbxEEPROM->setEnabled(true);
    ui->menuOpen->setEnabled(true);
    ui->lightRunning->SetLit(false);
    if (closing)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TfrmMain::AddMessage(const QString& text)
{
    messages.Add(text);
}

void TfrmMain::ClearNodeResults()
{
    for (int item = 0; item < ui->lvNodeList->topLevelItemCount(); ++item) {
        ui->lvNodeList->topLevelItem(item)->setText(1, {});
        ui->lvNodeList->topLevelItem(item)->setData(1, Qt::UserRole, {});
    }
}

void TfrmMain::ShowNodeResults()
{
    for (int item = 0; item < ui->lvNodeList->topLevelItemCount(); ++item) {
        const auto result = std::ranges::find(FResults, item + 1, &TGetResult::NodeID);
        if (result == FResults.end() || !result->Asked)
            continue;
        const int textId = result->Error ? ptFail : ptOk;
        QTreeWidgetItem* node = ui->lvNodeList->topLevelItem(item);
        node->setData(1, Qt::UserRole, textId);
        node->setText(1, FLanguage->TextList.at(textId));
    }
}

// The user may have deleted the status lines; a run writes them anew.
void TfrmMain::SetStatusLine(int line, const QString& text)
{
    while (ui->lbxStatus->count() <= line)
        ui->lbxStatus->addItem(QString());
    ui->lbxStatus->item(line)->setText(text);
}
