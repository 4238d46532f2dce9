#pragma once

#include "tests/main/MainOnLine.h"

#include <QTableView>

using Words = std::pair<std::uint32_t, std::uint32_t>; // of X and Y

constexpr Words kEmpty{0xFFFFFFFF, 0xFFFFFFFF};
constexpr Words kLine{0x50000005, 0x10000006};
const std::vector<Words> kCircle = {{0x400003E8, 0x20FFFFFF}, {0x40000001, 0x70000000}};
const std::vector<Words> kArc = {
    {0x400003E8, 0x30000000}, {0x400007D0, 0x40000000}, {0x40000001, 0x80000000}};

// TIM on both axes, with times that tell the steps apart.
constexpr Words Wait(std::uint32_t time)
{
    return {0x09000000 + time, 0x09001000 + time};
}

inline const std::string kWriteFailed =
    "[Error] Could not write to the node. Its program may differ from the one shown.";

// The program page, on node 1.
class EditorOnLine : public MainOnLine {
protected:
    EditorOnLine() { AddNodes({1}); }

    // Before the window connects.
    void Store(int first, const std::vector<Words>& rows, int id = 1);
    std::vector<Words> OnNode(int first, int count, int id = 1);
    // Connects anew, so that the grid shows what the node holds.
    void Reconnect();

    QTableView* Grid() const { return qobject_cast<QTableView*>(Shown("sgPrgmEdit")); }
    // As "X text | Y text".
    std::string Row(int step) const;
    Texts Rows() const;

    void GoTo(int step) const { Type(Shown("spnPrgmReg"), QString::number(step)); }
    // Takes the command and then the fields by number, as in "ABS 1=250 3=2"; "y1=" is a field of the Y row.
    void Fill(char axis, const QString& entry) const;
    void Enter(int step, const QString& x, const QString& y = {}) const;
    // With the mouse and Shift. Column 1 is X, 2 is Y.
    void Select(int firstStep, int firstColumn, int lastStep, int lastColumn) const;
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(Grid(), key, modifiers);
    }

    // The program writes since the last call, as "X10+8": axis, first step and number of steps.
    std::string Requests();
    // Spoils the replies to the writes at that register.
    void FailWritesAt(int address);
};
