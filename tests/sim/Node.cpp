#include "tests/sim/Node.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace sim {
namespace {

constexpr int kBroadcastId = 128;
constexpr int kBaudChangeId = 125;

// The two commands that change the rate number the rates differently.
const std::map<int, int> kRatesOfBroadcast = {{1, 9600}, {2, 19200}, {3, 38400}, {4, 57600}, {5, 115200}};
const std::map<int, int> kRatesOfId125 = {{1, 9600}, {3, 19200}, {4, 38400}, {5, 57600}, {6, 115200}};

enum Exception : std::uint8_t { IllegalFunction = 1, IllegalAddress = 2, IllegalValue = 3 };

struct Area {
    int function; // the one that reads it
    int first;
    int last;
};

constexpr Area kAreas[] = {{1, 2, 11},   {2, 0, 27},      {4, 100, 109},   {4, 1000, 1014}, {3, 0, 8},
                           {3, 50, 849}, {3, 1000, 1001}, {3, 1052, 1061}, {3, 1102, 1141}};

bool Exists(int function, int first, int quantity)
{
    return std::any_of(std::begin(kAreas), std::end(kAreas), [&](const Area& area) {
        return area.function == function && first >= area.first && first + quantity - 1 <= area.last;
    });
}

Bytes Refusal(int function, Exception reason)
{
    return {static_cast<std::uint8_t>(function | 0x80), reason};
}

int WordAt(const Bytes& bytes, int offset)
{
    return bytes.at(offset) << 8 | bytes.at(offset + 1);
}

std::uint16_t TwoCharacters(std::string text, int index)
{
    text.resize(2 * index + 2);
    return static_cast<std::uint8_t>(text[2 * index]) << 8 | static_cast<std::uint8_t>(text[2 * index + 1]);
}

// The counter has 24 bits.
std::uint32_t PositionBits(const Axis& axis)
{
    return static_cast<std::uint32_t>(std::llround(axis.position)) & 0xFFFFFF;
}

void ChangeRate(int& baudRate, const std::map<int, int>& rates, int word)
{
    if (word >> 8 == 0x0B && rates.contains(word & 0xFF))
        baudRate = rates.at(word & 0xFF);
}

} // namespace

Node::Node(int nodeId, std::string modelName) : id(nodeId), model(std::move(modelName))
{
    std::fill(holding.begin() + 50, holding.begin() + 850, 0xFFFF);
    // Home word, low and high speed, offset.
    const std::uint16_t home[] = {0x0105, 100, 2000, 0, 0};
    // Multiplier, two rates, start speed, drive speeds, post timers, two limits, end pulse, pulse scale.
    const std::uint16_t speeds[] = {1,   400,  400,  100,    500,  1000, 2000, 4000, 10,
                                    100, 1000, 0x7F, 0xFFFF, 0x80, 0,    100,  1,    1};
    for (const int first : {1052, 1057})
        std::copy(std::begin(home), std::end(home), holding.begin() + first);
    for (const int first : {1102, 1120})
        std::copy(std::begin(speeds), std::end(speeds), holding.begin() + first);
    holding[1138] = holding[1139] = 1000; // jerk
    holding[1141] = 2;                    // pulse type
}

void Node::SetStep(int step, std::uint32_t wordX, std::uint32_t wordY)
{
    for (const auto& [area, word] : {std::pair(50, wordX), std::pair(450, wordY)}) {
        holding.at(area + 2 * step) = word >> 16;
        holding.at(area + 2 * step + 1) = word & 0xFFFF;
    }
}

bool Node::Coil(int address) const
{
    if (address < 2 || address > 9)
        return false;
    const Axis& axis = address < 6 ? x : y;
    const bool coils[] = {axis.outputs[0], axis.outputs[1], axis.Speed() != 0, axis.errors != 0};
    return coils[(address - 2) % 4];
}

std::uint16_t Node::InputRegister(int address) const
{
    if (address < 1000)
        return address < 104 ? TwoCharacters(version, address - 100) : TwoCharacters(model, address - 104);
    const auto speed = [](const Axis& axis) { return std::min(axis.Speed(), 0xFFFF); };
    const long long signals = static_cast<long long>(inputs.to_ulong());
    // clang-format off
    const long long status[] = {
        PositionBits(x) >> 16, PositionBits(x), PositionBits(y) >> 16, PositionBits(y),
        speed(x), speed(y), x.step, y.step,
        0, 1, // SCR, CON
        signals & 0xFF, signals >> 8 & 0xFF, signals >> 16,
        y.errors << 8 | x.errors, y.RunBits() << 3 | x.RunBits(),
    };
    // clang-format on
    return static_cast<std::uint16_t>(status[address - 1000]);
}

