#pragma once

#include "core/DecelPoint.h"
#include "core/DeviceData.h"
#include "core/List.h"
#include "core/NodeData.h"
#include "core/PulseScale.h"
#include "core/StepCodec.h"
#include "core/ValueListView.h"
#include "lib/Mbm/ClsModbus.h"
#include "lib/Mbm/ClsModbusMap.h"

#include <QStringList>

#include <functional>
#include <memory>

// The rates at which a node can run, in the order of their codes.
constexpr std::array<int, 5> kBaudRates = {9600, 19200, 38400, 57600, 115200};

// A command word with its operands, if any. Empty for a command that was refused.
using CommandWords = std::vector<std::uint16_t>;

struct ParameterRow;

// Raises an Error when the definition has fewer rows than the settings of both axes.
void RequireParameterRows(TDeviceData& definition);
// Puts the settings of both axes into the rows of a device definition. Raises BoundsError when it has too
// few rows.
void ShowSettings(TTList<TPropValue>& rows, const TAxisParameters& axisX, const TAxisParameters& axisY);

struct TComSearchState {
    bool Searching = false;
    bool Found = false;
    int Attempts = 0; // rates tried so far
    int BaudRate = 0; // the last of them

    bool operator==(const TComSearchState&) const = default;
};

// The motion core: the connected nodes, and everything that is said to them. It belongs to the UI thread; the
// status thread may call ReadData.
class TClsMCore {
public:
    using NodeList = TTList<std::unique_ptr<TNodeData>>;
    using CommonFlags = std::array<bool, 12>; // HOME, STROBE, X, Y, MODE0, MODE1, STEPSL0 to STEPSL5
    using AxisFlags = std::array<bool, 9>;    // STOP0 to STOP2, LMT+, LMT-, EMG, IN0, IN1, DRIVE

    enum MessageIndex {
        msgInterpolationQuestion,
        msgCheckDriveSpeed,
        msgStepNumber,
        msgRangeOfValue,
        msgPulseScaleQuestion,
        msgCalculationFailed,
    };
    enum MessageBoxType { mbOk = 0, mbOkCancel = 1 };
    enum MessageBoxResult { idOk = 1, idCancel = 2 };
    enum SettingsBlock { sbMode, sbHomeSearch, sbParameters };
    enum JogMode { jmJog, jmContinuous, jmPreset };
    enum SpeedSetting { ssMultiplier, ssAccelerationRate, ssDecelerationRate, ssStartSpeed, ssDriveSpeed };
    // The speed index after those of the four drive speeds.
    static constexpr int kFreeSpeed = 4;

    // The owner sets these two before the first request, and keeps them.
    TClsModbusMap* ModbusMap = nullptr;
    TClsModbus* Modbus = nullptr;

    // Each is called only when set.
    std::function<void(int nodeId, const CommonFlags& common, const AxisFlags& xAxis, const AxisFlags& yAxis)>
        OnInputStatus;
    std::function<void(TComSearchState state)> OnSearchProgress;
    std::function<void(const QString& text)> OnRangeText;
    std::function<void(bool bySpeedIndex, int speedIndex)> OnInterpolationParamChanged;
    // Takes a MessageBoxType and returns a MessageBoxResult.
    std::function<int(const QString& text, const QString& caption, int type)> OnMessageBox;
    // A plain box with the program's name as caption.
    std::function<void(const QString& text)> OnShowMessage;
    std::function<void()> OnRefreshProgram;

    TValueListView* ValueList = nullptr;
    TDeviceData DeviceData;
    NodeList Nodes; // in the order in which they were connected
    QStringList Messages;
    TComSearchState SearchState;
    int RequestDelay = 0; // milliseconds after each read of a connect
    int SelectedNode = 0; // an index into Nodes

    // Raises an Error when the device file cannot be loaded.
    TClsMCore();

    // Takes its Messages from the current language's texts.
    void LoadMessages(const QStringList& texts);

    // Shows the message through OnShowMessage and returns false.
    bool Refuse(const QString& message) const;
    // Says that the step's drive speed does not suit its move.
    QString StepSpeedError(int step) const;

    // The link's two requests. Every write of the program goes through here.
    TModbusResult ReadData(std::uint8_t slave, std::uint8_t function, std::uint16_t address,
                           std::uint16_t quantity, QByteArray& reply);
    TModbusResult WriteData(std::uint8_t slave, int function, std::uint16_t address, std::uint16_t value,
                            std::uint16_t registerCount = 0, std::uint8_t byteCount = 0,
                            const std::uint16_t* values = nullptr);

    // --- Nodes ---

    NodeList* GetNodes() { return &Nodes; }
    // Null when SelectedNode lies outside the list. A message box or a reply wait may free the node.
    TNodeData* FindSelectedNode();

    // Appends the node and reads it; removes it again unless every read succeeds.
    bool ConnectNode(int nodeId);
    void RemoveNode(int index);
    void ClearNodes();

    // These store a reply's data in the node being connected, which is the last of the list.
    bool CheckNodeInfo(int nodeId, const QByteArray& data);
    bool StorePulseType(int nodeId, const QByteArray& data);
    bool ParseNodeSettings(int nodeId, int kind, const QByteArray& data);
    // One block of steps; the last block of Y has the program decoded.
    bool StoreProgramWords(int nodeId, char axis, int firstStep, const QByteArray& data);
    void DecodeProgram(int nodeId);

