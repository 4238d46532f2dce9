// Changes a row, tells the owner, and acts on the answer.

#include "core/TextHelpers.h"
#include "platform/widgets/Guarded.h"
#include "ui/ClsValueList.h"
#include "ui/ColorText.h"

#include <QColorDialog>
#include <QDate>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>

using namespace PropRow;

namespace {

bool StoreValue(TPropValue& row, const QString& text)
{
    return CopyTextToBuffer(row.ValueText, TPropValue::kTextSize, text);
}

// Takes back a rejected change, unless the owner has put in something newer, such as another node's value.
template <typename T>
void Restore(T& field, const T& rejected, const T& old)
{
    if (field == rejected)
        field = old;
}

} // namespace

// Gives no answer if the handler raised. The row may be gone afterwards.
std::optional<TPropChangeResult> TClsValueList::Fire(TPropValue* row, TPropChangeType type,
                                                     TPropChangeExchange* exchange)
{
    if (!OnChangeProp)
        return pcrAccept;
    const QScopedValueRollback busy(FIdle, false);
    std::optional<TPropChangeResult> answer;
    RunGuarded(this, [&] { answer = OnChangeProp(row, FItemIndex, type, exchange); });
    return answer;
}

void TClsValueList::vOnChange()
{
    if (OnChange)
        RunGuarded(this, [this] { OnChange(this); });
}

bool TClsValueList::bDataChange()
{
    TPropValue* row = RowToEdit();
    const QString typed = Editor()->text();
    if (!row || typed == FUntouchedText)
        return false;

    const QString oldText = OptionOrValueText(*row);
    const int oldOption = row->OptionIndex;
    // A click on the box of a check row gives it an index, though it has no options.
    const bool optionsMissing = oldOption >= 0 && !row->Options && row->EditKind != ekCheckEdit;
    if (optionsMissing || typed == oldText || !StoreValue(*row, typed)) {
        ShowRowAnew();
        return false;
    }
    if (row->EditKind == ekCombo)
        row->OptionIndex = -1;

    const TPropValue proposed = *row;
    const bool fired = OnChangeProp != nullptr;
    const std::optional<TPropChangeResult> answer = Fire(row, pctValue);
    if (answer == pcrAccept || answer == pcrAcceptRepaint) {
        vOnChange();
    } else if (Holds(row) && answer == pcrColorDialog) {
        EditColor(row, OptionOrValueText(*row), true);
    } else if (Holds(row)) {
        Restore(row->ValueText, proposed.ValueText, oldText);
        Restore(row->OptionIndex, proposed.OptionIndex, oldOption);
    }
    ShowRowAnew();
    return fired;
}

void TClsValueList::OnBtnClick()
{
    TPropValue* row = RowToEdit();
    const std::optional<TButtonMode> mode = row ? KindOf(*row).button : std::nullopt;
    if (mode == bmDialog) {
        AskOwnerForDialog(row, pctButton);
    } else if (mode == bmCalendar) {
        ShowMonthCalendar();
    } else if (bGetShowList()) {
        FListBox->hide();
        SetFocusEdit();
    } else if (mode == bmList) {
        ShowListItem();
    }
}

void TClsValueList::OnLbxClick()
{
    if (TPropValue* row = RowToEdit())
        ChangeOption(row, FListBox->currentRow(), pctListItem, true);
    FListBox->hide();
    SetFocusEdit();
}

void TClsValueList::OnLbxEnter()
{
    FListBox->hide();
    if (TPropValue* row = RowToEdit())
        ChangeOption(row, FListBox->currentRow(), pctListItem, false);
}

// Without an exchange area, the only answer that counts is a rejection.
void TClsValueList::ChangeOption(TPropValue* row, int option, TPropChangeType type, bool withExchange)
{
    const QString shownText = Editor()->text();
    const int old = std::exchange(row->OptionIndex, option);
    const bool chosen = type == pctListItem || HasOption(*row);

    TPropChangeExchange exchange;
    const TPropChangeResult answer = Fire(row, type, withExchange ? &exchange : nullptr).value_or(pcrReject);
    if (answer == pcrNewRows && exchange.NewRows) {
        SetItem(exchange.NewRows, true);
        SetItemIndex(FItemIndex);
        row = GetCurrentItem();
    } else if (Holds(row) && answer == pcrReject) {
        Restore(row->OptionIndex, option, old);
    } else if (Holds(row) && withExchange && answer == pcrColorDialog) {
        EditColor(row, type == pctDblClick ? shownText : row->ValueText, false);
    } else if (Holds(row) && withExchange && answer == pcrFontDialog && chosen) {
        EditFont(row);
    }
    if (Holds(row) && answer != pcrReject && chosen && row->EditKind == ekCheckList)
        row->Checked = row->OptionIndex != 0;
    ShowRowAnew();
}

