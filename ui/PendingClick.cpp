#include "ui/PendingClick.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

namespace {

class ClickWatcher : public QObject {
public:
    ClickWatcher() : QObject(qApp) { qApp->installEventFilter(this); }

    void MendNextPress()
    {
        armed = true;
        QTimer::singleShot(0, this, [this] { Finish(); });
    }

    void Finish()
    {
        qApp->removeEventFilter(this);
        deleteLater();
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowBlocked)
            boxShown = true;
        if (!armed || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick))
            return false;
        Finish();
        if (!boxShown) {
            const auto* press = static_cast<QMouseEvent*>(event);
            QCoreApplication::postEvent(object, new QMouseEvent(QEvent::MouseButtonRelease, press->position(),
                                                                press->globalPosition(), press->button(),
                                                                Qt::NoButton, press->modifiers()));
        }
        return boxShown;
    }

private:
    bool armed = false;
    bool boxShown = false;
};

} // namespace

void RunBeforePendingClick(const std::function<void()>& work)
{
    const bool wasDown = QGuiApplication::mouseButtons() != Qt::NoButton;
    auto* watcher = new ClickWatcher;
    work();
    if (wasDown && QGuiApplication::mouseButtons() == Qt::NoButton)
        watcher->MendNextPress();
    else
        watcher->Finish();
}
