#include "tester/MessageView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kTextLeft = 3;
constexpr int kTextPointSize = 10;
const QColor kSelectedGround(166, 202, 240);
const QColor kErrorText(255, 0, 0);
const QColor kPlainText(0, 102, 204); // the desktop's colour of links
const QColor kGridLine(224, 224, 224);
// The widths of this many of the newest lines decide the horizontal scroll range when lines are removed.
constexpr int kRowsMeasuredAfterRemoval = 1000;

} // namespace

TMessageView::TMessageView(QWidget* parent) : QAbstractItemView(parent)
{
    QFont lines = font();
    lines.setPointSize(kTextPointSize);
    setFont(lines);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAutoScroll(false);
}

bool TMessageView::IsErrorLine(const QString& text)
{
    return text.contains(QLatin1String("Error")) || text.contains(QLatin1String("Timeout"));
}

int TMessageView::RowHeight() const
{
    return fontMetrics().height() + 4;
}

int TMessageView::Rows() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

QRect TMessageView::RowRect(int row) const
{
    const int width = std::max(viewport()->width(), widest + 2 * kTextLeft);
    return {-horizontalOffset(), row * RowHeight() - verticalOffset(), width, RowHeight()};
}

QRect TMessageView::visualRect(const QModelIndex& index) const
{
    return index.isValid() ? RowRect(index.row()) : QRect();
}

void TMessageView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int top = index.row() * RowHeight();
    const int height = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    if (hint == PositionAtTop || (hint == EnsureVisible && top < bar->value()))
        bar->setValue(top);
    else if (hint == PositionAtBottom || (hint == EnsureVisible && top + RowHeight() > bar->value() + height))
        bar->setValue(top + RowHeight() - height);
    else if (hint == PositionAtCenter)
        bar->setValue(top - (height - RowHeight()) / 2);
}

QModelIndex TMessageView::indexAt(const QPoint& point) const
{
    if (!model() || point.y() < 0)
        return {};
    const qint64 row = (static_cast<qint64>(point.y()) + verticalOffset()) / RowHeight();
    return row < Rows() ? model()->index(static_cast<int>(row), 0, rootIndex()) : QModelIndex();
}

QList<int> TMessageView::SelectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    std::ranges::sort(rows);
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QModelIndex TMessageView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    if (Rows() == 0)
        return {};
    const int current = currentIndex().isValid() ? currentIndex().row() : 0;
    const int page = std::max(1, viewport()->height() / RowHeight() - 1);
    int row = current;
    switch (action) {
    case MoveUp:
    case MovePrevious:
        row = current - 1;
        break;
    case MoveDown:
    case MoveNext:
        row = current + 1;
        break;
    case MovePageUp:
        row = current - page;
        break;
    case MovePageDown:
        row = current + page;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = Rows() - 1;
        break;
    default:
        break;
    }
    return model()->index(std::clamp(row, 0, Rows() - 1), 0, rootIndex());
}

int TMessageView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int TMessageView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

bool TMessageView::isIndexHidden(const QModelIndex&) const
{
    return false;
}

void TMessageView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags)
{
    const QRect area = rect.normalized();
    const QModelIndex top = indexAt({0, std::max(area.top(), 0)});
    QModelIndex bottom = indexAt({0, area.bottom()});
    if (!top.isValid())
        return;
    if (!bottom.isValid())
        bottom = model()->index(Rows() - 1, 0, rootIndex());
    selectionModel()->select(QItemSelection(top, bottom), flags);
}

QRegion TMessageView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const QRect shown = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        const QRect rows = RowRect(range.top()).united(RowRect(range.bottom()));
        region += rows.intersected(shown);
    }
    return region;
}

void TMessageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int height = RowHeight();
    const int first = std::max(0, (area.top() + verticalOffset()) / height);
    const int last = std::min(Rows() - 1, (area.bottom() + verticalOffset()) / height);
    const QItemSelectionModel* selection = selectionModel();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        const QString text = index.data().toString();
        const bool selected = selection && selection->isSelected(index);
        const QRect rect = RowRect(row);
        painter.fillRect(rect, selected ? kSelectedGround : palette().color(QPalette::Base));
        painter.setPen(IsErrorLine(text) ? kErrorText : selected ? Qt::black : kPlainText);
        painter.drawText(rect.adjusted(kTextLeft, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter.setPen(kGridLine);
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        if (index == currentIndex() && hasFocus()) {
            painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
    }
}

void TMessageView::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
    updateGeometries();
}

void TMessageView::updateGeometries()
{
    const int height = RowHeight();
    const qint64 total = static_cast<qint64>(Rows()) * height;
    QScrollBar* vertical = verticalScrollBar();
    vertical->setSingleStep(height);
    vertical->setPageStep(viewport()->height());
    vertical->setRange(0, static_cast<int>(std::clamp<qint64>(total - viewport()->height(), 0, INT_MAX)));
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setSingleStep(fontMetrics().averageCharWidth());
    horizontal->setPageStep(viewport()->width());
    horizontal->setRange(0, std::max(0, widest + 2 * kTextLeft - viewport()->width()));
}

void TMessageView::WidenFor(int start, int end)
{
    const QFontMetrics metrics = fontMetrics();
    for (int row = start; row <= end; ++row)
        widest = std::max(widest,
                          metrics.horizontalAdvance(model()->index(row, 0, rootIndex()).data().toString()));
}

// Lines that the user reads further down stay where they are while new ones come in at the top.
void TMessageView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    WidenFor(start, end);
    const bool atTop = verticalOffset() == 0;
    updateGeometries();
    if (!atTop && start == 0)
        verticalScrollBar()->setValue(verticalOffset() + (end - start + 1) * RowHeight());
    viewport()->update();
}

void TMessageView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    if (std::exchange(remeasuring, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            remeasuring = false;
            widest = 0;
            WidenFor(0, std::min(Rows(), kRowsMeasuredAfterRemoval) - 1);
            updateGeometries();
            viewport()->update();
        },
        Qt::QueuedConnection);
}

void TMessageView::reset()
{
    QAbstractItemView::reset();
    widest = 0;
    if (model())
        WidenFor(0, std::min(Rows(), kRowsMeasuredAfterRemoval) - 1);
    updateGeometries();
    viewport()->update();
}
