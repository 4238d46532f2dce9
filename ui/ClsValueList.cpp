// Construction, the item interface, selection and scrolling.

#include "ui/ClsValueList.h"

#include "platform/widgets/Guarded.h"
#include "ui/ValueListWidgets.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QScrollBar>

using namespace PropRow;

namespace {

constexpr int kScrollBarWidth = 17;
constexpr int kLargeChange = 5 * kRowHeight;

template <typename Child>
Child* Hidden(QWidget* parent, const char* name)
{
    auto* child = new Child(parent);
    child->setObjectName(name);
    child->setCursor(child->cursor()); // or it would inherit the divider's
    child->hide();
    return child;
}

} // namespace

TClsValueList::TClsValueList(QWidget* parent) : QWidget(parent)
{
    resize(TClsValueList::sizeHint());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFont(QFont("Tahoma", 8));
    setPalette(LightPalette());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The editor is the focus proxy, so a click anywhere in the list brings the focus there or leaves it
    // there.
    setFocusPolicy(Qt::ClickFocus);
    CreateChildren();
}

TClsValueList::~TClsValueList()
{
    ClearAllItem();
}

// Later children lie over earlier ones.
void TClsValueList::CreateChildren()
{
    FScrollBar = Hidden<QScrollBar>(this, "FScrollBar");
    FScrollBar->setRange(0, 0);
    FScrollBar->setSingleStep(kRowHeight);
    FScrollBar->installEventFilter(this);
    Handle(FScrollBar, &QScrollBar::valueChanged, this, [this] { OnScrlChange(); });
    // Qt would move by the page, which here only sizes the thumb.
    Handle(FScrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        if (action == QScrollBar::SliderPageStepAdd)
            FScrollBar->setSliderPosition(FScrollOffset + kLargeChange);
        else if (action == QScrollBar::SliderPageStepSub)
            FScrollBar->setSliderPosition(FScrollOffset - kLargeChange);
    });

    FEdit = Hidden<QLineEdit>(this, "FEdit");
    FMaskEdit = Hidden<QLineEdit>(this, "FMaskEdit");
    for (QLineEdit* edit : {FEdit, FMaskEdit}) {
        edit->setFrame(false);
        edit->setTextMargins(-1, -1, 0, 1); // nearer to where the row's text is drawn
        edit->installEventFilter(this);
    }

    FButton = Hidden<TCustomButton>(this, "FButton");
    Handle(FButton, &QAbstractButton::clicked, this, [this] { Act([this] { OnBtnClick(); }); });
    FTimer.setSingleShot(true);
    FTimer.setInterval(1);
    Handle(&FTimer, &QTimer::timeout, this, [this] { FButton->click(); });

    FCheckBox = Hidden<QCheckBox>(this, "FCheckBox");
    Handle(FCheckBox, &QCheckBox::clicked, this, [this](bool on) { Act([&] { OnChkClick(on); }); });

    FListBox = Hidden<QListWidget>(this, "FListBox");
    FListBox->resize(0, 150);
    FListBox->setFrameStyle(QFrame::Box | QFrame::Plain);
    FListBox->setFocusPolicy(Qt::NoFocus);
    FListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FListBox->setAttribute(Qt::WA_NoMousePropagation); // the wheel stops at the last option
    FListBox->installEventFilter(this);
    Handle(FListBox, &QListWidget::itemClicked, this, [this] { Act([this] { OnLbxClick(); }); });

    FPopup = Hidden<TZelPopupForm>(this, "FPopup");
    FCalendar = FPopup->Calendar();
    FCalendar->setObjectName("FCalendar");
    Handle(FCalendar, &QCalendarWidget::activated, this,
           [this](QDate date) { Act([&] { OnMonthDblClick(date); }); });
}

// Everything the user does comes through here. Handlers pump messages, so one action could start in another.
void TClsValueList::Act(const std::function<void()>& action)
{
    if (!FIdle || FLock)
        return;
    const QScopedValueRollback busy(FIdle, false);
    RunGuarded(this, action);
}

bool TClsValueList::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate)
        FListBox->hide();
    return QWidget::event(event);
}

bool TClsValueList::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::Wheel && object != FListBox) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(object))
        return EditorEvent(edit, event);
    if (object == FListBox && event->type() == QEvent::KeyPress)
        return EditorKey(Editor(), *static_cast<QKeyEvent*>(event));
    return false;
}

void TClsValueList::SetItem(TTList<TPropValue>* list, bool repaint)
{
    FItems.Clear();
    for (TPropValue& row : *list)
        row.Position = FItems.Add(&row);
    FItemIndex = std::min(FItemIndex, GetCount() - 1);
    FContent = {};
    ShowScroll();
    if (repaint)
        update();
}

TPropValue* TClsValueList::GetCurrentItem() const
{
    return FItems.Has(FItemIndex) ? FItems.At(FItemIndex) : nullptr;
}

void TClsValueList::AddItem(TPropValue* row, bool repaint)
{
    FItems.Add(row);
    ShowScroll();
    if (repaint)
        update();
}

void TClsValueList::DelItem(int index)
{
    FItems.Delete(index);
    FContent = {};
    HideEditorsExcept({});
}

void TClsValueList::Clear()
{
    FItemIndex = -1;
    FItems.Clear();
    ShowScroll();
    update();
}

void TClsValueList::ClearAllItem()
{
    for (TPropValue* row : FItems)
        row->Options.reset();
    Clear();
}

void TClsValueList::SetItemIndex(int index)
{
    if (index >= GetCount())
        return;
    FItemIndex = std::max(index, -1);
    if (index >= 0) {
        const int top = FScrollOffset / kRowHeight;
        const int shown = GetShowIndexFromItemIndex(index);
        if (shown < top)
            FScrollBar->setValue(shown * kRowHeight);
        else if (shown >= top + VisibleRows())
            FScrollBar->setValue((shown - VisibleRows() + 1) * kRowHeight);
        if (OnEnterIndex)
            RunGuarded(this, [&] { OnEnterIndex(FItems.At(index), index); });
    }
    Repaint();
}

void TClsValueList::Repaint()
{
    ShowEditors();
    update();
}

void TClsValueList::SetLock(bool value)
{
    if (value == FLock)
        return;
    FLock = value;
    Repaint();
}

void TClsValueList::SetDividerPosCenter()
{
    FDividerPos = ParentRight() / 2;
    ShowEditors();
}

void TClsValueList::resizeEvent(QResizeEvent*)
{
    if (ParentRight() < FDividerPos || FDividerPos < 0)
        FDividerPos = ParentRight() / 2;
    ShowScroll();
}

// The editors follow, since the bar narrows the value column.
void TClsValueList::ShowScroll()
{
    const int rowsBeyond = std::max(GetVisibleItemCount() - VisibleRows(), 0);
    FScrollBar->setGeometry(width() - kScrollBarWidth, 0, kScrollBarWidth, height());
    FScrollBar->setVisible(rowsBeyond > 0);
    FScrollBar->setPageStep(VisibleRows() * kRowHeight);
    FScrollBar->setMaximum(rowsBeyond * kRowHeight);
    ShowEditors();
}

void TClsValueList::OnScrlChange()
{
    FListBox->hide();
    FScrollOffset = FScrollBar->value();
    Repaint();
}

// Where the value column ends.
int TClsValueList::ValueRight() const
{
    return width() - (FScrollBar->isHidden() ? 0 : kScrollBarWidth);
}

// Where it would end if the list were as wide as its parent.
int TClsValueList::ParentRight() const
{
    return ValueRight() + (parentWidget() ? parentWidget()->width() - width() : 0);
}
