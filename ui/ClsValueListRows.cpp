// Which rows are shown, and where.

#include "ui/ClsValueList.h"

using namespace PropRow;

// Their indices, from the top.
std::vector<int> TClsValueList::ShownRows() const
{
    std::vector<int> shown;
    bool expanded = true; // rows in front of the first category belong to none
    for (int index = 0; index < GetCount(); ++index) {
        const TPropValue& row = *FItems.At(index);
        if (row.EditKind == ekCategory)
            expanded = row.Expanded;
        if (expanded || row.EditKind == ekCategory)
            shown.push_back(index);
    }
    return shown;
}

int TClsValueList::GetShowIndexFromItemIndex(int index) const
{
    const std::vector<int> shown = ShownRows();
    return static_cast<int>(std::ranges::lower_bound(shown, index < 0 ? GetCount() : index) - shown.begin());
}

int TClsValueList::GetYOffsetFromIndex(int index) const
{
    const int y = GetShowIndexFromItemIndex(index) * kRowHeight - FScrollOffset;
    return FItems.Has(index) ? y : std::max(y, -1);
}

int TClsValueList::GetItemIndexFromGraphY(int y) const
{
    const std::vector<int> shown = ShownRows();
    const std::size_t position = std::max(y + FScrollOffset - 1, 0) / kRowHeight;
    return position < shown.size() ? shown[position] : -1;
}

int TClsValueList::GetShowNextItemIndex(int index) const
{
    if (!FItems.Has(index) || index + 1 == GetCount())
        return index;
    if (const TPropValue& row = *FItems.At(index); row.EditKind != ekCategory || row.Expanded)
        return index + 1;
    for (int next = index + 1; next < GetCount(); ++next) {
        if (FItems.At(next)->EditKind == ekCategory)
            return next;
    }
    return index;
}

int TClsValueList::GetShowBeforItemIndex(int index) const
{
    for (int above = std::min(index, GetCount()) - 1; above >= 0; --above) {
        if (const TPropValue& row = *FItems.At(above); row.EditKind == ekCategory)
            return row.Expanded ? index - 1 : above;
    }
    return index - 1;
}

bool TClsValueList::GetCategoryLeftRect(int x, int /*y*/, int index)
{
    if (!FItems.Has(index) || FItems.At(index)->EditKind != ekCategory || x >= kLeftMargin)
        return false;
    bool& expanded = FItems.At(index)->Expanded;
    expanded = !expanded;
    return true;
}

// A handler may have replaced the rows.
bool TClsValueList::Holds(const TPropValue* row) const
{
    return std::ranges::find(FItems, row) != FItems.end();
}

bool TClsValueList::IsEditable(const TPropValue& row) const
{
    return IsEnabled(row) && !row.ReadOnly && row.EditKind != ekCategory;
}

// Where the row shows an option's text, an index past the last option becomes that one's.
void TClsValueList::LimitOptionIndex(TPropValue& row) const
{
    const Look look = KindOf(row).look;
    const bool showsOption =
        look == Look::OptionText || (IsEnabled(row) && (row.ReadOnly || look == Look::DropDown));
    if (showsOption && row.Options)
        row.OptionIndex = std::min(row.OptionIndex, static_cast<int>(row.Options->size()) - 1);
}
