#include "ui/ValueListKinds.h"

#include <algorithm>

namespace PropRow {

namespace {

using enum Source;
using enum Typing;
using enum DoubleClick;

constexpr int H = kRowHeight;
constexpr int B = kButtonSize;

// clang-format off
constexpr Kind kKinds[] = {
    // kind        look               colour   editor's text  typing          double click  left   right  button
    {ekCategory,   Look::Text,        kMaroon, Value,         None,           CaretToStart, 0,     1,     {}},
    {ekEditButton, Look::Dots,        kGray,   Value,         KeptOnClick,    Dialog,       2,     B + 2, bmDialog},
    {ekEditList,   Look::DropDown,    kNavy,   Option,        DroppedOnClick, CaretToStart, 2,     B + 2, bmList},
    {ekEdit,       Look::Text,        kNavy,   Value,         KeptOnClick,    Notify,       2,     2,     {}},
    {ekList,       Look::DropDown,    kNavy,   Option,        None,           NextOption,   2,     B,     bmList},
    {ekReadOnly,   Look::Text,        kGray,   Value,         None,           CaretToStart, 2,     2,     {}},
    {ekButton,     Look::Dots,        kGray,   Value,         None,           Dialog,       2,     B + 2, bmDialog},
    {ekColor,      Look::Color,       kNavy,   OptionOrValue, DroppedOnClick, NextOption,   H,     B,     bmList},
    {ekColor2,     Look::Color,       kNavy,   OptionOrValue, DroppedOnClick, NextOption,   H,     B,     bmList},
    {ekCombo,      Look::DropDown,    kNavy,   OptionOrValue, KeptOnClick,    CaretToStart, 2,     B,     bmList},
    {ekDate,       Look::DropDown,    kNavy,   OptionOrValue, DroppedOnClick, CaretToStart, 2,     2,     bmCalendar},
    {ekCheckEdit,  Look::CheckText,   kNavy,   Value,         DroppedOnClick, CaretToStart, H + 2, H + 2, {}},
    {ekCheckList,  Look::CheckOption, kNavy,   Option,        None,           NextOption,   H + 2, H + B, bmList},
    {ekListText,   Look::OptionText,  kGray,   Option,        None,           CaretToStart, 2,     2,     {}},
    {ekMask,       Look::DropDown,    kNavy,   Value,         DroppedOnClick, CaretToStart, 2,     2,     {}},
};
// clang-format on

} // namespace

const Kind& KindOf(const TPropValue& row)
{
    const Kind* found = std::ranges::find(kKinds, row.EditKind, &Kind::kind);
    return found == std::end(kKinds) ? kKinds[ekReadOnly] : *found;
}

bool HasOption(const TPropValue& row)
{
    return row.Options && row.OptionIndex >= 0 && row.OptionIndex < row.Options->size();
}

QString OptionText(const TPropValue& row)
{
    return HasOption(row) ? row.Options->at(row.OptionIndex) : QString();
}

QString OptionOrValueText(const TPropValue& row)
{
    return HasOption(row) ? OptionText(row) : row.ValueText;
}

} // namespace PropRow
