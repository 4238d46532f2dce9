#include "ui/ProgramGrid.h"

#include "core/StepRows.h"
#include "core/StepText.h"
#include "platform/widgets/Controls.h"
#include "text/MainTexts.h"

#include <QHeaderView>

namespace {

constexpr int kRowHeight = 19;
constexpr int kStepColumnWidth = 64;
constexpr int kFontPixels = 13;

// The hint has what a narrow column cuts off.
void ShowText(QTableWidgetItem& cell, const QString& text)
{
    cell.setText(text);
    cell.setToolTip(text);
}

} // namespace

ProgramGrid::ProgramGrid(QWidget* parent) : QTableWidget(kProgramSteps, kColumns, parent)
{
    QFont larger = font();
    larger.setPixelSize(kFontPixels);
    setFont(larger);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setSelectionMode(ContiguousSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setFixedHeight(kRowHeight);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(colStep, QHeaderView::Fixed);
    setColumnWidth(colStep, kStepColumnWidth);

    for (int step = 0; step < kProgramSteps; ++step) {
        QTableWidgetItem& number = Cell(*this, step, colStep);
        number.setText(QString::number(step));
        number.setTextAlignment(Qt::AlignCenter);
        MakeFixed(number);
        number.setFlags(number.flags() | Qt::ItemIsSelectable);
    }
    ClearSteps();
    connect(this, &QTableWidget::currentCellChanged, this, &ProgramGrid::stepChosen);
    connect(this, &QTableWidget::cellPressed, this, &ProgramGrid::stepChosen);
}

void ProgramGrid::ApplyLanguage(const QStringList& texts)
{
    setHorizontalHeaderLabels({texts.at(txStep), texts.at(txXAxis), texts.at(txYAxis)});
}

void ProgramGrid::ClearSteps()
{
    clearSpans();
    for (int step = 0; step < kProgramSteps; ++step) {
        for (const int column : {colX, colY})
            ShowText(Cell(*this, step, column), {});
    }
}

void ProgramGrid::ShowProgram(const TNodeData& node)
{
    clearSpans();
    for (int step = 0; step < kProgramSteps; ++step) {
        for (const char axis : kAxes)
            ShowText(Cell(*this, step, colX + AxisIndex(axis)), StepText(node, step, axis));
        const TPrgmCommand code = node.Program[step].CmdX;
        if (IsInterpolationCode(code) && !IsContinuationCode(code))
            setSpan(step, colX, RowsOfStep(node.Program, step), 2);
    }
}

void ProgramGrid::SelectStep(int step)
{
    {
        const QSignalBlocker signalledBelow(this);
        const QModelIndex cell = model()->index(step, colX);
        // This also makes it the cell from which Shift extends the selection.
        setCurrentIndex(cell);
        selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(model()->index(step, colStep));
    }
    emit stepChosen(step);
}

Selection ProgramGrid::SelectedCells() const
{
    Selection cells;
    for (int step = 0; step < kProgramSteps; ++step) {
        const auto selected = [&](int column) {
            return selectionModel()->isSelected(model()->index(step, column));
        };
        if (selected(colX) || selected(colY))
            cells.push_back({step, selected(colX), selected(colY)});
    }
    return cells;
}

// Just the rectangle between the two cells. QTableView would widen it to both columns wherever it meets a
// merged cell, and so take in steps of the other axis. A step's number stands for its whole row.
void ProgramGrid::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    const QModelIndex from = indexAt(rect.topLeft());
    const QModelIndex to = indexAt(rect.bottomRight());
    if (!from.isValid() || !to.isValid())
        return;
    const bool wholeRows = from.column() == colStep || to.column() == colStep;
    selectionModel()->select(QItemSelection(from, to),
                             wholeRows ? command | QItemSelectionModel::Rows : command);
}
