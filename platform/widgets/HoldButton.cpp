#include "platform/widgets/HoldButton.h"

#include <QApplication>
#include <QMouseEvent>

#include <utility>

HoldButton::HoldButton(QWidget* parent) : QPushButton(parent)
{
    // No stray key may start a move.
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void HoldButton::EndHold()
{
    if (std::exchange(heldBy, Qt::NoButton) == Qt::NoButton)
        return;
    qApp->removeEventFilter(this);
    setDown(false);
    emit holdEnded();
}

void HoldButton::mousePressEvent(QMouseEvent* event)
{
    if (heldBy != Qt::NoButton || !HoldingButtons.testFlag(event->button()))
        return;
    heldBy = event->button();
    // The release may be delivered to any widget.
    qApp->installEventFilter(this);
    setDown(true);
    repaint();
    emit holdStarted();
}

// QAbstractButton would come up and go down again as the pointer leaves and returns.
void HoldButton::mouseMoveEvent(QMouseEvent* /*event*/) {}

void HoldButton::mouseReleaseEvent(QMouseEvent* /*event*/) {}

bool HoldButton::eventFilter(QObject* object, QEvent* event)
{
    if (EndsHold(*object, *event))
        EndHold();
    return false;
}

bool HoldButton::EndsHold(const QObject& object, const QEvent& event) const
{
    switch (event.type()) {
    case QEvent::MouseButtonRelease:
        return static_cast<const QMouseEvent&>(event).button() == heldBy;
    case QEvent::EnabledChange:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        return &object == this;
    case QEvent::Show: {
        const auto* shown = qobject_cast<const QWidget*>(&object);
        return shown && (shown->windowType() == Qt::Popup || shown->isModal());
    }
    default:
        return false;
    }
}
