#pragma once

#include "core/ProgramEdits.h"

#include <QTableWidget>

// Shows a program: row n holds step n, with its number and the texts of X and Y. An interpolation step is one
// cell over both columns of its rows, and counts as the X cell of its first row.
class ProgramGrid : public QTableWidget {
    Q_OBJECT

public:
    enum Column { colStep, colX, colY, kColumns };

    explicit ProgramGrid(QWidget* parent = nullptr);

    void ApplyLanguage(const QStringList& texts);
    // Leaves the titles, the step numbers and the selection.
    void ClearSteps();
    void ShowProgram(const TNodeData& node);

    // Selects its row, scrolls to it and signals stepChosen.
    void SelectStep(int step);
    Selection SelectedCells() const;

signals:
    // The current cell has moved to that step, or has been clicked again.
    void stepChosen(int step);

protected:
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
};
