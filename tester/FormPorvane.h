#pragma once

#include "lib/Mbm/ClsModbusMap.h"
#include "platform/ConfigSection.h"
#include "platform/SerialPort.h"
#include "tester/FormComOpen.h"
#include "tester/MessageLog.h"
#include "tester/TestRequests.h"
#include "text/ClsLanguage.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class QListWidget;
class QMenu;
namespace Ui {
class frmMain;
}

// One node's outcome of a run.
struct TGetResult {
    int NodeID = 0;
    bool Error = false;
    bool Asked = false; // a stopped run may end before it comes to the node
};

// The test tool's window. Its methods lie in one file for each concern: FormPorvane.cpp (creation, port,
// texts), FormPorvaneRun.cpp (the run and the search) and FormPorvaneLists.cpp (the two lists). All run on
// the UI thread; the port's thread only fills the receive buffer.
class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmMain(const QString& configFile = ConfigFilePath());
    ~TfrmMain() override;

    const TMessageLog& Messages() const { return messages; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    enum class Activity { Idle, Running, Searching };

    void WireControls();
    void LoadConfig();
    void SaveConfig() const;
    void ApplyLanguage();

    void SetPortSettings(const QString& port, int baud);
    bool OpenPort();
    void ClosePort();
    void ShowPortClosed();
    void ChangeBaudRate(int baud);
    void menuOpenClick();
    void menuCloseClick();
    void EnableControls(bool on);

    void btnStartClick();
    void btnStopClick();
    void btnSearchClick();
    bool PollNode(int node, const QByteArray& request);
    TWaitResult WaitResponse(const QByteArray& request);
    void CountFailure();
    void MarkFailed(int node);
    void EndActivity();
    void AddMessage(const QString& text);
    void ClearNodeResults();
    void ShowNodeResults();
    void SetStatusLine(int line, const QString& text);
    bool IsTicked(int item) const;

    void BuildListMenus();
    QStringList SelectedMessages() const;
    QStringList SelectedStatusLines() const;
    void DeleteSelectedMessages();
    void DeleteSelectedStatusLines();
    bool HandleListKey(QObject* list, const QKeyEvent& key);

    const std::unique_ptr<Ui::frmMain> ui;
    const ConfigSection config;
    TComPortConfigure FConfigure;

    TRxBuffer FRxBuffer;
    std::vector<TGetResult> FResults;
    int FResTimeoutInUse = TComPortConfigure().ResTimeout;
    int FPollDelayInUse = TComPortConfigure().PollTimeout;
    int FErrorCount = 0;
    bool FStop = false;

    TClsModbusMap FModbusMap;
    const std::unique_ptr<TClsLanguage> FLanguage;
    TMessageLog messages;
    QMenu* pmenuMessage = nullptr;
    QMenu* pmenuStatus = nullptr;

    Activity activity = Activity::Idle;
    bool closing = false; // the window closes once the run or search has ended
    QString openPortName;
    // Last, so that its thread has ended before the buffer goes.
    const std::unique_ptr<SerialPort> FPort;
};