// The owner cannot reject a tick, except by raising.
void TClsValueList::OnChkClick(bool checked)
{
    TPropValue* row = RowToEdit();
    if (!row)
        return;
    const bool wasChecked = std::exchange(row->Checked, checked);
    if (row->EditKind == ekCheckList) {
        const int option = checked ? 1 : 0;
        const int old = std::exchange(row->OptionIndex, option);
        if (!Fire(row, pctListItem) && Holds(row)) {
            Restore(row->OptionIndex, option, old);
            row->Checked = wasChecked;
        }
    }
    Repaint();
}

// No event tells the owner of a date from the calendar.
void TClsValueList::OnMonthDblClick(QDate date)
{
    if (TPropValue* row = RowToEdit())
        StoreValue(*row, date.toString(Qt::ISODate));
    ShowRowAnew();
}

// Returns false if the editor should select the word, as it usually does.
bool TClsValueList::OnEditDblClick()
{
    TPropValue* row = RowToEdit();
    if (!row) {
        Editor()->selectAll();
        if (FContent.kind == ekCategory)
            Editor()->setCursorPosition(0);
        return true;
    }
    switch (KindOf(*row).doubleClick) {
    case DoubleClick::NextOption: {
        const int count = row->Options ? static_cast<int>(row->Options->size()) : 0;
        const int old = row->OptionIndex;
        ChangeOption(row, old >= 0 && count > 0 ? (old % count + 1) % count : old, pctDblClick, true);
        break;
    }
    case DoubleClick::Notify:
        Fire(row, pctDblClick);
        Repaint();
        return false;
    case DoubleClick::Dialog:
        AskOwnerForDialog(row, pctDblClick);
        break;
    case DoubleClick::CaretToStart:
        Editor()->setCursorPosition(0);
        break;
    }
    return true;
}

// The owner may also show a dialog of its own and set the row's value.
void TClsValueList::AskOwnerForDialog(TPropValue* row, TPropChangeType type)
{
    if (!OnChangeProp)
        return;
    const QString shownText = Editor()->text();
    const std::optional<TPropChangeResult> answer = Fire(row, type);
    if (Holds(row) && answer == pcrColorDialog)
        EditColor(row, type == pctDblClick ? shownText : OptionOrValueText(*row), true);
    else if (Holds(row) && answer == pcrFontDialog)
        EditFont(row);
    ShowRowAnew();
}

void TClsValueList::EditColor(TPropValue* row, const QString& start, bool rewriteOption)
{
    const QColor color = SetColor(StringToColor(start));
    if (!Holds(row) || !IsEditable(*row))
        return;
    if (color.isValid()) {
        StoreValue(*row, ColorToString(color));
        if (rewriteOption && HasOption(*row))
            row->Options->replace(row->OptionIndex, row->ValueText);
    }
    Repaint();
    Fire(row, pctDialog);
}

void TClsValueList::EditFont(TPropValue* row)
{
    const QString chosen = SetFont(row->Font);
    if (!Holds(row) || !IsEditable(*row))
        return;
    row->Font = chosen;
    Fire(row, pctDialog);
}

// These two return what they were given if the dialog is cancelled.
QColor TClsValueList::SetColor(const QColor& color)
{
    QColorDialog dialog(color, this);
    dialog.setObjectName("FColorDialog");
    return dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : color;
}

QString TClsValueList::SetFont(QString fontText)
{
    QFont start = font();
    if (!fontText.isEmpty())
        start.fromString(fontText);
    QFontDialog dialog(start, this);
    dialog.setObjectName("FFontDialog");
    if (dialog.exec() == QDialog::Accepted)
        fontText = dialog.selectedFont().toString();
    return fontText;
}
