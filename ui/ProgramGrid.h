#pragma once

#include <QTableWidget>

// Shows a program: row n holds step n, with its number and the texts of X and Y.
class ProgramGrid : public QTableWidget {
    Q_OBJECT

public:
    enum Column { colStep, colX, colY, kColumns };

    explicit ProgramGrid(QWidget* parent = nullptr);

    void ApplyLanguage(const QStringList& texts);
    // Leaves the titles, the step numbers and the selection.
    void ClearSteps();
};
