#pragma once

#include <QFrame>

#include <array>
#include <functional>
#include <memory>
#include <span>

namespace Ui {
class frmeIOStatus;
}

// Returns whether the node acknowledged the write.
using CoilWriter = std::function<bool(int nodeId, std::uint16_t coil, std::uint16_t value)>;

struct TIOStatus {
    QString Name; // empty for a cell without a signal
    bool Active = false;
};

// The signals of one node: a row of cells for each of its three connectors.
class TfrmeIOStatus : public QFrame {
    Q_OBJECT

public:
    enum Row { rowCommon, rowX, rowY, kRows };
    // In the rows of the axes, Out0 and Out1 follow the inputs and the drive pulse.
    static constexpr int kFirstOutput = 9;

    const int NodeId;
    CoilWriter OnToggleOutput;

    TfrmeIOStatus(int nodeId, QWidget* parent);
    ~TfrmeIOStatus() override;

    static QColor SignalColour(bool active);

    void ApplyLanguage(const QStringList& texts);
    void SetActive(Row row, int firstCell, std::span<const bool> flags);

private:
    void InitCells();
    void DrawCell(int row, int cell);
    void sgStatusDblClick(int row, int column);

    const std::unique_ptr<Ui::frmeIOStatus> ui;
    // Cell c is in the grid's column c + 1.
    std::array<std::array<TIOStatus, 12>, kRows> Cells;
};
