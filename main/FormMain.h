#pragma once

#include "core/ClsMotionCore.h"
#include "core/ProgramEdits.h"
#include "main/ComPortConfigure.h"
#include "platform/ConfigSection.h"
#include "platform/KvThread.h"
#include "text/MainTexts.h"

#include <QMainWindow>
#include <QPointer>

#include <atomic>
#include <map>
#include <mutex>

class AxisPanel;
class HoldButton;
class QActionGroup;
class QComboBox;
class QProgressBar;
class StepEditor;
class StepEntry;
class TClsValueList;
class TfrmCalculator;
class TfrmIOStatus;
namespace Ui {
class frmMain;
}

// What the status thread hands to the UI thread.
struct TStatusMessage {
    enum Codes : std::uint8_t { smOutputCoils = 0, smMotion = 2, smLineLost = 4 };

    std::uint8_t Code = smOutputCoils;
    QByteArray Data;
    int NodeId = 0;       // of the node that the data were read from
    int CommandsSent = 0; // when the cycle began that read them
};

// The main window. Its methods lie in one file for each concern, FormMain<Concern>.cpp. All run on the UI
// thread, but for ThreadStatusExecute and what that calls.
class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    // Raises an Error when the device file cannot be loaded.
    explicit TfrmMain(const QString& configFile = ConfigFilePath());
    ~TfrmMain() override;

    TClsModbus& Link() { return *Modbus; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    enum ControlTypes { ctUnicast, ctBroadcast };
    enum RunStates { rsIdle, rsHoming, rsMoving, rsProgram };
    // A message line's id is its TextId, or one of these.
    enum { kLiteralLine = -1, kFoundNodesLine = -2 };

    // While one lives, the link may pump messages, and nothing else that uses the port or changes the node
    // list can start; broadcasts stay possible. A request to close the window waits for its end.
    class LongOperation {
    public:
        explicit LongOperation(TfrmMain& owner);
        ~LongOperation();
        LongOperation(const LongOperation&) = delete;
        LongOperation& operator=(const LongOperation&) = delete;

        // Shows the progress bar, from 0, until the operation ends.
        void ShowProgress(int maximum) const;
        void Advance() const;

    private:
        void SetOthersEnabled(bool enabled) const;

        TfrmMain& window;
        QPointer<QWidget> focused;
    };

    // --- Life and menus ---
    void FormCreate();
    void FormDestroy();
    void ArrangeWindow();
    void CreateProgressBar();
    void WireObjects();
    void WireMenus();
    void LoadSettings();
    void SaveSettings() const;
    void ApplyTimeoutRule();
    void menuFileDownloadClick();
    void menuComSetClick();
    void menuComSearchClick();
    void menuOptCalClick();
    void menuHlpAbtClick();
    void ShowRangeText(const QString& text);
    int ShowMessageBox(const QString& text, const QString& caption, int flags);

    // --- Texts ---
    const QString& Text(TextId id) const { return Language->TextList.at(id); }
    void ApplyLanguage();
    void SetWindowCaptions();
    void SetAxisCaptions(const AxisPanel& p);
    void SetHints();
    void SetOutputHint(AxisPanel& panel);
    void SetGridTitles();

    // --- Messages ---
    void WireMessages();
    void AddMessage(const QString& text);
    void AddMessageId(int id);
    // These two add a line together with its id.
    void Log(TextId id);
    void Log(const QString& line, int id = kLiteralLine);
    void ClearMessages();
    void RetranslateMessages();
    QString FoundNodesLine(const QString& count) const;
    bool lbxMessageKeyDown(const QKeyEvent& key);
    void pmenuDeleteClick();

    // --- Connection ---
    void WireConnection();
    // Null when SelectedNode lies outside the list. Any message box may let the line be lost, and the node
    // go.
    TNodeData* FindSelectedNode() const;
    void SelectNode(int index);
    void btnOpenClick();
    // Shows the reason when it fails.
    bool OpenPort();
    void ClosePort();
    void Disconnect();
    void ForgetNodes();
    void OnCommunicationLost();
    void btnSearchClick();
    void ProbeNodes(const LongOperation& search);
    void AddNode(int nodeId);
    void lbxNodelistClick();
    void LoadSelectedNode();
    void btnIoStatusClick();
    void OnIOStatusClose();
    bool WriteOutputCoil(int nodeId, std::uint16_t coil, std::uint16_t value);
    void InitInformationGrid();
    void InitStatusGrid();
    void ShowNodeInformation(int index);
    void ShowPulseType(int pulseType);
    void sgInformationComboChange(int item);

    // --- Enabling ---
    QList<QWidget*> BroadcastControls() const;
    QList<QWidget*> EditorButtons() const;
    QList<QWidget*> ProgramButtons() const;
    void SetNodeControlsEnabled(bool enabled);
    void SetConnectedUi(bool connected);
    void SetControlsEnabled(bool enabled);
    void SetUnicastMode(bool unicast);
    void SetHomingUi(bool homing);
    void SetProgramRunUi(bool running);
    void SetJogRunUi(bool xMoving, bool yMoving);
    void ShowStopped(bool enabled);

    // --- Operation ---
    void WireOperation();
    void WireAxis(AxisPanel& panel);
    void WireBroadcast();
    void WireBroadcastJog(HoldButton* button, char axis, bool cw);
    // Runs the commands with polling held; does nothing without a node.
    void WithPollingHeld(const std::function<void()>& commands);
    // Ends every held jog with its stop. Comes before anything that would keep that stop from its node.
    void EndHolds();
    void SendSpeedSelect(AxisPanel& panel);
    bool StartMove(AxisPanel& panel, bool cw);
    void EndMove(AxisPanel& panel);
    void btnResetClick();
    void rbxControlTypeClick();
    void SwitchToUnicast();
    void SwitchToBroadcast();

    // --- Status ---
    class StatusCycle;
    void RunStatusThread(bool start);
    void SetModbusMessagePump(bool on);
    void StopPolling();
    void PublishPolledNodes();
    void ThreadStatusExecute(TKvExecuteThread& thread);
    void SynchroEvent(const TStatusMessage& message);
    void DecodeRunState(const QByteArray& runWord);
    void ClearRunState();
    void TurnLightsOff();
    void ShowRunState(bool xDrive, bool yDrive);
    void ApplyRunState();
    void ReleaseRunButtons();
    void ShowErrorState(bool xError, bool yError);
    void ReportErrors(const QByteArray& errorWord);
    void ShowOutputState(bool xOut0, bool xOut1, bool yOut0, bool yOut1);
    void ShowPositionSpeed(const QByteArray& bytes);
    void ShowNodeSignals(int nodeId, const std::optional<QByteArray>& inputs, std::uint8_t coils);

    // --- Program editor ---
    void WireEditor();
    bool sgPrgmEditKeyDown(const QKeyEvent& key);
    void InitProgramGrid();
    void ShowProgramGrid();
    void RefreshProgram();
    // In the grid, the spin edit and the step editor. A step beyond the end gives the last one.
    void SelectStep(int step);
    void sgPrgmEditSelectCell(int step);
    void ShowStep(int step);
    // Empty without a node.
    Selection CollectSelection() const;

    // --- Program writes ---
    class ProgramWrite;
    bool CanEditProgram() const;
    bool Confirm(const QString& question);
    void btnPrgmEntClick();
    void btnPrgmRstClick();
    void DeleteProgramRows();
    void InsertProgramRows();
    void CopyProgramRows();
    void CutProgramRows();
    void PasteProgramRows();
    void RecalcInterpolationSteps(bool bySpeedIndex, int speedIndex);
    // These four tell whether the node acknowledged every request; WriteStep returns whether it stored.
    bool WriteStep(const StepEntry& entry, bool& written);
    bool Rewrite(const ProgramEdit& edit);
    bool WriteCut(const ProgramEdit& edit);
    bool WriteDecelerationPoints(const std::vector<int>& steps);
    void ReportWrite(bool succeeded, std::optional<TextId> completion = std::nullopt);

    const ConfigSection config;
    const std::unique_ptr<Ui::frmMain> ui;
    std::array<AxisPanel*, 2> axisPanels{};
    std::unique_ptr<StepEditor> Editor;
    QComboBox* cbxPulseType = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QActionGroup* portMenus = nullptr; // those that a long operation shuts out

    // They are destroyed from the last to the first; each uses only those before it.
    std::unique_ptr<TClsLanguage> Language;
    std::unique_ptr<TClsModbus> Modbus;
    std::unique_ptr<TClsModbusMap> ModbusMap;
    std::unique_ptr<TClsMCore> MCore;
    std::unique_ptr<TfrmCalculator> Calculator;
    std::unique_ptr<TfrmIOStatus> IOStatus;
    std::unique_ptr<TClsValueList> ValueList;
    std::unique_ptr<TKvThread> ThreadStatus;

    TComPortConfigure Port;
    int RequestSpacing = 0; // milliseconds between the writes of a long program edit
    TClsMCore::NodeList* Nodes = nullptr;
    int SelectedNode = -1;
    bool nodeLoaded = false; // since the last search
    int ControlType = ctUnicast;
    // While false, Run resumes a paused program rather than starting at the chosen step.
    bool ProgramNotPaused = true;
    bool BroadcastProgramStopped = true;

    ProgramClipboard Clipboard;
    TTList<int> MessageIds; // one for each line of lbxMessage

    int longOperations = 0;
    bool closeRequested = false;

    std::array<int, 2> shownRunState{};                     // for which the controls were last set
    std::map<int, std::array<std::uint8_t, 5>> nodeSignals; // as last read, by node id

    // Shared with the status thread, which never touches a node or a control. The arrays are for X and Y.
    std::atomic<bool> PollingEnabled = false;
    std::atomic<bool> IoWindowOpen = false;
    std::array<std::atomic<bool>, 2> JogHold{};
    std::array<std::atomic<int>, 2> RunState{};
    std::atomic<int> commandsSent = 0;
    std::mutex polledNodesLock;
    int polledNodeId = 0; // 0 for none
    std::vector<int> listedNodeIds;
};
