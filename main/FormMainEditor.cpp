// The program page: showing the program, and choosing the step that the editor holds.

#include "main/FormMain.h"

#include "main/StepEditor.h"
#include "platform/widgets/Guarded.h"
#include "ui_FormMain.h"

#include <QKeyEvent>

void TfrmMain::WireEditor()
{
    ProgramGrid* grid = ui->sgPrgmEdit;
    Handle(grid, &ProgramGrid::stepChosen, this, [this](int step) { sgPrgmEditSelectCell(step); });
    grid->installEventFilter(this);
    // The arrows move through the grid, so up means the step before.
    ui->spnPrgmReg->OnStep = [](int step, bool up) { return up ? step - 1 : step + 1; };
    Handle(ui->spnPrgmReg, &QSpinBox::valueChanged, this, [this](int step) { SelectStep(step); });

    OnClick(ui->btnPrgmEnt, [this] { btnPrgmEntClick(); });
    OnClick(ui->btnPrgmRst, [this] { btnPrgmRstClick(); });
    OnClick(ui->btnPrgmIns, [this] { InsertProgramRows(); });
    OnClick(ui->btnPrgmDel, [this] { DeleteProgramRows(); });

    auto* menu = new QMenu(this);
    menu->setObjectName("pmenuEdit");
    const auto addItem = [&](const QString& caption, void (TfrmMain::*handler)()) {
        QAction* item = menu->addAction(caption);
        item->setObjectName("Prgm" + caption);
        Handle(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    addItem("Cut", &TfrmMain::CutProgramRows);
    addItem("Copy", &TfrmMain::CopyProgramRows);
    addItem("Paste", &TfrmMain::PasteProgramRows);
    menu->addSeparator();
    addItem("Delete", &TfrmMain::DeleteProgramRows);
    addItem("Insert", &TfrmMain::InsertProgramRows);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    Handle(grid, &QWidget::customContextMenuRequested, this,
           [grid, menu](const QPoint& point) { menu->popup(grid->viewport()->mapToGlobal(point)); });
}

// The grid itself selects every step on Ctrl+A.
bool TfrmMain::sgPrgmEditKeyDown(const QKeyEvent& key)
{
    const bool control = key.modifiers().testFlag(Qt::ControlModifier);
    const auto handler = key.key() == Qt::Key_Insert         ? &TfrmMain::InsertProgramRows
                         : key.key() == Qt::Key_Delete       ? &TfrmMain::DeleteProgramRows
                         : control && key.key() == Qt::Key_C ? &TfrmMain::CopyProgramRows
                         : control && key.key() == Qt::Key_V ? &TfrmMain::PasteProgramRows
                         : control && key.key() == Qt::Key_X ? &TfrmMain::CutProgramRows
                                                             : nullptr;
    // A key that is still down when the edit has ended must not start the next one.
    if (handler && !key.isAutoRepeat())
        (this->*handler)();
    return handler != nullptr;
}

void TfrmMain::InitProgramGrid()
{
    ui->sgPrgmEdit->ClearSteps();
}

void TfrmMain::ShowProgramGrid()
{
    if (const TNodeData* node = FindSelectedNode())
        ui->sgPrgmEdit->ShowProgram(*node);
}

// The editor too: after a change of a pulse scale, positions left in it would be taken in the new unit.
void TfrmMain::RefreshProgram()
{
    ShowProgramGrid();
    ShowStep(ui->spnPrgmReg->value());
}

void TfrmMain::SelectStep(int step)
{
    if (FindSelectedNode())
        ui->sgPrgmEdit->SelectStep(std::min(step, kProgramSteps - 1));
}

void TfrmMain::sgPrgmEditSelectCell(int step)
{
    if (!FindSelectedNode())
        return;
    const QSignalBlocker keepsTheSelection(ui->spnPrgmReg);
    if (ui->spnPrgmReg->value() != step)
        ui->spnPrgmReg->setValue(step);
    ShowStep(step);
}

void TfrmMain::ShowStep(int step)
{
    if (const TNodeData* node = FindSelectedNode())
        Editor->ShowStep(FieldsOfStep(*node, step));
}

Selection TfrmMain::CollectSelection() const
{
    const TNodeData* node = FindSelectedNode();
    return node ? WithWholeSteps(node->Program, ui->sgPrgmEdit->SelectedCells()) : Selection();
}
