#pragma once

#include "core/StepEntry.h"

class QComboBox;
class QLabel;
class QWidget;
namespace Ui {
class frmMain;
}

// The strip below the program grid: for each axis a command and its fields, laid out from the command table.
class StepEditor {
public:
    explicit StepEditor(const Ui::frmMain& form);

    // Both command lists and all fields.
    QList<QWidget*> Controls() const;

    // Leaves nothing chosen, and the fields as they are.
    void FillCommandLists(bool interpolates);
    void ClearCommandEditor();
    void ShowStep(const StepFields& fields);
    StepFields Fields() const;

private:
    struct Field {
        QLabel* caption;
        QWidget* input; // an edit or a list
    };
    struct Row {
        QComboBox* command;
        std::vector<Field> fields;
    };

    Row& RowOf(char axis) { return rows[AxisIndex(axis)]; }
    TPrgmCommand CommandTextToCode(char axis) const;
    void cbxCmdChange(char axis);
    void ClearRow(char axis);
    // With the given texts, or else with the proposed ones.
    void LayOut(const CommandInfo& command, char axis, const StepFields* fields);

    std::array<Row, 2> rows;
    // The Y fields belong to the X command, and the next X command that is chosen takes them back.
    bool XCmdIsInterpolation = false;
};
