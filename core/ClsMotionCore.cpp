// The core's life, its node list and the reading of nodes.

#include "core/ClsMotionCore.h"

#include "lib/Mbm/Trace.h"
#include "platform/NumberText.h"
#include "platform/Pause.h"
#include "text/MainTexts.h"

#include <QScopeGuard>

namespace {

struct RegisterRun {
    std::uint16_t first;
    std::uint16_t count;
};

constexpr RegisterRun kIdentification{100, 10};
constexpr int kVersionLength = 8; // the rest is the model name
// By TClsMCore::SettingsBlock.
constexpr RegisterRun kSettingsBlocks[] = {{1000, 2}, {1052, 10}, {1102, 39}};

constexpr int kPauseAfterProbeMs = 100;

// By TClsMCore::MessageIndex.
constexpr int kMessageTextIds[] = {txInterpolationQuestion, txCheckDriveSpeed,    txStepNumberError,
                                   txRangeOfValue,          txPulseScaleQuestion, txCalculationFailed};

QString ToNodeText(QByteArray bytes)
{
    for (char& byte : bytes) {
        if (byte & 0x80)
            byte = '\xFF';
    }
    return QString::fromLatin1(bytes.constData(), bytes.size());
}

template <std::size_t Count>
std::array<bool, Count> ToFlags(unsigned bits)
{
    std::array<bool, Count> flags{};
    for (std::size_t i = 0; i < Count; ++i)
        flags[i] = bits >> i & 1;
    return flags;
}

} // namespace

TClsMCore::TClsMCore()
{
    DeviceData.LoadFromFile(DeviceFilePath());
}

void TClsMCore::LoadMessages(const QStringList& texts)
{
    Messages.clear();
    for (const int id : kMessageTextIds)
        Messages.append(texts.value(id));
}

bool TClsMCore::Refuse(const QString& message) const
{
    if (OnShowMessage)
        OnShowMessage(message);
    return false;
}

QString TClsMCore::StepSpeedError(int step) const
{
    return Messages.value(msgStepNumber) + QString::number(step) + u',' + Messages.value(msgCheckDriveSpeed);
}

TModbusResult TClsMCore::ReadData(std::uint8_t slave, std::uint8_t function, std::uint16_t address,
                                  std::uint16_t quantity, QByteArray& reply)
{
    return Modbus->ReadData(slave, function, address, quantity, reply);
}

TModbusResult TClsMCore::WriteData(std::uint8_t slave, int function, std::uint16_t address,
                                   std::uint16_t value, std::uint16_t registerCount, std::uint8_t byteCount,
                                   const std::uint16_t* values)
{
    return Modbus->WriteData(slave, function, address, value, registerCount, byteCount, values);
}

TNodeData* TClsMCore::FindSelectedNode()
{
    return Nodes.Has(SelectedNode) ? Nodes.At(SelectedNode).get() : nullptr;
}

bool TClsMCore::ConnectNode(int nodeId)
{
    auto node = std::make_unique<TNodeData>();
    node->NodeId = static_cast<std::uint8_t>(nodeId);
    const int index = Nodes.Add(std::move(node));

    auto removal = qScopeGuard([&] { Nodes.Delete(index); });
    if (!ReadNode(nodeId))
        return false;
    removal.dismiss();
    return true;
}

bool TClsMCore::ReadNode(int nodeId)
{
    QByteArray data;
    const auto read = [&](std::uint8_t function, RegisterRun run) {
        // A handler that ran during the reply wait may have emptied the list.
        return ReadData(nodeId, function, run.first, run.count, data) == mrOk && FindConnectingNode(nodeId);
    };

    if (!read(fnReadInputRegisters, kIdentification) || !CheckNodeInfo(nodeId, data))
        return false;
    Pause(RequestDelay);

    if (!read(fnReadHoldingRegisters, {kPulseTypeRegister, 1}))
        return false;
    StorePulseType(nodeId, data);
    Pause(RequestDelay);

    for (const SettingsBlock kind : {sbMode, sbHomeSearch, sbParameters}) {
        if (!read(fnReadHoldingRegisters, kSettingsBlocks[kind]))
            return false;
        ParseNodeSettings(nodeId, kind, data);
        Pause(RequestDelay);
    }

    for (const char axis : kAxes) {
        for (int step = 0; step < kProgramSteps; step += kStepsPerBlock) {
            const std::uint16_t address = ModbusMap->GetAddress(acHoldingRegisters, nullptr, axis, step);
            if (!read(fnReadHoldingRegisters, {address, 2 * kStepsPerBlock}))
                return false;
            StoreProgramWords(nodeId, axis, step, data);
            Pause(RequestDelay);
        }
    }
    return true;
}

