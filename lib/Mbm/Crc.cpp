#include "lib/Mbm/Crc.h"

#include <array>
#include <numeric>

namespace {

constexpr std::uint16_t kReflectedPolynomial = 0xA001;

constexpr auto kCrcTable = [] {
    std::array<std::uint16_t, 256> table{};
    for (unsigned byte = 0; byte < table.size(); ++byte) {
        unsigned crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (crc & 1 ? kReflectedPolynomial : 0);
        table[byte] = static_cast<std::uint16_t>(crc);
    }
    return table;
}();

} // namespace

std::uint16_t Crc16(QByteArrayView bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (const char byte : bytes)
        crc = (crc >> 8) ^ kCrcTable[(crc ^ byte) & 0xFF];
    return crc;
}

int AppendCrc16(QByteArray& frame)
{
    const std::uint16_t crc = Crc16(frame);
    frame.append(static_cast<char>(crc & 0xFF)).append(static_cast<char>(crc >> 8));
    return static_cast<int>(frame.size());
}

std::uint8_t Lrc(QByteArrayView bytes)
{
    return static_cast<std::uint8_t>(0U - std::accumulate(bytes.begin(), bytes.end(), 0U));
}
