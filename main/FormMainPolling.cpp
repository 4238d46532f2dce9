// The status thread: starting and stopping it, and its cycle of reads.

#include "main/FormMain.h"

#include "lib/Mbm/Trace.h"
#include "platform/Pause.h"
#include "platform/widgets/Guarded.h"

#include <bit>

namespace {

constexpr int StatusPollInterval = 30; // milliseconds
constexpr int StatusFailLimit = 10;
constexpr int StatusThreadStopTimeout = 2000; // milliseconds

constexpr const char* kExecute = "TfrmMain::ThreadStatusExecute";

struct StatusRead {
    const char* title; // in the trace
    std::uint8_t function;
    std::uint16_t first;
    std::uint16_t count;
};
constexpr StatusRead kRunWord{"Run Status", fnReadInputRegisters, 1014, 1};
constexpr StatusRead kOutputCoils{"Output Status", fnReadCoils, 2, 8};
constexpr StatusRead kMotion{"Speed,Position,Reg No.", fnReadInputRegisters, 1000, 8};
constexpr StatusRead kInputs{"Input Status", fnReadInputs, 0, 28};

} // namespace

// Lives on the status thread. It knows the nodes by their ids only, since a read can outlast the stop wait
// and with it the node list.
class TfrmMain::StatusCycle {
public:
    StatusCycle(TfrmMain& owner, TKvExecuteThread& worker) : window(owner), thread(worker) {}

    void Run()
    {
        const int commandsSent = window.commandsSent;
        requests = 0;
        PollSelectedNode(kRunWord, [&](int nodeId, const QByteArray& data) {
            const std::lock_guard lock(window.polledNodesLock);
            if (nodeId == window.polledNodeId)
                window.DecodeRunState(data);
        });
        PollSelectedNode(kOutputCoils, [&](int nodeId, const QByteArray& data) {
            HandOver({TStatusMessage::smOutputCoils, data, nodeId, commandsSent});
        });
        PollSelectedNode(kMotion, [&](int nodeId, const QByteArray& data) {
            HandOver({TStatusMessage::smMotion, data, nodeId, commandsSent});
        });
        if (window.PollingEnabled && window.IoWindowOpen)
            PollEveryNode();

        if (failures >= StatusFailLimit) {
            failures = 0;
            HandOver({TStatusMessage::smLineLost, {}});
        }
        if (requests == 0)
            thread.Idle(StatusPollInterval);
    }

private:
    using Receiver = std::function<void(int nodeId, const QByteArray& data)>;

    void PollSelectedNode(const StatusRead& read, const Receiver& receive)
    {
        std::unique_lock lock(window.polledNodesLock);
        const int nodeId = window.polledNodeId;
        lock.unlock();
        if (window.PollingEnabled && nodeId != 0)
            Poll(nodeId, read, receive);
    }

    void PollEveryNode()
    {
        std::unique_lock lock(window.polledNodesLock);
        const std::vector<int> nodeIds = window.listedNodeIds;
        lock.unlock();
        for (const int nodeId : nodeIds) {
            std::optional<QByteArray> inputs;
            Poll(nodeId, kInputs, [&](int, const QByteArray& data) { inputs = data; });
            Poll(nodeId, kOutputCoils, [&](int, const QByteArray& coils) {
                Synchronize([=, &owner = window] { owner.ShowNodeSignals(nodeId, inputs, coils.at(0)); });
            });
        }
    }

    void Poll(int nodeId, const StatusRead& read, const Receiver& receive)
    {
        if (thread.Terminated())
            return;
        TRACE_IN(kExecute, "-------------------- [%s] --------------------", read.title);
        ++requests;
        ++failures;
        try {
            if (window.MCore->ReadData(nodeId, read.function, read.first, read.count, reply) == mrOk) {
                receive(nodeId, reply);
                failures = 0;
            }
        } catch (const std::exception& error) {
            TRACE_IN(kExecute, "%s", error.what());
        }
        // Also the one moment at which a waiting command is sure to get the line.
        Pause(StatusPollInterval);
    }

    void HandOver(const TStatusMessage& message)
    {
        Synchronize([message, &owner = window] { owner.SynchroEvent(message); });
    }

    void Synchronize(const std::function<void()>& function)
    {
        thread.Synchronize([function, &owner = window] { RunGuarded(&owner, function); });
    }

    TfrmMain& window;
    TKvExecuteThread& thread;
    QByteArray reply;
    int requests = 0; // in this cycle
    int failures = 0; // since the last success
};

void TfrmMain::ThreadStatusExecute(TKvExecuteThread& thread)
{
    StatusCycle cycle(*this, thread);
    while (!thread.Terminated())
        cycle.Run();
    TRACE_IN(kExecute, "End of thread");
}

// While the thread runs, the pump is off, so that no handler runs inside a command.
void TfrmMain::RunStatusThread(bool start)
{
    if (start) {
        SetModbusMessagePump(false);
        ThreadStatus->Start();
    } else if (ThreadStatus->GetRuning()) {
        ThreadStatus->Stop();
        ThreadStatus->WaitForEnd(StatusThreadStopTimeout);
        SetModbusMessagePump(true);
    }
}

void TfrmMain::SetModbusMessagePump(bool on)
{
    Modbus->PumpMessages = on;
}

void TfrmMain::StopPolling()
{
    PollingEnabled = false;
    RunStatusThread(false);
}

void TfrmMain::PublishPolledNodes()
{
    const std::lock_guard lock(polledNodesLock);
    polledNodeId = FindSelectedNode() ? FindSelectedNode()->NodeId : 0;
    listedNodeIds.clear();
    for (const auto& node : *Nodes)
        listedNodeIds.push_back(node->NodeId);
}

// Each axis has three bits: home search, move, program. The highest decides.
void TfrmMain::DecodeRunState(const QByteArray& runWord)
{
    for (const int axis : {0, 1}) {
        const unsigned bits = ToRegisters(runWord).at(0) >> 3 * axis & 7;
        const int state = static_cast<int>(std::bit_width(bits));
        // A held jog must leave its own button enabled.
        RunState[axis] = state == rsMoving && JogHold[axis] ? rsIdle : state;
    }
}
