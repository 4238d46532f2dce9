#pragma once

// The property list's own child widgets.

#include <QAbstractButton>
#include <QFrame>

class QCalendarWidget;

// The list's colours are fixed, so its children must not follow a dark desktop either.
QPalette LightPalette();

// The button at the end of the selected row. It never takes the focus from the editor.
class TCustomButton : public QAbstractButton {
public:
    explicit TCustomButton(QWidget* parent);

    // A triangle, or else three dots.
    void SetDropsDown(bool dropsDown);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Holds the calendar. Esc, a click elsewhere and a switch to another program close it.
class TZelPopupForm : public QFrame {
public:
    explicit TZelPopupForm(QWidget* parent);

    QCalendarWidget* Calendar() const { return calendar; }
    // As near to the point as the screen allows.
    void ShowAt(QPoint global);

private:
    QCalendarWidget* calendar;
};
