#pragma once

#include <QComboBox>
#include <QWheelEvent>

// A combo whose choice sends a command, and which a wheel turned in passing must therefore not change.
class CommandCombo : public QComboBox {
public:
    explicit CommandCombo(QWidget* parent = nullptr) : QComboBox(parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};
