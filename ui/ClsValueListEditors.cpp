// Lays the editors over the selected row, and follows the focus.

#include "platform/NumberText.h"
#include "ui/ClsValueList.h"
#include "ui/PendingClick.h"
#include "ui/ValueListWidgets.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

using namespace PropRow;

namespace {

constexpr int kNoLengthLimit = 32767;

// The drop-down list's height counts more for each option than it takes, which leaves room for the frame.
constexpr int kOptionHeight = 14;
constexpr int kHeightPerOption = 15;
constexpr int kMostListHeight = 120;

QString EditorText(const TPropValue& row, bool enabled)
{
    if (row.EditKind == ekCategory)
        return " " + row.Caption;
    if (row.ReadOnly)
        return OptionOrValueText(row);
    if (!enabled)
        return {};
    const Source source = KindOf(row).source;
    const bool value = source == Source::Value || (source == Source::OptionOrValue && row.OptionIndex < 0);
    return value ? row.ValueText : OptionText(row);
}

} // namespace

TClsValueList::EditorContent TClsValueList::CurrentContent() const
{
    const TPropValue* row = GetCurrentItem();
    if (!row)
        return {};
    return {
        row,          row->EditKind, IsEditable(*row), row->OptionIndex, EditorText(*row, IsEnabled(*row)),
        row->EditMask};
}

QLineEdit* TClsValueList::Editor() const
{
    return FContent.editable && FContent.kind == ekMask ? FMaskEdit : FEdit;
}

// The selected row, if it may be edited and is still what the user sees. Every change starts here.
TPropValue* TClsValueList::RowToEdit()
{
    if (CurrentContent() == FContent)
        return FContent.editable ? GetCurrentItem() : nullptr;
    Repaint();
    return nullptr;
}

// Drops what was typed.
void TClsValueList::ShowRowAnew()
{
    FContent = {};
    Repaint();
}

void TClsValueList::ShowEditors()
{
    TPropValue* row = GetCurrentItem();
    if (!row) {
        FContent = {};
        HideEditorsExcept({});
        return;
    }
    LimitOptionIndex(*row);
    if (const EditorContent content = CurrentContent(); content != FContent)
        FillEditor(content);
    ShowValue(*row);
}

void TClsValueList::FillEditor(const EditorContent& content)
{
    // These were meant for what the row held before.
    FListBox->hide();
    FPopup->hide();
    FTimer.stop();

    FContent = content;
    QLineEdit* edit = Editor();
    if (edit == FMaskEdit) {
        edit->setInputMask(content.mask);
    } else {
        // The limit is for typing, and must not cut the value that is shown.
        const int limit = content.kind == ekEdit ? content.row->MaxLength : 0;
        edit->setMaxLength(limit > 0 ? std::max<int>(limit, content.text.size()) : kNoLengthLimit);
    }
    edit->setReadOnly(!content.editable || KindOf(*content.row).typing == Typing::None);
    edit->setText(content.text);
    FUntouchedText = edit->text();

    // With the caret at the start, so that a long text shows its beginning.
    edit->end(false);
    edit->home(content.kind != ekCategory);
}

// Everything but the editor's text, so it can run at any time.
void TClsValueList::ShowValue(const TPropValue& row)
{
    const Kind& kind = KindOf(row);
    const bool editable = FContent.editable;
    const bool category = row.EditKind == ekCategory;
    const int y = GetYOffsetFromIndex(FItemIndex);

    QLineEdit* edit = Editor();
    const int left = category ? kLeftMargin + 2 : FDividerPos + (editable ? kind.editLeft : 2);
    const int right = ValueRight() - (editable || category ? kind.editRight : 2);
    edit->setGeometry(Edges(left, y + 2, right, y + kRowHeight));
    QFont editFont;
    editFont.setBold(category || (editable && row.Bold && edit == FEdit));
    edit->setFont(editFont);
    edit->setToolTip(FContent.text + row.Unit);
    ColorEditor();

    QList<QWidget*> shown{edit};
    if (editable && kind.button) {
        FButton->SetDropsDown(kind.button != bmDialog);
        FButton->move(ValueRight() - kButtonSize, y);
        shown.append(FButton);
    }
    if (editable && kind.HasCheckBox()) {
        FCheckBox->setGeometry(FDividerPos + 2, y + 1, 15, kRowHeight - 1);
        FCheckBox->setChecked(row.Checked || (row.EditKind == ekCheckList && row.OptionIndex != 0));
        shown.append(FCheckBox);
    }
    for (QWidget* widget : shown)
        widget->show();
    PlaceListBox();
    HideEditorsExcept(shown);
}

