#include "main/StepEditor.h"

#include "platform/widgets/Guarded.h"
#include "ui_FormMain.h"

StepEditor::StepEditor(const Ui::frmMain& form)
{
    // clang-format off
    RowOf('X') = {form.cbxCmdXaxis, {
        {form.lbData1Xaxis, form.ebxData1Xaxis}, {form.lbData2Xaxis, form.ebxData2Xaxis},
        {form.lbData3Xaxis, form.cbxData3Xaxis}, {form.lbData4Xaxis, form.cbxData4Xaxis},
        {form.lbData5Xaxis, form.cbxData5Xaxis}, {form.lbData6Xaxis, form.cbxData6Xaxis}}};
    RowOf('Y') = {form.cbxCmdYaxis, {
        {form.lbData1Yaxis, form.ebxData1Yaxis}, {form.lbData2Yaxis, form.ebxData2Yaxis},
        {form.lbData3Yaxis, form.cbxData3Yaxis}, {form.lbData4Yaxis, form.cbxData4Yaxis},
        {form.lbData5Yaxis, form.cbxData5Yaxis}}};
    // clang-format on
    for (const char axis : kAxes) {
        QComboBox* combo = RowOf(axis).command;
        Handle(combo, &QComboBox::activated, combo->window(), [this, axis] { cbxCmdChange(axis); });
    }
}

QList<QWidget*> StepEditor::Controls() const
{
    QList<QWidget*> controls;
    for (const Row& row : rows) {
        controls.append(row.command);
        for (const Field& field : row.fields)
            controls.append(field.input);
    }
    return controls;
}

void StepEditor::FillCommandLists(bool interpolates)
{
    for (const char axis : kAxes) {
        QComboBox& combo = *RowOf(axis).command;
        combo.clear();
        for (const CommandInfo& command : Commands()) {
            if (!command.interpolates || (interpolates && axis == 'X'))
                combo.addItem(command.mnemonic);
        }
        combo.setCurrentIndex(-1);
    }
}

void StepEditor::ClearCommandEditor()
{
    for (const char axis : kAxes) {
        ClearRow(axis);
        RowOf(axis).command->setCurrentIndex(-1);
        RowOf(axis).command->setEnabled(true);
    }
}

void StepEditor::ShowStep(const StepFields& fields)
{
    ClearCommandEditor();
    for (const char axis : kAxes) {
        if (const CommandInfo* command = fields.Command(axis)) {
            RowOf(axis).command->setCurrentText(command->mnemonic);
            LayOut(*command, axis, &fields);
        }
    }
}

StepFields StepEditor::Fields() const
{
    StepFields fields;
    for (const char axis : kAxes) {
        const int index = AxisIndex(axis);
        fields.commands[index] = CommandTextToCode(axis);
        for (int number = 0; const Field& field : rows[index].fields) {
            const auto* list = qobject_cast<QComboBox*>(field.input);
            fields.texts[index][number++] =
                list ? list->currentText() : static_cast<QLineEdit*>(field.input)->text();
        }
    }
    return fields;
}

TPrgmCommand StepEditor::CommandTextToCode(char axis) const
{
    for (const CommandInfo& command : Commands()) {
        if (rows[AxisIndex(axis)].command->currentText() == command.mnemonic)
            return command.Code();
    }
    return TPrgmCommand::NONE;
}

void StepEditor::cbxCmdChange(char axis)
{
    const CommandInfo* command = FindCommand(CommandTextToCode(axis)).command;
    if (!command)
        return;
    ClearRow(axis);
    if (axis == 'X' && (XCmdIsInterpolation || command->interpolates))
        ClearRow('Y');
    LayOut(*command, axis, nullptr);
}

void StepEditor::ClearRow(char axis)
{
    for (const auto& [caption, input] : RowOf(axis).fields) {
        caption->clear();
        if (auto* list = qobject_cast<QComboBox*>(input))
            list->clear();
        else
            static_cast<QLineEdit*>(input)->clear();
        input->setEnabled(false);
    }
}

void StepEditor::LayOut(const CommandInfo& command, char axis, const StepFields* fields)
{
    for (const PlacedOperand& placed : OperandsOf(command, axis)) {
        const Operand& operand = *placed.operand;
        const auto& [caption, input] = RowOf(placed.column).fields.at(placed.editorField - 1);
        // A stored step has the shorter caption.
        caption->setText(fields && operand.field == &TOperands::InputNo ? "I.P" : operand.caption);
        input->setEnabled(true);

        const QString text = fields ? fields->Text(placed) : QString::number(operand.initial);
        if (auto* list = qobject_cast<QComboBox*>(input)) {
            for (int value = operand.range.lowest; value <= operand.range.highest; ++value)
                list->addItem(QString::number(value));
            list->setCurrentIndex(list->findText(text));
        } else {
            static_cast<QLineEdit*>(input)->setText(text);
        }
    }
    if (axis != 'X')
        return;
    XCmdIsInterpolation = command.interpolates;
    RowOf('Y').command->setEnabled(!command.interpolates);
    if (command.interpolates)
        RowOf('Y').command->setCurrentIndex(-1);
}
