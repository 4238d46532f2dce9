#pragma once

// The one table of program commands: their words on the node, their texts and their fields in the editor.

#include "core/Program.h"
#include "core/Range.h"

#include <span>

// One column of one step as the node stores it: two registers, the high half first.
using ProgramWord = std::uint32_t;

// Erased memory reads as all ones, and the node takes that for an empty step.
constexpr ProgramWord kEmptyWord = 0xFFFFFFFF;

// The top two bits of the X word in every row of an interpolation step.
constexpr ProgramWord kTwoAxisMark = 0x40000000;
constexpr ProgramWord kTwoAxisMarkBits = 0xC0000000;

// What an operand is, whichever command uses it.
struct Operand {
    enum class Kind {
        Position, // typed and shown in the user's unit
        Number,   // typed
        Choice,   // chosen from the numbers of its range
    };

    int TOperands::*field;
    const char* letters; // in the step text
    const char* caption; // in the editor
    Kind kind;
    Range range;           // what the editor accepts
    int initial;           // what the editor proposes
    int width;             // its bits in the word
    int bias = 0;          // the word holds the value less this
    int readWidth = width; // those of its bits that count when the word is read
};

// An operand's place in one command.
struct OperandUse {
    const Operand& operand;
    int editorField; // 1 to 6, in the editor row of its column
    int shift;       // of its lowest bit in the word
    // For interpolation commands only; the others keep their operands in their own row and column.
    char column = 'X';
    int row = 0;

    // The Y column has it in its word, but neither in its text nor in the editor: it follows X.
    constexpr bool FollowsX() const { return operand.field == &TOperands::Both; }
};

// One row that a command occupies, with its two words before the operands are put in.
struct CommandRow {
    TPrgmCommand code;
    ProgramWord wordX;
    ProgramWord wordY;
};

struct CommandInfo {
    const char* mnemonic;
    std::array<CommandRow, 3> rowStore;
    int rowCount;
    bool interpolates;   // it takes both columns
    ProgramWord keyBits; // by which its word is recognised; of an interpolation row, its Y word
    std::span<const OperandUse> operands; // in the order of the step text

    constexpr TPrgmCommand Code() const { return rowStore[0].code; }
    constexpr std::span<const CommandRow> Rows() const { return std::span(rowStore).first(rowCount); }
    // Its last row holds a deceleration point.
    constexpr bool IsCircular() const { return rowCount > 1; }
};

// The 17 commands, in the order of their codes.
std::span<const CommandInfo> Commands();

// The command that a code is a row of; null for NONE.
struct RowOfCommand {
    const CommandInfo* command = nullptr;
    int row = 0;
};
RowOfCommand FindCommand(TPrgmCommand code);

// The first row of a CID, FID or RID step.
bool StartsCircularStep(const TNodePrgmData& step);
