#pragma once

// Uses windows as a person does: controls are found by name and get mouse and key events.

#include "tests/support/Support.h"

#include <QComboBox>
#include <QMessageBox>
#include <QTest>

#include <deque>
#include <stdexcept>

// Like WaitUntil, but handles messages meanwhile.
bool PumpUntil(const std::function<bool()>& condition);

// Shows the window and waits until it has the keyboard.
void ShowActive(QWidget& window);

template <typename Control = QWidget>
Control* Find(const QObject& window, const QString& name)
{
    auto* control = window.findChild<Control*>(name);
    if (!control)
        throw std::runtime_error("No such control: " + name.toStdString());
    return control;
}

// On the part of the control that takes a click: a tick box may be wider than that.
void Click(QWidget* control);
// Replaces the text of an edit, a spin edit or an editable combo.
void Type(QWidget* edit, const QString& text);
// Opens the list and picks the item.
void Choose(QComboBox* combo, int index);

// While one lives, it notes down each message box and closes it: with OK, unless told otherwise.
class AnsweredBoxes : public QObject {
public:
    AnsweredBoxes();
    ~AnsweredBoxes() override;

    // For the next box that has no answer yet. The function runs while that box is open.
    void Answer(QMessageBox::StandardButton button, std::function<void()> meanwhile = nullptr);
    // For every box that has no answer yet: the function chooses one of its buttons.
    void AnswerEach(std::function<QMessageBox::StandardButton(const QMessageBox& box)> choose);

    // The texts since the last call; a caption other than the program's name stands before, as "Error: ".
    Texts Take();
    bool Any() const { return !texts.empty(); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    struct Reply {
        QMessageBox::StandardButton button = QMessageBox::Ok;
        std::function<void()> meanwhile;
    };

    Texts texts;
    std::deque<Reply> replies;
    std::function<QMessageBox::StandardButton(const QMessageBox& box)> chooser;
};

// Runs the function as soon as a modal dialog of that name is open. The function must close it.
void WhenDialogOpens(const QString& name, const std::function<void(QDialog& dialog)>& function);
