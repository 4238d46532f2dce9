#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

// CRC-16/MODBUS. A frame carries it low byte first.
std::uint16_t Crc16(QByteArrayView bytes);

// Puts the CRC behind the bytes and returns the new length.
int AppendCrc16(QByteArray& frame);

// The check byte of Modbus ASCII: the two's complement of the sum.
std::uint8_t Lrc(QByteArrayView bytes);
