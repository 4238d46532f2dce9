#include "lib/Mbm/ModbusFrame.h"

#include "lib/Mbm/Crc.h"

#include <QtEndian>

namespace {

constexpr int kShortFrameLength = 8;
constexpr int kReplyHeaderLength = 3;
constexpr int kCrcLength = 2;

void AppendWord(QByteArray& frame, std::uint16_t word)
{
    frame.append(static_cast<char>(word >> 8)).append(static_cast<char>(word & 0xFF));
}

QByteArray MakeHeader(std::uint8_t slave, std::uint8_t function, std::uint16_t address, std::uint16_t operand)
{
    QByteArray frame;
    frame.append(static_cast<char>(slave)).append(static_cast<char>(function));
    AppendWord(frame, address);
    AppendWord(frame, operand);
    return frame;
}

} // namespace

QByteArray MakeShortFrame(std::uint8_t slave, std::uint8_t function, std::uint16_t address,
                          std::uint16_t operand)
{
    QByteArray frame = MakeHeader(slave, function, address, operand);
    AppendCrc16(frame);
    return frame;
}

QByteArray MakeRegistersFrame(std::uint8_t slave, std::uint8_t function, std::uint16_t address,
                              std::span<const std::uint16_t> values)
{
    QByteArray frame = MakeHeader(slave, function, address, static_cast<std::uint16_t>(values.size()));
    frame.append(static_cast<char>(values.size_bytes()));
    for (const std::uint16_t value : values)
        AppendWord(frame, value);
    AppendCrc16(frame);
    return frame;
}

int ExpectedReplyLength(QByteArrayView request)
{
    if (request.size() < kShortFrameLength)
        return -1;
    const int quantity = qFromBigEndian<quint16>(request.data() + 4);
    switch (static_cast<std::uint8_t>(request[1])) {
    case fnReadCoils:
    case fnReadInputs:
        return kReplyHeaderLength + (quantity + 7) / 8 + kCrcLength;
    case fnReadHoldingRegisters:
    case fnReadInputRegisters:
        return kReplyHeaderLength + 2 * quantity + kCrcLength;
    case fnWriteCoil:
    case fnWriteRegister:
    case fnWriteRegisters:
        return kShortFrameLength;
    default:
        return -1;
    }
}

ReplyVerdict CheckReply(QByteArrayView request, QByteArrayView received)
{
    if (received.isEmpty())
        return {mrTimeout, " -> Timeout"};
    if (received.size() != ExpectedReplyLength(request))
        return {mrSizeError, " -> Size Error"};

    // A later failure overrides an earlier one: behind a bad CRC, id and function mean nothing.
    ReplyVerdict verdict;
    if (received[0] != request[0])
        verdict = {mrIdError, verdict.remarks + " -> ID Error"};
    if (received[1] != request[1])
        verdict = {mrFunctionError, verdict.remarks + " -> Function Error"};
    if (Crc16(received.chopped(kCrcLength)) != qFromLittleEndian<quint16>(received.last(kCrcLength).data()))
        verdict = {mrCrcError, verdict.remarks + " -> CRC Error"};
    return verdict;
}

QByteArray ReplyData(const QByteArray& reply)
{
    return reply.mid(kReplyHeaderLength, reply.size() - kReplyHeaderLength - kCrcLength);
}

std::vector<std::uint16_t> ToRegisters(QByteArrayView data)
{
    std::vector<std::uint16_t> registers;
    for (qsizetype i = 0; i + 1 < data.size(); i += 2)
        registers.push_back(qFromBigEndian<quint16>(data.data() + i));
    return registers;
}

QByteArray HexLine(const QByteArray& bytes)
{
    return bytes.isEmpty() ? QByteArray() : bytes.toHex(' ').toUpper().append(' ');
}
