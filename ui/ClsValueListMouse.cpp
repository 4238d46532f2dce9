// The mouse on the rows and on the divider.

#include "ui/ClsValueList.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>

using namespace PropRow;

namespace {

constexpr int kLeastColumnWidth = 30;

} // namespace

void TClsValueList::mousePressEvent(QMouseEvent* event)
{
    FRowClick = event->pos();
    Act([&] { MouseDown(event->button(), event->pos()); });
}

void TClsValueList::MouseDown(Qt::MouseButton button, QPoint point)
{
    const bool left = button == Qt::LeftButton;
    const int index = GetItemIndexFromGraphY(point.y());
    FMouseHeld = left;
    const bool folded = left && GetCategoryLeftRect(point.x(), point.y(), index);

    TrackDivider(point.x());
    if (FDividerState == DividerState::Hovered) {
        if (left)
            SetDividerState(DividerState::Dragged);
    } else {
        FListBox->hide();
        if (index != FItemIndex && index >= 0)
            SelectByClick(index, point);
    }
    if (folded) {
        ShowScroll();
        update();
    }
}

void TClsValueList::SelectByClick(int index, QPoint point)
{
    const TPropValue* old = GetCurrentItem();
    if (old && KindOf(*old).typing == Typing::KeptOnClick && bDataChange())
        FMouseHeld = false;

    // Selecting may scroll.
    const int top = GetYOffsetFromIndex(index) + 2;
    SetItemIndex(index);
    SetFocusEdit();

    // The same click also works the button or the check box that has just appeared under it.
    TPropValue* row = FItemIndex == index ? RowToEdit() : nullptr;
    if (!row)
        return;
    const Kind& kind = KindOf(*row);
    if (kind.HasCheckBox() && QRect(FDividerPos + 2, top, kRowHeight, kRowHeight).contains(point)) {
        if (row->EditKind == ekCheckEdit) {
            row->OptionIndex = row->Checked ? 0 : 1;
            ShowRowAnew();
        }
        OnChkClick(!row->Checked);
    } else if (kind.button &&
               QRect(ValueRight() - kButtonSize, top, kButtonSize, kRowHeight).contains(point)) {
        FTimer.start();
        FMouseHeld = false;
    }
}

void TClsValueList::mouseMoveEvent(QMouseEvent* event)
{
    // The release may have gone to a message box.
    if (!event->buttons().testFlag(Qt::LeftButton))
        mouseReleaseEvent(event);
    Act([&] { MouseMove(event->pos()); });
}

void TClsValueList::MouseMove(QPoint point)
{
    if (FDividerState == DividerState::Dragged) {
        if (point.x() > kLeastColumnWidth && point.x() < width() - kLeastColumnWidth) {
            FDividerPos = point.x();
            Repaint();
        }
        return;
    }
    const bool wasIdle = FDividerState == DividerState::Idle;
    TrackDivider(point.x());
    const int index = GetItemIndexFromGraphY(point.y());
    if (!FMouseHeld || !wasIdle || FDividerState != DividerState::Idle || index == FItemIndex)
        return;
    FListBox->hide();
    if (index >= 0) {
        SetItemIndex(index);
        SetFocusEdit();
    }
}

void TClsValueList::mouseReleaseEvent(QMouseEvent*)
{
    FMouseHeld = false;
    if (FDividerState == DividerState::Dragged)
        SetDividerState(DividerState::Idle);
}

void TClsValueList::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    Act([this] {
        if (TPropValue* row = GetCurrentItem(); row && OnDblName)
            OnDblName(row, FItemIndex);
    });
    FMouseHeld = false;
    SetDividerState(DividerState::Idle);
}

void TClsValueList::wheelEvent(QWheelEvent* event)
{
    // A touch pad also reports sideways movement, and the start and end of a gesture.
    const int delta = event->angleDelta().y();
    if (delta != 0)
        FScrollBar->setValue(FScrollOffset + (delta > 0 ? -kRowHeight : kRowHeight));
    event->accept();
}

void TClsValueList::TrackDivider(int x)
{
    SetDividerState(std::abs(x - FDividerPos) < 2 ? DividerState::Hovered : DividerState::Idle);
}

void TClsValueList::SetDividerState(DividerState state)
{
    FDividerState = state;
    if (state == DividerState::Idle)
        unsetCursor();
    else
        setCursor(Qt::SplitHCursor);
}