    // Tries the rates until the node answers. A port that was open stays open, at the last rate tried.
    int OnComSearch(const QString& portName, int nodeId);

    // The four bytes of the discrete inputs, then the byte of coils 2 to 9.
    void DecodeIOStatus(int nodeId, const std::array<std::uint8_t, 5>& status) const;

    // --- Commands to the selected node ---
    // True when the node answered. Without a node, or for arguments out of range, nothing is sent.

    // Leaves out an axis that has no home search step enabled.
    bool StartHomeSearch(bool x, bool y);
    bool StopHomeSearch(bool x, bool y);
    bool Reset();
    bool ClearPosition(char axis);
    // The two speeds are sent with kFreeSpeed only.
    bool SelectJogSpeed(char axis, int speedIndex, std::uint16_t speedX, std::uint16_t speedY);
    bool JogCw(char axis, int mode, int pulses);
    bool JogCcw(char axis, int mode, int pulses);
    bool StopAxis(char axis);
    // Resumes a paused program.
    bool RunProgram(bool x, bool y);
    bool RunProgramFromStep(bool x, bool y, int step);
    bool StepProgram(bool x, bool y, int step);
    // These two return the link's own result: compare it with mrOk.
    TModbusResult PauseProgram(bool x, bool y);
    TModbusResult StopProgram(bool x, bool y);
    // The caller stores the type in the node's data.
    bool WritePulseType(int pulseType);

    // --- Commands to all nodes ---
    // No node answers. They raise PortError when the port was lost or did not take the frame.

    void BroadcastJog(char axis, bool cw);
    void BroadcastStopAxis(char axis);
    void BroadcastStartHomeSearch(bool x, bool y);
    void BroadcastStopHomeSearch(bool x, bool y);
    void BroadcastRunProgram(bool x, bool y);
    void BroadcastRunProgramFromStep(bool x, bool y, int step);
    void BroadcastStepProgram(bool x, bool y, int step);
    void BroadcastPauseProgram(bool x, bool y);
    void BroadcastStopProgram(bool x, bool y);
    // The emergency stop.
    void BroadcastStopAll();
    void BroadcastResetAll();
    void BroadcastBaudRate(int baudRate);

    // --- Parameters ---

    // Gives the list the device definition's rows and takes its events. The core must outlive the list.
    void AttachValueList(TValueListView* list);
    void SetRowsEnabled(bool enabled);
    // These two raise an Error when the device file lacks rows.
    void ShowNodeSettings(int nodeIndex);
    // Checks the value of an edited row and writes it to the selected node. A choice row has its own option.
    TPropChangeResult WriteParameter(int index, bool parsed, double value);

    // The list's two events.
    TPropChangeResult ChangeProp(TPropValue* row, int index, TPropChangeType type);
    void EnterIndex(TPropValue* row, int index);

    // --- Programs in memory ---

    static ProgramWord EncodeStep(const TNodePrgmData& step, char axis) { return EncodeWord(step, axis); }
    static bool CopyStep(TNodePrgmData& dest, const TNodePrgmData& src);
    bool ClearProgram(int nodeIndex);
    // Of the selected node.
    bool ClearStep(int stepIndex);
    // The blocks up to and including that of the step, and the steps from there to the end of those blocks.
    static int BlockCount(int step);
    static int BlockRest(int step, int blocks);

    // Shows a message when it fails.
    TDecelPointResult CalcManualDecelPoint(int speedMultiplier, int accelRate, int decelRate, int startSpeed,
                                           int driveSpeed, int centerX, int centerY, int endX, int endY,
                                           bool cw, bool fixedLineSpeed) const;
    TDecelPointResult CalcManualDecelPoint(const SpeedProfile& speeds, const CircularMove& move) const;
    // These three look at the CID, FID and RID steps of the selected node.
    bool HasInterpolationSteps();
    bool StepsUseSpeedIndex(int speed);
    // False, with the first such step, when one would need a lower drive speed if that SpeedSetting of the X
    // axis had that value. Every step is tried at drive speed 1, whichever it selects.
    bool CheckInterpolationSteps(int kind, int value, int* failedStep);

    // --- Units ---

    static QString PulseToUnitText(int numerator, int denominator, double pulses)
    {
        return PulseScale(numerator, denominator).ToText(pulses);
    }
    static int UnitToPulse(int numerator, int denominator, double units)
    {
        return PulseScale(numerator, denominator).ToPulses(units);
    }

private:
    TNodeData* FindConnectingNode(int nodeId);
    bool ReadNode(int nodeId);

    TModbusResult Send(std::uint8_t slave, const CommandWords& command);
    TModbusResult SendToSelectedNode(const CommandWords& command);
    // Has the node take over the settings that were written.
    void ApplySettings(std::uint8_t nodeId);

    void RequireParameterRows();
    // Each of these returns false for an edit that must be undone.
    bool WriteNumber(const ParameterRow& row, std::optional<double> entered);
    bool WritePosition(const ParameterRow& row, std::optional<double> entered);
    bool WriteFlag(const ParameterRow& row, int option);
    bool Store(const ParameterRow& row, int value);
    // The settings with each flag of the row's group as its row shows it.
    TAxisParameters ShownFlags(const ParameterRow& row, TAxisParameters settings);
    bool PassesInterpolationGate(SpeedSetting kind, int value);
    bool Confirms(MessageIndex question) const;

    // The words of the node being connected, for X and for Y.
    std::array<TTList<ProgramWord>, 2> programWords;
};
