#pragma once

#include <QKeyEvent>
#include <QPushButton>

// A button of an exclusive group, such as Run and Stop, whose pressed one shows what the node is doing. In
// such a group Qt keeps only one button in the tab order and lets an arrow key press the next one, which
// could start a move. Here each button keeps its place in the tab order, and the arrow keys move the focus
// as they do from any other button.
class StateButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // Leaves out the step in which Qt takes the group's other buttons out of the tab order.
    void focusInEvent(QFocusEvent* event) override { QWidget::focusInEvent(event); }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
            focusNextPrevChild(event->key() == Qt::Key_Right);
        else if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
            event->ignore();
        else
            QPushButton::keyPressEvent(event);
    }
};
