#pragma once

// What the property list knows about each kind of row, and the measures and colours of all of them.

#include "core/PropValue.h"

#include <QRect>
#include <QRgb>

#include <optional>

// What a click on the row button does.
enum TButtonMode {
    bmDialog = 0,
    bmList = 1,
    bmCalendar = 2,
};

namespace PropRow {

constexpr int kRowHeight = 18;
constexpr int kLeftMargin = 12;
constexpr int kButtonSize = kRowHeight + 1;

constexpr QRgb kBlack = 0x000000;
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kNavy = 0x000080;
constexpr QRgb kMaroon = 0x800000;
constexpr QRgb kGray = 0x808080;
constexpr QRgb kSilver = 0xC0C0C0;
constexpr QRgb kDisabledColor = 0xDBDBDB; // also fills the selected name cell

// The right and bottom edges lie outside it.
constexpr QRect Edges(int left, int top, int right, int bottom)
{
    return {left, top, right - left, bottom - top};
}

// How the value column is drawn while the row is not selected.
enum class Look { Text, Dots, Color, CheckText, CheckOption, OptionText, DropDown };
// Where the editor's text comes from.
enum class Source { Value, Option, OptionOrValue };
// What a double click in the editor does.
enum class DoubleClick { CaretToStart, Notify, Dialog, NextOption };
// Leaving the row with a click on another one commits what was typed, or drops it.
enum class Typing { None, KeptOnClick, DroppedOnClick };

struct Kind {
    TPropEditKind kind;
    Look look;
    QRgb color; // of the value while the row is enabled
    Source source;
    Typing typing;
    DoubleClick doubleClick;
    int editLeft;  // from the divider
    int editRight; // from the right edge of the value column
    std::optional<TButtonMode> button;

    bool HasCheckBox() const { return look == Look::CheckText || look == Look::CheckOption; }
};

const Kind& KindOf(const TPropValue& row);

bool HasOption(const TPropValue& row);
// Empty if the row's index names no option.
QString OptionText(const TPropValue& row);
QString OptionOrValueText(const TPropValue& row);

} // namespace PropRow
