#pragma once

// Modbus RTU frames as bytes, apart from any port.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <span>
#include <vector>

enum ModbusFunction : std::uint8_t {
    fnReadCoils = 1,
    fnReadInputs = 2,
    fnReadHoldingRegisters = 3,
    fnReadInputRegisters = 4,
    fnWriteCoil = 5,
    fnWriteRegister = 6,
    fnWriteRegisters = 16,
    // The controllers' own broadcast: the usual function with its top bit set, sent to kBroadcastSlave.
    fnBroadcastCoil = 0x85,
    fnBroadcastRegister = 0x86,
    fnBroadcastRegisters = 0x90,
};

constexpr std::uint8_t kBroadcastSlave = 128;
constexpr std::uint16_t kCoilOn = 0xFF00;
constexpr int kMaxFrameLength = 256;
constexpr int kMaxRegistersPerWrite = 123; // the most that fit in one frame

enum TModbusResult : int {
    mrPortClosed = 0, // nothing was exchanged; also the result of every broadcast
    mrOk = 1,
    mrTimeout = 2,
    mrIdError = 3,
    mrFunctionError = 4,
    mrSizeError = 5, // an exception reply ends here too
    mrCrcError = 6,
};

// The 8-byte frame of every read (operand: the quantity) and every single write (operand: the value).
QByteArray MakeShortFrame(std::uint8_t slave, std::uint8_t function, std::uint16_t address,
                          std::uint16_t operand);

QByteArray MakeRegistersFrame(std::uint8_t slave, std::uint8_t function, std::uint16_t address,
                              std::span<const std::uint16_t> values);

// -1 for a function that has no reply.
int ExpectedReplyLength(QByteArrayView request);

struct ReplyVerdict {
    TModbusResult result = mrOk;
    QByteArray remarks; // " -> CRC Error" and the like, for the log line
};

// Judges what had been received when the wait for the reply ended.
ReplyVerdict CheckReply(QByteArrayView request, QByteArrayView received);

// A read reply without its slave, function, byte count and CRC.
QByteArray ReplyData(const QByteArray& reply);

// The registers in a reply's data, which holds each high byte first.
std::vector<std::uint16_t> ToRegisters(QByteArrayView data);

// Each byte as two upper-case hex digits and a blank.
QByteArray HexLine(const QByteArray& bytes);
