#include "ui/ProgramGrid.h"

#include "lib/Mbm/ClsModbusMap.h"
#include "platform/widgets/Controls.h"
#include "ui/text/MainTexts.h"

#include <QHeaderView>

namespace {

constexpr int kRowHeight = 19;
constexpr int kStepColumnWidth = 64;
constexpr int kFontPixels = 13;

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
    }
    ClearSteps();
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
            Cell(*this, step, column).setText({});
    }
}
