#pragma once

#include "tests/sim/Axis.h"

#include <bitset>
#include <optional>
#include <string>

namespace sim {

using Bytes = std::vector<std::uint8_t>;

inline const std::array<std::string, 4> kModels = {"ZRK-4TQK-485", "ZRK-4TQK-USB", "ZRK-4TQW-485",
                                                   "ZRK-4TQW-USB"};

// One controller, with usable settings and an empty program. Tests may change every public field.
class Node {
public:
    const int id;
    int baudRate = 9600;
    std::string version = "20260115";
    std::string model;
    HoldingRegisters holding{};
    std::bitset<28> inputs;
    Axis x{holding, {.mode = 1000, .home = 1052, .speeds = 1102, .program = 50}};
    Axis y{holding, {.mode = 1001, .home = 1057, .speeds = 1120, .program = 450}};

    Node(int nodeId, std::string modelName);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    void SetStep(int step, std::uint32_t wordX, std::uint32_t wordY);
    bool Coil(int address) const;
    std::uint16_t InputRegister(int address) const;

    // Acts on a frame that it could hear, given without its CRC. Returns the reply, likewise, if one is due.
    std::optional<Bytes> Receive(const Bytes& frame);
    void Advance(double seconds);

private:
    // These work on the part of a frame behind the slave address.
    Bytes Serve(const Bytes& request);
    Bytes Read(int function, int first, int quantity) const;
    Bytes WriteRegisters(const Bytes& request);

    void WriteCoil(int address, bool on);
    void RunCommand(int word);
    void RunAxisCommand(Axis& axis, int word);
};

} // namespace sim
