// The message list and the status list: their menus and keys.

#include "tester/FormPorvane.h"

#include "platform/widgets/Guarded.h"
#include "ui_FormPorvane.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

QString ClipboardText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + "\r\n";
    return text;
}

void Copy(const QStringList& lines)
{
    QGuiApplication::clipboard()->setText(ClipboardText(lines));
}

struct TListCommand {
    const char* name;
    const char* caption;
    std::function<void()> action;
};

// A title that does nothing, then copying and deleting, as in both lists.
void Fill(QMenu& menu, QWidget* owner, const char* title, const std::vector<TListCommand>& commands)
{
    QAction* heading = menu.addAction(title);
    heading->setEnabled(false);
    menu.setDefaultAction(heading);
    for (std::size_t command = 0; command < commands.size(); ++command) {
        if (command % 2 == 0)
            menu.addSeparator();
        QAction* item = menu.addAction(commands[command].caption);
        item->setObjectName(commands[command].name);
        Handle(item, &QAction::triggered, owner, commands[command].action);
    }
}

} // namespace

QStringList TfrmMain::SelectedMessages() const
{
    QStringList lines;
    for (const int row : ui->lvMessage->SelectedRows())
        lines.append(messages.Line(row));
    return lines;
}

QStringList TfrmMain::SelectedStatusLines() const
{
    QStringList lines;
    for (int row = 0; row < ui->lbxStatus->count(); ++row) {
        if (ui->lbxStatus->item(row)->isSelected())
            lines.append(ui->lbxStatus->item(row)->text());
    }
    return lines;
}

void TfrmMain::DeleteSelectedMessages()
{
    const QList<int> rows = ui->lvMessage->SelectedRows();
    messages.Remove({rows.begin(), rows.end()});
}

void TfrmMain::DeleteSelectedStatusLines()
{
    for (int row = ui->lbxStatus->count() - 1; row >= 0; --row) {
        if (ui->lbxStatus->item(row)->isSelected())
            delete ui->lbxStatus->takeItem(row);
    }
}

void TfrmMain::BuildListMenus()
{
    pmenuMessage = new QMenu(this);
    pmenuMessage->setObjectName("pmenuMessage");
    Fill(*pmenuMessage, this, "Communication Messages",
         {{"pmenuMsgCopy", "Copy", [this] { Copy(SelectedMessages()); }},
          {"pmenuMsgCopyAll", "Copy All",
           [this] {
               QStringList lines;
               for (int row = 0; row < messages.rowCount(); ++row)
                   lines.append(messages.Line(row));
               Copy(lines);
           }},
          {"pmenuMsgDel", "Delete", [this] { DeleteSelectedMessages(); }},
          {"pmenuMsgDelAll", "Delete All", [this] { messages.Clear(); }}});

    pmenuStatus = new QMenu(this);
    pmenuStatus->setObjectName("pmenuStatus");
    Fill(*pmenuStatus, this, "Count",
         {{"pmenuStatusCopy", "Copy", [this] { Copy(SelectedStatusLines()); }},
          {"pmenuStatusCopyAll", "Copy All",
           [this] {
               QStringList lines;
               for (int row = 0; row < ui->lbxStatus->count(); ++row)
                   lines.append(ui->lbxStatus->item(row)->text());
               Copy(lines);
           }},
          {"pmenuStatusDelete", "Delete", [this] { DeleteSelectedStatusLines(); }},
          {"pmenuStatusDeleteAll", "Delete All", [this] { ui->lbxStatus->clear(); }}});

    Handle(ui->lvMessage, &QWidget::customContextMenuRequested, this,
           [this](const QPoint& at) { pmenuMessage->popup(ui->lvMessage->viewport()->mapToGlobal(at)); });
    Handle(ui->lbxStatus, &QWidget::customContextMenuRequested, this,
           [this](const QPoint& at) { pmenuStatus->popup(ui->lbxStatus->viewport()->mapToGlobal(at)); });
    ui->lvMessage->installEventFilter(this);
    ui->lbxStatus->installEventFilter(this);
}

bool TfrmMain::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (object == ui->lvMessage || object == ui->lbxStatus)) {
        bool handled = false;
        RunGuarded(this, [&] { handled = HandleListKey(object, static_cast<const QKeyEvent&>(*event)); });
        return handled;
    }
    return QMainWindow::eventFilter(object, event);
}

// Delete acts whatever modifiers are held; A and C only with Ctrl.
bool TfrmMain::HandleListKey(QObject* list, const QKeyEvent& key)
{
    const bool messageList = list == ui->lvMessage;
    const bool control = key.modifiers().testFlag(Qt::ControlModifier);
    if (key.key() == Qt::Key_Delete)
        messageList ? DeleteSelectedMessages() : DeleteSelectedStatusLines();
    else if (control && key.key() == Qt::Key_A)
        messageList ? ui->lvMessage->selectAll() : ui->lbxStatus->selectAll();
    else if (control && key.key() == Qt::Key_C)
        Copy(messageList ? SelectedMessages() : SelectedStatusLines());
    else
        return false;
    return true;
}
