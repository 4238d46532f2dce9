#pragma once

#include "lib/Mbm/ClsModbusMap.h"

#include <array>
#include <cstdint>

enum class TPrgmCommand {
    ABS,
    INC,
    HOM,
    LID,
    CID,
    FID,
    RID,
    TIM,
    JMP,
    REP,
    RPE,
    ICJ,
    IRD,
    OPC,
    OPT,
    NOP,
    END,
    // The rows that follow the first row of a circle or an arc.
    CID2,
    FID2,
    FID3,
    RID2,
    RID3,
    // An empty column.
    NONE,
};

// The operands of one column of a step. Which of them a command uses is in the command table; the others stay
// 0. Positions are in pulses.
struct TOperands {
    int Position = 0;
    int Radius = 0;
    // Centre and end count from the start of the move; CenterY and EndY are kept in the Y column.
    int CenterX = 0;
    int CenterY = 0;
    int EndX = 0;
    int EndY = 0;
    int DecelPoint = 0; // in the X column of the last row of a circle or an arc
    int Speed = 0;      // which drive speed, from 1
    int Timer = 0;      // which post timer, from 1; 0 for none
    int EP = 0;         // end pulse
    int Both = 0;       // both axes start together
    int FLS = 0;        // fixed line speed
    int OnTime = 0;
    int TargetStep = 0;
    int RepeatCount = 0;
    int InputNo = 0;
    int OutputNo = 0;
    int OnOff = 0;
    int NextStep = 0;

    bool operator==(const TOperands&) const = default;
};

// One row of a program. The rows of an interpolation step have the same command in both columns.
struct TNodePrgmData {
    std::uint8_t StepNo = 0;
    TPrgmCommand CmdX = TPrgmCommand::NONE;
    TPrgmCommand CmdY = TPrgmCommand::NONE;
    TOperands OperandsX;
    TOperands OperandsY;

    TPrgmCommand& Command(char axis) { return axis == 'X' ? CmdX : CmdY; }
    TPrgmCommand Command(char axis) const { return axis == 'X' ? CmdX : CmdY; }
    TOperands& Operands(char axis) { return axis == 'X' ? OperandsX : OperandsY; }
    const TOperands& Operands(char axis) const { return axis == 'X' ? OperandsX : OperandsY; }

    bool operator==(const TNodePrgmData&) const = default;
};

using TProgram = std::array<TNodePrgmData, kProgramSteps>;

// Programs are read and rewritten in blocks of this many steps.
constexpr int kStepsPerBlock = 25;
