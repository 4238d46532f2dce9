#include "lib/Mbm/ClsModbus.h"

#include "lib/Mbm/TimeCounter.h"
#include "lib/Mbm/Trace.h"
#include "platform/Pause.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr int kAttempts = 3;
constexpr int kPauseBeforeReadMs = 50;
constexpr double kPumpIntervalMs = 10;
constexpr double kSilenceCharacters = 3.5;

constexpr const char* kReadData = "TClsModbus::ReadData";
constexpr const char* kWriteData = "TClsModbus::WriteData";
constexpr const char* kQuery = "TClsModbus::Query";

bool OnUiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && application->thread() == QThread::currentThread();
}

bool WritesSeveralRegisters(std::uint8_t function)
{
    return function == fnWriteRegisters || function == fnBroadcastRegisters;
}

constexpr int kBitsPerCharacter = 11; // as Modbus counts them, whatever the parity

// The silence by which nodes tell frames apart. Modbus asks for no less than 1.75 ms at high rates.
std::chrono::microseconds Silence(int baudRate)
{
    const double microseconds = std::max(kSilenceCharacters * kBitsPerCharacter * 1e6 / baudRate, 1750.0);
    return std::chrono::microseconds(static_cast<long long>(std::ceil(microseconds)));
}

// The same, for the fixed pauses around a broadcast.
int SilenceMs(int baudRate)
{
    return static_cast<int>(std::ceil(static_cast<double>(Silence(baudRate).count()) / 1000));
}

} // namespace

struct TClsModbus::Attempt {
    QByteArray request;
    TTimeCounter clock;
    std::optional<TModbusResult> result; // set when the attempt has ended
    QByteArray received;
};

// One request's hold on the line. Inside another request of the same thread, it borrows that one's hold as
// soon as the attempt under way has ended. It sees the attempt out by itself: a frame left in a queue would
// wait for the handlers on the stack to return, and one of them may be showing a message box.
class TClsModbus::Turn {
public:
    explicit Turn(TClsModbus& owner) : link(owner), lock(owner.Semaphore, std::defer_lock)
    {
        if (!link.HoldsSemaphore()) {
            lock.lock();
            link.semaphoreHolder = std::this_thread::get_id();
        }
        while (link.attemptUnderWay && !link.attemptUnderWay->result)
            link.Await(*link.attemptUnderWay, link.Timeout);
    }

    ~Turn()
    {
        link.TakeReceived();
        if (lock.owns_lock())
            link.semaphoreHolder = std::thread::id();
    }

private:
    TClsModbus& link;
    std::unique_lock<std::mutex> lock;
};

TClsModbus::TClsModbus()
    : Port({.received = [this](const QByteArray& block) { OnRxBuf(block); },
            .closed = [this] { OnRxBuf({}); }}) // wakes the reply wait
{
}

bool TClsModbus::SetPort(const QString& portName, int baudRate)
{
    Port.Configure(portName, baudRate);
    return true;
}

bool TClsModbus::Open()
{
    Port.Open();
    return IsConnected();
}

bool TClsModbus::Close()
{
    Port.Close();
    return IsConnected();
}

bool TClsModbus::IsConnected() const
{
    return Port.IsOpen();
}

bool TClsModbus::IsBaudChanged(const QString& /*portName*/, int baudRate) const
{
    return IsConnected() && Port.BaudRate() != baudRate;
}

TModbusResult TClsModbus::ReadData(std::uint8_t slave, std::uint8_t function, std::uint16_t address,
                                   std::uint16_t quantity, QByteArray& reply)
{
    if (!IsConnected() || HoldsSemaphore())
        return mrPortClosed;

    const Turn turn(*this);
    Pause(kPauseBeforeReadMs);
    const QByteArray frame = MakeShortFrame(slave, function, address, quantity);
    TRACE_IN(kReadData, "Tx : %s", HexLine(frame).constData());

    TModbusResult result = mrPortClosed;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        QByteArray received;
        if (Send(frame) == frame.size())
            result = Query(frame, &received);
        if (result == mrOk) {
            reply = ReplyData(received);
            break;
        }
        TRACE_IN(kReadData, "Error, Send data again");
    }
    return result;
}

TModbusResult TClsModbus::WriteData(std::uint8_t slave, int function, std::uint16_t address,
                                    std::uint16_t value, std::uint16_t registerCount, std::uint8_t byteCount,
                                    const std::uint16_t* values)
{
    const bool broadcast = slave == kBroadcastSlave;
    if (!IsConnected() || (HoldsSemaphore() && !broadcast)) {
        if (broadcast)
            Port.ThrowIfLost();
        return mrPortClosed;
    }

    const auto code = static_cast<std::uint8_t>(function);
    const bool several = WritesSeveralRegisters(code);
    if (several && (!values || registerCount == 0 || registerCount > kMaxRegistersPerWrite ||
                    byteCount != 2 * registerCount))
        return mrPortClosed;
    const QByteArray frame = several ? MakeRegistersFrame(slave, code, address, {values, registerCount})
                                     : MakeShortFrame(slave, code, address, value);

    TRACE_IN(kWriteData, "Start Write Data");
    TModbusResult result = mrPortClosed;
    {
        const Turn turn(*this);
        TRACE_IN(kWriteData, "Tx : %s", HexLine(frame).constData());
        if (broadcast)
            Broadcast(frame);
        else
            result = WriteFrame(frame);
    }
    TRACE_IN(kWriteData, "End Write Data");
    return result;
}

