#include "main/FrameIOStatus.h"

#include "lib/Mbm/ModbusFrame.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Guarded.h"
#include "text/MainTexts.h"
#include "ui_FrameIOStatus.h"

namespace {

constexpr const char* kCommonSignals[] = {"Home",    "Strobe",  "X",       "Y",       "Mode0",   "Mode1",
                                          "STEPSL0", "STEPSL1", "STEPSL2", "STEPSL3", "STEPSL4", "STEPSL5"};
constexpr const char* kAxisSignals[] = {"Stop0", "Stop1", "Stop2",     "Limit+", "Limit-", "EMG",
                                        "In0",   "In1",   "D/E Pulse", "Out0",   "Out1",   ""};

constexpr std::uint16_t kOut0CoilX = 2;
constexpr std::uint16_t kOut0CoilY = 6;

// A column grows beyond its width where the font needs more.
constexpr int kTitleWidth = 91;
constexpr int kCellWidth = 49;

} // namespace

TfrmeIOStatus::TfrmeIOStatus(int nodeId, QWidget* parent)
    : QFrame(parent), NodeId(nodeId), ui(new Ui::frmeIOStatus)
{
    ui->setupUi(this);
    InitCells();
    Handle(ui->sgStatus, &QTableWidget::cellDoubleClicked, this,
           [this](int row, int column) { sgStatusDblClick(row, column); });
}

TfrmeIOStatus::~TfrmeIOStatus() = default;

void TfrmeIOStatus::InitCells()
{
    for (int row = 0; row < kRows; ++row) {
        MakeFixed(Cell(*ui->sgStatus, row, 0));
        for (int cell = 0; cell < std::ssize(Cells[row]); ++cell) {
            Cells[row][cell].Name = (row == rowCommon ? kCommonSignals : kAxisSignals)[cell];
            DrawCell(row, cell);
        }
    }
}

void TfrmeIOStatus::ApplyLanguage(const QStringList& texts)
{
    QTableWidget& grid = *ui->sgStatus;
    ui->pnlNodeId->setText(texts.at(txNode) + u' ' + QString::number(NodeId));
    for (const auto& [row, id] :
         {std::pair(rowCommon, txConnectorCommon), {rowX, txConnectorX}, {rowY, txConnectorY}})
        Cell(grid, row, 0).setText(texts.at(id));

    int width = 2 * grid.frameWidth();
    for (int column = 0; column < grid.columnCount(); ++column) {
        const int needed = static_cast<QAbstractItemView&>(grid).sizeHintForColumn(column);
        const int columnWidth = std::max(needed, column == 0 ? kTitleWidth : kCellWidth);
        grid.setColumnWidth(column, columnWidth);
        width += columnWidth;
    }
    grid.setFixedWidth(width);
}

void TfrmeIOStatus::SetActive(Row row, int firstCell, std::span<const bool> flags)
{
    for (int cell = firstCell; const bool active : flags) {
        Cells[row].at(cell).Active = active;
        DrawCell(row, cell++);
    }
}

void TfrmeIOStatus::DrawCell(int row, int cell)
{
    const TIOStatus& signal = Cells[row][cell];
    QTableWidgetItem& item = Cell(*ui->sgStatus, row, cell + 1);
    item.setText(signal.Name);
    item.setTextAlignment(Qt::AlignCenter);
    item.setBackground(SignalColour(signal.Active));
    item.setForeground(signal.Active ? Qt::white : Qt::black);
}

void TfrmeIOStatus::sgStatusDblClick(int row, int column)
{
    const int cell = column - 1;
    const int output = cell - kFirstOutput;
    if (row == rowCommon || output < 0 || output > 1)
        return;
    const bool on = !Cells[row][cell].Active;
    if (OnToggleOutput(NodeId, (row == rowX ? kOut0CoilX : kOut0CoilY) + output, on ? kCoilOn : 0))
        SetActive(static_cast<Row>(row), cell, {&on, 1});
}

QColor TfrmeIOStatus::SignalColour(bool active)
{
    return QApplication::palette().color(QPalette::Active,
                                         active ? QPalette::Highlight : QPalette::HighlightedText);
}