std::optional<Bytes> Node::Receive(const Bytes& frame)
{
    Bytes request(frame.begin() + 1, frame.end());
    if (frame[0] == id) {
        Bytes reply = Serve(request);
        reply.insert(reply.begin(), frame[0]);
        return reply;
    }
    const int function = request[0];
    const bool toCommandRegister = WordAt(request, 1) == 0;
    if (frame[0] == kBaudChangeId && function == 6 && toCommandRegister) {
        ChangeRate(baudRate, kRatesOfId125, WordAt(request, 3));
    } else if (frame[0] == kBroadcastId && (function == 0x85 || function == 0x86 || function == 0x90)) {
        request[0] &= 0x7F;
        Serve(request);
        if (function == 0x86 && toCommandRegister)
            ChangeRate(baudRate, kRatesOfBroadcast, WordAt(request, 3));
    }
    return std::nullopt;
}

void Node::Advance(double seconds)
{
    x.Advance(seconds, inputs.to_ulong() & 0xFF);
    y.Advance(seconds, inputs.to_ulong() >> 8 & 0xFF);
}

Bytes Node::Serve(const Bytes& request)
{
    const int function = request[0];
    const int address = WordAt(request, 1);
    const int operand = WordAt(request, 3);
    switch (function) {
    case 1:
    case 2:
    case 3:
    case 4:
        return Read(function, address, operand);
    case 5:
        if (operand != 0xFF00 && operand != 0)
            return Refusal(function, IllegalValue);
        if (!Exists(1, address, 1))
            return Refusal(function, IllegalAddress);
        WriteCoil(address, operand != 0);
        return request;
    case 6:
        if (!Exists(3, address, 1))
            return Refusal(function, IllegalAddress);
        holding[address] = operand;
        if (address == 0)
            RunCommand(operand);
        return request;
    case 16:
        return WriteRegisters(request);
    default:
        return Refusal(function, IllegalFunction);
    }
}

Bytes Node::Read(int function, int first, int quantity) const
{
    if (quantity < 1 || quantity > 125)
        return Refusal(function, IllegalValue);
    if (!Exists(function, first, quantity))
        return Refusal(function, IllegalAddress);

    Bytes reply = {static_cast<std::uint8_t>(function), 0};
    for (int i = 0; i < quantity; ++i) {
        if (function <= 2) {
            reply.resize(3 + i / 8);
            reply.back() |= (function == 1 ? Coil(first + i) : inputs[first + i]) << i % 8;
        } else {
            const std::uint16_t value = function == 3 ? holding[first + i] : InputRegister(first + i);
            reply.push_back(value >> 8);
            reply.push_back(value & 0xFF);
        }
    }
    reply[1] = reply.size() - 2;
    return reply;
}

Bytes Node::WriteRegisters(const Bytes& request)
{
    const int first = WordAt(request, 1);
    const int quantity = WordAt(request, 3);
    if (quantity < 1 || request.at(5) != 2 * quantity)
        return Refusal(request[0], IllegalValue);
    if (!Exists(3, first, quantity))
        return Refusal(request[0], IllegalAddress);
    for (int i = 0; i < quantity; ++i)
        holding[first + i] = WordAt(request, 6 + 2 * i);
    if (first <= 1)
        RunCommand(holding[first]);
    return {request.begin(), request.begin() + 5};
}

void Node::WriteCoil(int address, bool on)
{
    if (address == 2 || address == 3)
        x.outputs[address - 2] = on;
    else if (address == 6 || address == 7)
        y.outputs[address - 6] = on;

    for (Axis* axis : {&x, &y}) {
        if (on && address == 10)
            axis->Reset();
        else if (on && address == 11)
            axis->Fail(Emergency);
    }
}

void Node::RunCommand(int word)
{
    RunAxisCommand(x, word);
    RunAxisCommand(y, word);
}

void Node::RunAxisCommand(Axis& axis, int word)
{
    const bool isX = &axis == &x;
    const int command = word >> 8;
    // Drive and speed selection have a nibble for each axis; the others a mask of axes.
    const int nibble = (isX ? word >> 4 : word) & 0xF;
    if (command == 0x01 && (nibble == 1 || nibble == 2))
        axis.Drive(nibble == 2 ? +1 : -1);
    if (command == 0x04 && nibble >= 1 && nibble <= 4)
        axis.SelectDriveSpeed(nibble);
    if (word == 0x0C01)
        axis.Reset();
    if (!(word & (isX ? 1 : 2)))
        return;

    switch (command) {
    case 0x02:
        axis.position = 0;
        return;
    case 0x05:
        return axis.Stop();
    case 0x06:
        return axis.Home();
    case 0x07:
        return axis.StopHoming();
    case 0x08:
        return axis.PauseProgram();
    case 0x09:
        return axis.StopProgram();
    case 0x0A:
        return axis.ResumeProgram();
    case 0x51:
    case 0x52:
        return axis.RunFrom(isX ? holding[2] >> 8 : holding[2] & 0xFF, command == 0x52);
    case 0x61:
        return axis.SelectFreeSpeed(holding[isX ? 2 : 3]);
    case 0x72:
        return axis.MoveBy(
            Signed24(isX ? holding[2] << 8 | holding[3] >> 8 : (holding[3] & 0xFF) << 16 | holding[4]));
    default:
        return;
    }
}

} // namespace sim
