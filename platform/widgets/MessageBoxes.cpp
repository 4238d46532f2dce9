#include "platform/widgets/MessageBoxes.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

int Show(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text,
         QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    QMessageBox box(icon, caption, text, buttons, owner);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

void ShowMessage(QWidget* owner, const QString& text)
{
    Show(owner, QMessageBox::NoIcon, QCoreApplication::applicationName(), text);
}

void ShowError(QWidget* owner, const QString& text)
{
    Show(owner, QMessageBox::Critical, QCoreApplication::applicationName(), text);
}

bool ShowWarning(QWidget* owner, const QString& text, const QString& caption, bool withCancel)
{
    const auto buttons = QMessageBox::Ok | (withCancel ? QMessageBox::Cancel : QMessageBox::NoButton);
    return Show(owner, QMessageBox::Warning, caption, text, buttons) == QMessageBox::Ok;
}