void TClsMCore::RemoveNode(int index)
{
    if (!Nodes.Delete(index))
        throw BoundsError(index, Nodes.Count());
}

void TClsMCore::ClearNodes()
{
    Nodes.Clear();
}

TNodeData* TClsMCore::FindConnectingNode(int nodeId)
{
    if (Nodes.Count() < 1 || Nodes.Count() > kMaxNodes)
        return nullptr;
    TNodeData* node = Nodes.At(Nodes.Count() - 1).get();
    return node->NodeId == nodeId ? node : nullptr;
}

bool TClsMCore::CheckNodeInfo(int nodeId, const QByteArray& data)
{
    TNodeData* node = FindConnectingNode(nodeId);
    const QString version = ToNodeText(data.left(kVersionLength));
    const QString model = ToNodeText(data.mid(kVersionLength));
    if (!node || !ParseInteger(version.section(u'\0', 0, 0)) || !FindModel(model))
        return false;
    node->Info.Version = version;
    node->Info.Model = model;
    return true;
}

bool TClsMCore::StorePulseType(int nodeId, const QByteArray& data)
{
    TNodeData* node = FindConnectingNode(nodeId);
    if (!node || data.size() < 2)
        return false;
    node->Info.PulseType = static_cast<std::uint8_t>(data[1]);
    return true;
}

bool TClsMCore::ParseNodeSettings(int nodeId, int kind, const QByteArray& data)
{
    TNodeData* node = FindConnectingNode(nodeId);
    if (!node || kind < sbMode || kind > sbParameters)
        return false;
    const std::vector<std::uint16_t> registers = ToRegisters(data);
    for (const char axis : kAxes)
        ReadSettings(node->Axis(axis), axis, kSettingsBlocks[kind].first, registers);
    return true;
}

int TClsMCore::OnComSearch(const QString& portName, int nodeId)
{
    const std::uint16_t probeAddress = ModbusMap->GetAddress(acInputRegisters, "CON");
    const bool wasOpen = Modbus->IsConnected();
    SearchState = {.Searching = true};
    const auto finish = qScopeGuard([&] {
        if (!wasOpen)
            Modbus->Close();
        SearchState = {};
    });

    if (!wasOpen) {
        Modbus->Close();
        Modbus->SetPort(portName, kBaudRates[0]);
        if (!Modbus->Open())
            return 0;
    }
    for (const int baudRate : kBaudRates) {
        Modbus->SetPort(portName, baudRate);
        ++SearchState.Attempts;
        SearchState.BaudRate = baudRate;
        TRACE_IN("TClsMCore::OnComSearch", "Current Baudrate : %d", baudRate);
        QByteArray reply;
        SearchState.Found = ReadData(nodeId, fnReadInputRegisters, probeAddress, 1, reply) == mrOk;
        Pause(kPauseAfterProbeMs);
        if (OnSearchProgress)
            OnSearchProgress(SearchState);
        if (SearchState.Found)
            break;
    }
    return 1;
}

void TClsMCore::DecodeIOStatus(int nodeId, const std::array<std::uint8_t, 5>& status) const
{
    if (!OnInputStatus)
        return;
    const auto [inputsX, inputsY, commonLow, commonHigh, coils] = status;
    const unsigned driveX = coils >> 2 & 1;
    const unsigned driveY = coils >> 6 & 1;
    OnInputStatus(nodeId, ToFlags<12>(commonHigh << 8 | commonLow), ToFlags<9>(driveX << 8 | inputsX),
                  ToFlags<9>(driveY << 8 | inputsY));
}
