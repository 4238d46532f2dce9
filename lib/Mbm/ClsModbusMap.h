#pragma once

#include <cstdint>

constexpr int kProgramSteps = 200; // of each axis; a step takes two holding registers

// The categories of TClsModbusMap::GetAddress. 1 to 4 equal the read functions; 6 to 8 name the tables that
// can be written.
enum AddressCategory : int {
    acCoils = 1,
    acInputs = 2,
    acHoldingRegisters = 3,
    acInputRegisters = 4,
    acWriteCoil = 6,
    acWriteRegister = 7,
    acWriteRegisters = 8,
};

// The controller's registers by name. Addresses count from 0, as on the wire.
class TClsModbusMap {
public:
    // In the holding registers an axis of 'X' or 'Y' asks for that step of the axis's program, and the name
    // is ignored. Names are case-sensitive. Returns -1 when there is no such register.
    std::int16_t GetAddress(int category, const char* name, char axis = 0, int step = 0) const;

    // The same, with the table chosen by the Modbus function that reads or writes it.
    std::int16_t GetAddressForFunction(int function, const char* name, char axis = 0, int step = 0) const;
};
