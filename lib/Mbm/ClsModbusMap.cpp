#include "lib/Mbm/ClsModbusMap.h"

#include "lib/Mbm/ModbusFrame.h"

#include <span>
#include <string_view>

namespace {

constexpr std::int16_t kNoAddress = -1;
constexpr int kProgramAreaX = 50;
constexpr int kProgramAreaY = 450;

struct TModbusAddrInfo {
    std::string_view Name;
    std::int16_t Address;
};

// clang-format off
constexpr TModbusAddrInfo kCoils[] = {
    {"XOUT0", 2}, {"XOUT1", 3}, {"XDRIVE", 4}, {"XERROR", 5},
    {"YOUT0", 6}, {"YOUT1", 7}, {"YDRIVE", 8}, {"YERROR", 9},
    {"RST", 10}, {"ESTOP", 11},
};

constexpr TModbusAddrInfo kInputs[] = {
    {"XSTOP0", 0}, {"XSTOP1", 1}, {"XSTOP2", 2}, {"XLMT+", 3}, {"XLMT-", 4}, {"XEMG", 5},
    {"XIN0", 6}, {"XIN1", 7},
    {"YSTOP0", 8}, {"YSTOP1", 9}, {"YSTOP2", 10}, {"YLMT+", 11}, {"YLMT-", 12}, {"YEMG", 13},
    {"YIN0", 14}, {"YIN1", 15},
    {"HOME", 16}, {"STROBE", 17}, {"X", 18}, {"Y", 19}, {"MODE0", 20}, {"MODE1", 21},
    {"STEPSL0", 22}, {"STEPSL1", 23}, {"STEPSL2", 24}, {"STEPSL3", 25}, {"STEPSL4", 26}, {"STEPSL5", 27},
};

constexpr TModbusAddrInfo kInputRegisters[] = {
    {"SOFTVER", 100}, {"MODEL", 104},
    {"XPOS", 1000}, {"YPOS", 1002}, {"XSPR", 1004}, {"YSPR", 1005}, {"XIDC", 1006}, {"YIDC", 1007},
    {"SCR", 1008}, {"CON", 1009}, {"XIN", 1010}, {"YIN", 1011}, {"PARALLEL", 1012},
    {"ERROR", 1013}, {"RUN", 1014},
};

// A 24-bit value takes two registers; its entry names the first.
constexpr TModbusAddrInfo kHoldingRegisters[] = {
    {"RUN0", 0}, {"RUN1", 1}, {"OUT", 8},
    {"XMOD", 1000}, {"YMOD", 1001},
    {"XHOM", 1052}, {"XHSL", 1053}, {"XHSH", 1054}, {"XHSO", 1055},
    {"YHOM", 1057}, {"YHSL", 1058}, {"YHSH", 1059}, {"YHSO", 1060},
    {"XSM", 1102}, {"XAR", 1103}, {"XDR", 1104}, {"XSS", 1105},
    {"XDS1", 1106}, {"XDS2", 1107}, {"XDS3", 1108}, {"XDS4", 1109},
    {"XPT1", 1110}, {"XPT2", 1111}, {"XPT3", 1112},
    {"XSL+", 1113}, {"XSL-", 1115}, {"XEPW", 1117}, {"XPSN", 1118}, {"XPSD", 1119},
    {"YSM", 1120}, {"YAR", 1121}, {"YDR", 1122}, {"YSS", 1123},
    {"YDS1", 1124}, {"YDS2", 1125}, {"YDS3", 1126}, {"YDS4", 1127},
    {"YPT1", 1128}, {"YPT2", 1129}, {"YPT3", 1130},
    {"YSL+", 1131}, {"YSL-", 1133}, {"YEPW", 1135}, {"YPSN", 1136}, {"YPSD", 1137},
    {"X_ACAC", 1138}, {"Y_ACAC", 1139},
};
// clang-format on

std::int16_t Find(std::span<const TModbusAddrInfo> table, const char* name)
{
    for (const TModbusAddrInfo& entry : table) {
        if (name && entry.Name == name)
            return entry.Address;
    }
    return kNoAddress;
}

std::int16_t FindHoldingRegister(const char* name, char axis, int step)
{
    if (axis != 'X' && axis != 'Y')
        return Find(kHoldingRegisters, name);
    if (step < 0 || step >= kProgramSteps)
        return kNoAddress;
    return static_cast<std::int16_t>((axis == 'X' ? kProgramAreaX : kProgramAreaY) + 2 * step);
}

} // namespace

std::int16_t TClsModbusMap::GetAddress(int category, const char* name, char axis, int step) const
{
    switch (category) {
    case acCoils:
    case acWriteCoil:
        return Find(kCoils, name);
    case acInputs:
        return Find(kInputs, name);
    case acHoldingRegisters:
    case acWriteRegister:
    case acWriteRegisters:
        return FindHoldingRegister(name, axis, step);
    case acInputRegisters:
        return Find(kInputRegisters, name);
    default:
        return kNoAddress;
    }
}

std::int16_t TClsModbusMap::GetAddressForFunction(int function, const char* name, char axis, int step) const
{
    switch (function) {
    case fnReadCoils:
    case fnReadInputs:
    case fnReadHoldingRegisters:
    case fnReadInputRegisters:
        return GetAddress(function, name, axis, step);
    case fnWriteCoil:
        return GetAddress(acWriteCoil, name);
    case fnWriteRegister:
    case fnWriteRegisters:
        return GetAddress(acWriteRegisters, name, axis, step);
    default:
        return kNoAddress;
    }
}