void TClsModbus::OnRxBuf(const QByteArray& block)
{
    {
        const std::lock_guard lock(rxLock);
        RxBuffer.append(block);
    }
    rxChanged.notify_all();
}

bool TClsModbus::HoldsSemaphore() const
{
    return semaphoreHolder.load() == std::this_thread::get_id();
}

TModbusResult TClsModbus::WriteFrame(const QByteArray& frame)
{
    TModbusResult result = mrPortClosed;
    for (int attempt = 0; attempt < kAttempts && result != mrOk; ++attempt) {
        if (Send(frame) != frame.size())
            continue;
        result = Query(frame);
        if (result != mrOk)
            TRACE_IN(kWriteData, "Error, Send data again");
    }
    return result;
}

// No reply tells whether a broadcast was understood, so it gets its silence on both sides.
void TClsModbus::Broadcast(const QByteArray& frame)
{
    bool sent = false;
    for (int attempt = 0; attempt < kAttempts && !sent && IsConnected(); ++attempt) {
        WaitForSilence();
        sent = Send(frame, true) == frame.size();
    }
    if (sent) {
        TRACE_IN(kWriteData, "Broadcast command, %s not need a response",
                 WritesSeveralRegisters(frame[1]) ? "do" : "Do");
        Port.Drain();
        Pause(SilenceMs(Port.BaudRate()));
    }
    Port.ThrowIfLost();
    if (!sent && IsConnected())
        throw PortError("The port did not take the broadcast command.");
}

// A late reply may still be coming in. The wait lasts no longer than the longest frame, so that a node that
// babbles cannot hold back a stop.
void TClsModbus::WaitForSilence()
{
    Port.Drain();
    TakeReceived();
    for (int gap = 0; gap < kMaxFrameLength / kSilenceCharacters; ++gap) {
        Pause(SilenceMs(Port.BaudRate()));
        if (TakeReceived().isEmpty())
            return;
    }
}

// A node that hears a frame start within the silence takes it for the tail of the one before, and drops it.
// The wait lasts no longer than the longest frame, so that a node that babbles cannot hold back a stop, and
// after a broadcast's own wait for silence no longer than the silence.
int TClsModbus::Send(const QByteArray& frame, bool lineChecked)
{
    using std::chrono::microseconds;
    const int baudRate = Port.BaudRate();
    const microseconds silence = Silence(baudRate);
    const microseconds longestFrame(1'000'000LL * kMaxFrameLength * kBitsPerCharacter / baudRate);
    // Whatever came before a frame is no answer to it.
    return Port.Write(frame, {.silence = silence,
                              .patience = (lineChecked ? microseconds(0) : longestFrame) + silence,
                              .beforeSending = [this] { TakeReceived(); }});
}

TModbusResult TClsModbus::Query(const QByteArray& request, QByteArray* reply)
{
    Attempt attempt{request, {}, {}, {}};
    const QScopedValueRollback<Attempt*> underWay(attemptUnderWay, &attempt);
    const bool uiThread = OnUiThread();
    while (!attempt.result) {
        // Pumps before it looks, or a quick node would starve Cancel and Stop.
        const bool pump = uiThread && PumpMessages;
        if (pump)
            QCoreApplication::processEvents();
        if (!attempt.result)
            Await(attempt, pump ? kPumpIntervalMs : Timeout.load());
    }
    if (reply)
        *reply = attempt.received;
    return *attempt.result;
}

// Sleeps until the attempt ends, and then sets its result, or until longestMs have passed.
void TClsModbus::Await(Attempt& attempt, double longestMs)
{
    const int expected = ExpectedLength(attempt.request);
    const auto remainingMs = [&] { return Timeout - attempt.clock.Elapsed(); };

    std::unique_lock lock(rxLock);
    const std::chrono::duration<double, std::milli> wait(std::min(remainingMs(), longestMs));
    const bool ended =
        rxChanged.wait_for(lock, wait, [&] { return !IsConnected() || RxBuffer.size() == expected; });
    if (!ended && remainingMs() >= 0)
        return;
    attempt.received = RxBuffer;
    lock.unlock();

    if (!IsConnected()) {
        attempt.result = mrPortClosed;
        return;
    }
    const ReplyVerdict verdict = CheckReply(attempt.request, attempt.received);
    TRACE_IN(kQuery, "Rx : %s%s", HexLine(attempt.received).constData(), verdict.remarks.constData());
    attempt.result = verdict.result;
}

QByteArray TClsModbus::TakeReceived()
{
    const std::lock_guard lock(rxLock);
    return std::exchange(RxBuffer, {});
}
