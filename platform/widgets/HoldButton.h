#pragma once

#include <QPushButton>

// A button that acts for as long as a mouse button holds it down. Each hold gives exactly one holdStarted and
// one holdEnded, wherever the pointer goes meanwhile. The hold also ends when its release might never arrive:
// when the button is disabled or hidden, its window loses the keyboard, or a menu or a modal window opens.
class HoldButton : public QPushButton {
    Q_OBJECT

public:
    Qt::MouseButtons HoldingButtons = Qt::LeftButton;

    explicit HoldButton(QWidget* parent = nullptr);

    // Does nothing unless it is held.
    void EndHold();

signals:
    void holdStarted();
    void holdEnded();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool EndsHold(const QObject& object, const QEvent& event) const;

    Qt::MouseButton heldBy = Qt::NoButton;
};
