#pragma once

// A node's registers with every command in its program, and settings at the edges of their registers.

#include "core/NodeData.h"
#include "core/StepCodec.h"

#include <array>
#include <cstdint>
#include <utility>

namespace sample {

using Registers = std::array<std::uint16_t, 1142>;

// The X and Y words of the first steps; the rest are empty. X has 1000/3 pulses to the unit, Y 10.
constexpr std::pair<std::uint32_t, std::uint32_t> kProgram[] = {
    {0xEB0005DC, 0xE5FFFF06}, //  0 ABS P[4.5] S[2] T[1] E[1] B[1] | ABS P[-25.0] S[3] T[0] E[1]
    {0x9EFFFFF9, 0x9000014D}, //  1 INC P[-0.02] S[4] T[3] E[0] B[0] | INC P[33.3] S[1] T[2] E[0]
    {0x31000000, 0x11000000}, //  2 HOM E[1] B[1] | HOM E[0]
    {0x710003E8, 0x10FFF830}, //  3 LID EX[3] EY[-200.0] F[1] S[2] T[0] E[1]
    {0x440010E1, 0x20FFFFFF}, //  4 CID R[13] F[0] S[1] T[1] E[0]
    {0x405BCD15, 0x70070000}, //  5   with M 123456789
    {0x6F0001F4, 0x30FFFDA8}, //  6 FID CX[1.5] CY[-60.0] EX[2.1] EY[-80.0] F[0] S[4] T[3] E[1]
    {0x400002BC, 0x40FFFCE0}, //  7
    {0x40FFFFFB, 0x80FF0000}, //  8   with M -5
    {0x7AFFFF9C, 0x500000C8}, //  9 RID CX[-0.3] CY[20.0] EX[0.9] EY[40.0] F[1] S[3] T[2] E[1]
    {0x4000012C, 0x60000190}, // 10
    {0x4000004D, 0x90000000}, // 11   with M 77
    {0x0900FFFF, 0x09000001}, // 12 TIM T[65535] | TIM T[1]
    {0x050000FA, 0x05000000}, // 13 JMP R[250] | JMP R[0]
    {0x06FF0000, 0x06030000}, // 14 REP C[255] | REP C[3]
    {0x07000000, 0x07000000}, // 15 RPE | RPE
    {0x020E00C7, 0x02000001}, // 16 ICJ P[14] R[199] | ICJ P[0] R[1]
    {0x0A050000, 0x0A3F0000}, // 17 IRD P[5] | IRD P[63]
    {0x03830000, 0x03000000}, // 18 OPC P[3] C[1] | OPC P[0] C[0]
    {0x048203E8, 0x0401FFFF}, // 19 OPT P[2] T[1000] C[1] | OPT P[1] T[65535] C[0]
    {0x0B000000, 0x0B000000}, // 20 NOP | NOP
    {0x08000000, 0x08000000}, // 21 END | END
    {0x817FFFFF, 0xFFFFFFFF}, // 22 ABS at the highest position, which the grid rounds beyond it
};

// Address and value.
constexpr std::pair<int, std::uint16_t> kSettings[] = {
    {1000, 0x0315}, {1001, 0x00A0}, // modes
    {1052, 0x1C0B}, {1053, 100},    {1054, 2000},   {1055, 0x00FF},
    {1056, 0xFFFF}, // X home, offset -1
    {1057, 0x0100}, {1058, 50},     {1059, 60},     {1060, 0x0001},
    {1061, 0xE240}, // Y home, 123456
    {1102, 300},    {1103, 150},    {1104, 250},    {1105, 10},
    {1106, 1000},   {1107, 2000},   {1108, 3000},   {1109, 8000},
    {1110, 0},      {1111, 65535},  {1112, 7},      {1113, 0x007F},
    {1114, 0xFFFF}, {1115, 0x0080}, {1116, 0x0000}, // X limits 8388607, -8388608
    {1117, 5},      {1118, 1000},   {1119, 3},      {1120, 1},
    {1121, 1},      {1122, 8000},   {1123, 1},      {1124, 2},
    {1125, 3},      {1126, 4},      {1127, 5},      {1128, 6},
    {1129, 7},      {1130, 8},      {1131, 0x0000}, {1132, 0x3039},
    {1133, 0x00FF}, {1134, 0xCFC7}, // Y limits 12345, -12345
    {1135, 65535},  {1136, 10},     {1137, 1},      {1138, 12345},
    {1139, 1}, // jerk of X and of Y
};

inline Registers Node()
{
    Registers registers{};
    for (int step = 0; step < 200; ++step) {
        const auto [x, y] = step < static_cast<int>(std::size(kProgram))
                                ? kProgram[step]
                                : std::pair(0xFFFFFFFFU, 0xFFFFFFFFU);
        registers[50 + 2 * step] = static_cast<std::uint16_t>(x >> 16);
        registers[51 + 2 * step] = static_cast<std::uint16_t>(x);
        registers[450 + 2 * step] = static_cast<std::uint16_t>(y >> 16);
        registers[451 + 2 * step] = static_cast<std::uint16_t>(y);
    }
    for (const auto& [address, value] : kSettings)
        registers[address] = value;
    registers[1141] = 2;
    return registers;
}

// The program word of a step as the node's registers hold it.
inline std::uint32_t Word(const Registers& registers, int step, char axis)
{
    const int address = (axis == 'X' ? 50 : 450) + 2 * step;
    return std::uint32_t{registers[address]} << 16 | registers[address + 1];
}

inline void SetWord(Registers& registers, int step, char axis, std::uint32_t word)
{
    const int address = (axis == 'X' ? 50 : 450) + 2 * step;
    registers[address] = static_cast<std::uint16_t>(word >> 16);
    registers[address + 1] = static_cast<std::uint16_t>(word);
}

// The same as the core holds it after a connect.
inline TNodeData NodeData(const Registers& registers = Node())
{
    TNodeData node;
    for (const char axis : kAxes)
        ReadSettings(node.Axis(axis), axis, 0, registers);
    for (int step = 0; step < kProgramSteps; ++step) {
        node.Program[step] = DecodeWords(Word(registers, step, 'X'), Word(registers, step, 'Y'));
        node.Program[step].StepNo = static_cast<std::uint8_t>(step);
    }
    return node;
}

} // namespace sample
