#pragma once

#include <QGroupBox>

class QRadioButton;

// A group box whose radio buttons are its items, in the order in which the form creates them.
class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

    QList<QRadioButton*> Items() const;
    // -1 when none is chosen.
    int ItemIndex() const;
};