void TClsValueList::ColorEditor()
{
    const TPropValue* row = GetCurrentItem();
    if (!row)
        return;
    const bool category = row->EditKind == ekCategory;
    const QColor base = category ? CategoryEndClr : kWhite;
    QColor text = KindOf(*row).color;
    if (!category && !IsEditable(*row))
        text = IsEnabled(*row) ? kGray : kDisabledColor;

    QPalette colors = LightPalette();
    colors.setColor(QPalette::Base, base);
    colors.setColor(QPalette::Text, text);
    // The text stays selected for whoever comes to type, but need not look so until then.
    if (!Editor()->hasFocus()) {
        colors.setColor(QPalette::Highlight, base);
        colors.setColor(QPalette::HighlightedText, text);
    }
    Editor()->setPalette(colors);
}

void TClsValueList::HideEditorsExcept(const QList<QWidget*>& kept)
{
    if (QWidget* proxy = kept.value(0); proxy != focusProxy())
        setFocusProxy(proxy);
    for (QWidget* widget : QList<QWidget*>{FEdit, FMaskEdit, FButton, FCheckBox}) {
        if (kept.contains(widget))
            continue;
        // Qt would hand the focus, and with it the next key, to some other control of the window.
        if (window()->focusWidget() == widget)
            setFocus();
        widget->hide();
    }
    if (kept.isEmpty()) {
        FListBox->hide();
        FPopup->hide();
    }
}

void TClsValueList::SetFocusEdit()
{
    if (!Editor()->isHidden())
        Editor()->setFocus();
}

void TClsValueList::vSetShowList(bool visible)
{
    FListBox->setVisible(visible);
}

bool TClsValueList::bGetShowList() const
{
    return !FListBox->isHidden();
}

// An owner that does not accept gets an empty list.
void TClsValueList::ShowListItem()
{
    TPropValue* row = RowToEdit();
    if (!row || !OnChangeProp)
        return;
    const std::optional<TPropChangeResult> answer = Fire(row, pctDropDown);
    FListBox->clear();
    Repaint();
    if (!answer || RowToEdit() != row)
        return;
    if (answer == pcrAccept || answer == pcrAcceptRepaint) {
        const QStringList options = row->Options.value_or(QStringList());
        if (options.isEmpty())
            return;
        for (const QString& option : options)
            (new QListWidgetItem(option, FListBox))->setSizeHint({0, kOptionHeight});
        FListBox->resize(FListBox->width(),
                         std::min<int>(options.size() * kHeightPerOption, kMostListHeight));
        FListBox->setCurrentRow(row->OptionIndex < 0 ? options.indexOf(row->ValueText) : row->OptionIndex);
    }
    PlaceListBox();
    FListBox->show();
    FListBox->scrollTo(FListBox->currentIndex());
    SetFocusEdit();
}

void TClsValueList::PlaceListBox()
{
    const int listHeight = FListBox->height();
    int top = FEdit->y() + kRowHeight;
    if (top + listHeight > height())
        top = std::max(FEdit->y() - listHeight, 0);
    FListBox->setGeometry(Edges(FDividerPos + 1, top, ValueRight() - 1, top + listHeight));
}

void TClsValueList::ShowMonthCalendar()
{
    if (const QString text = FEdit->text(); !text.isEmpty()) {
        const QDate date = QDate::fromString(text.trimmed(), u"yyyy-M-d");
        if (!date.isValid())
            throw ConvertError(QString("'%1' is not a valid date").arg(text));
        FCalendar->setSelectedDate(date);
    }
    FPopup->resize(FPopup->size().expandedTo(FPopup->minimumSizeHint()));
    int top = FEdit->y() + kRowHeight;
    if (top + FPopup->height() > height())
        top = FEdit->y() - FPopup->height();
    FPopup->ShowAt(mapToGlobal(QPoint(FEdit->x() + FEdit->width() - FPopup->width(), top)));
}

// Returns whether the event is used up.
bool TClsValueList::EditorEvent(QLineEdit* edit, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return EditorKey(edit, *static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        ColorEditor();
        return false;
    case QEvent::FocusOut:
        if (edit == Editor() && FContent.row) {
            ColorEditor();
            OnEditExit(static_cast<QFocusEvent*>(event)->reason());
        }
        return false;
    case QEvent::MouseButtonPress:
        FRowClick.reset();
        FListBox->hide();
        return false;
    case QEvent::MouseButtonDblClick: {
        // If the first click only selected the row, the second must not change its value.
        const auto* click = static_cast<QMouseEvent*>(event);
        const std::optional<QPoint> first = std::exchange(FRowClick, std::nullopt);
        if (first &&
            (edit->mapToParent(click->pos()) - *first).manhattanLength() <= QApplication::startDragDistance())
            return true;
        bool used = false;
        if (click->button() == Qt::LeftButton)
            Act([&] { used = OnEditDblClick(); });
        return used;
    }
    default:
        return false;
    }
}

// Only a move to another control commits. A menu, a box or another program finds the text half typed.
void TClsValueList::OnEditExit(Qt::FocusReason reason)
{
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::MenuBarFocusReason)
        return;
    const auto commit = [this] { Act([this] { bDataChange(); }); };
    if (!isEnabled())
        ShowRowAnew();
    else if (reason == Qt::MouseFocusReason)
        RunBeforePendingClick(commit);
    else if (QApplication::focusWidget())
        commit();
}
