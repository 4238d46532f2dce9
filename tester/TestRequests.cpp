#include "tester/TestRequests.h"

#include "lib/Mbm/Crc.h"
#include "lib/Mbm/ModbusFrame.h"
#include "lib/Mbm/TimeCounter.h"

#include <algorithm>
#include <iterator>

using namespace std::chrono_literals;

namespace {

struct TRead {
    const char* name;
    std::uint8_t function;
    std::uint8_t quantity;
};
// By request type.
constexpr TRead kReads[] = {
    {"XOUT0", fnReadCoils, 8},
    {"XSTOP0", fnReadInputs, 28},
    {"SOFTVER", fnReadInputRegisters, 10},
    {"XPOS", fnReadInputRegisters, 8},
    {"XIN", fnReadInputRegisters, 5},
    {"CON", fnReadInputRegisters, 1},
};
constexpr int kNormalSet = 5; // types 0-4

// By block index, without an axis: the mode words, the home settings, the speed blocks up to the jerk.
constexpr TRead kSettingsBlocks[] = {
    {"XMOD", fnReadHoldingRegisters, 2},
    {"XHOM", fnReadHoldingRegisters, 10},
    {"XSM", fnReadHoldingRegisters, 38},
};
constexpr int kStepsPerBlock = 25;
constexpr std::uint8_t kProgramBlockRegisters = 2 * kStepsPerBlock;

constexpr auto kLongestPumpGap = 10ms;

QByteArray Request(const TClsModbusMap& map, int node, const TRead& read, char axis = 0, int step = 0)
{
    const auto address =
        static_cast<std::uint16_t>(map.GetAddressForFunction(read.function, read.name, axis, step));
    return MakeShortFrame(static_cast<std::uint8_t>(node), read.function, address, read.quantity);
}

struct TRateCode {
    int baudRate;
    std::uint8_t code;
};
// These codes are the test tool's own: the main program's broadcast numbers the rates differently.
constexpr TRateCode kRateCodes[] = {{9600, 1}, {19200, 3}, {38400, 4}, {57600, 5}, {115200, 6}};
constexpr std::uint8_t kBaudChangeNode = 125;
constexpr std::uint16_t kBaudChangeWord = 0x0B00;

} // namespace

int MakeReadRequest(const TClsModbusMap& map, int node, int type, QByteArray& frame)
{
    if (type < 0 || type >= static_cast<int>(std::size(kReads)))
        return 0;
    frame = Request(map, node, kReads[type]);
    return 1;
}

bool MakeParamRequest(const TClsModbusMap& map, int node, char axis, int index, QByteArray& frame)
{
    if (axis == 'X' || axis == 'Y')
        frame = Request(map, node, {nullptr, fnReadHoldingRegisters, kProgramBlockRegisters}, axis, index);
    else if (index >= 0 && index < static_cast<int>(std::size(kSettingsBlocks)))
        frame = Request(map, node, kSettingsBlocks[index]);
    else
        return false;
    return true;
}

QList<QByteArray> NodeRequests(const TClsModbusMap& map, int node, bool eepromSet)
{
    QList<QByteArray> requests;
    QByteArray frame;
    for (int type = 0; type < kNormalSet; ++type) {
        MakeReadRequest(map, node, type, frame);
        requests.append(frame);
    }
    if (!eepromSet)
        return requests;
    for (int step = 0; step < kProgramSteps; step += kStepsPerBlock) {
        for (const char axis : {'X', 'Y'}) {
            MakeParamRequest(map, node, axis, step, frame);
            requests.append(frame);
        }
    }
    for (int block = 0; block < static_cast<int>(std::size(kSettingsBlocks)); ++block) {
        MakeParamRequest(map, node, 0, block, frame);
        requests.append(frame);
    }
    return requests;
}

QString TxLine(const QByteArray& request)
{
    return "Tx : " + QString::fromLatin1(HexLine(request));
}

TWaitOutcome JudgeReply(const QByteArray& request, const QByteArray& received)
{
    const ReplyVerdict verdict = CheckReply(request, received);
    static constexpr TWaitResult kByLinkResult[] = {
        wrOk, wrOk, wrTimeout, wrIdError, wrFunctionError, wrSizeError, wrCrcError,
    };
    return {kByLinkResult[verdict.result],
            "Rx : " + QString::fromLatin1(HexLine(received) + verdict.remarks)};
}

std::optional<QByteArray> BaudChangeFrame(int baudRate)
{
    const auto rate = std::ranges::find(kRateCodes, baudRate, &TRateCode::baudRate);
    if (rate == std::end(kRateCodes))
        return std::nullopt;
    return MakeShortFrame(kBaudChangeNode, fnWriteRegister, 0, kBaudChangeWord | rate->code);
}

void TRxBuffer::Append(const QByteArray& block)
{
    {
        const std::lock_guard guard(lock);
        bytes.append(block);
    }
    changed.notify_all();
}

void TRxBuffer::Wake()
{
    {
        const std::lock_guard guard(lock);
        woken = true;
    }
    changed.notify_all();
}

QByteArray TRxBuffer::Take()
{
    const std::lock_guard guard(lock);
    return std::exchange(bytes, {});
}

void TRxBuffer::BeginWait()
{
    const std::lock_guard guard(lock);
    woken = false;
}

bool TRxBuffer::WaitForLength(int length, std::chrono::microseconds patience)
{
    std::unique_lock guard(lock);
    changed.wait_for(guard, patience, [&] { return bytes.size() == length || woken; });
    woken = false;
    return bytes.size() == length;
}

QByteArray AwaitReply(TRxBuffer& buffer, const QByteArray& request, int timeoutMs,
                      const std::function<void()>& pump, const std::function<bool()>& lineGone)
{
    const int expected = ExpectedReplyLength(request);
    TTimeCounter clock;
    clock.Start();
    // A close before this wait is seen by lineGone, not by a wake-up.
    buffer.BeginWait();
    for (;;) {
        pump();
        const auto left = std::chrono::duration<double, std::milli>(timeoutMs - clock.Elapsed(false));
        const auto patience = std::clamp(std::chrono::duration_cast<std::chrono::microseconds>(left) + 1us,
                                         0us, std::chrono::microseconds(kLongestPumpGap));
        if (buffer.WaitForLength(expected, patience) || clock.Elapsed(false) > timeoutMs || lineGone())
            return buffer.Take();
    }
}
