// The message list. Each line has an id, from which a change of language writes it anew.

#include "main/FormMain.h"

#include "platform/widgets/Guarded.h"
#include "ui_FormMain.h"

#include <QClipboard>
#include <QKeyEvent>

void TfrmMain::WireMessages()
{
    auto* menu = new QMenu(this);
    menu->setObjectName("pmenuMessage");
    menu->addActions({ui->pmenuDelete, ui->pmenuDeleteAll});
    Handle(ui->lbxMessage, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& point) {
        menu->popup(ui->lbxMessage->viewport()->mapToGlobal(point));
    });
    Handle(ui->pmenuDelete, &QAction::triggered, this, [this] { pmenuDeleteClick(); });
    Handle(ui->pmenuDeleteAll, &QAction::triggered, this, [this] { ClearMessages(); });
    ui->lbxMessage->installEventFilter(this);
}

void TfrmMain::AddMessage(const QString& text)
{
    ui->lbxMessage->addItem(text);
    ui->lbxMessage->scrollToBottom();
}

void TfrmMain::AddMessageId(int id)
{
    MessageIds.Add(id);
}

void TfrmMain::Log(TextId id)
{
    Log(Text(id), id);
}

void TfrmMain::Log(const QString& line, int id)
{
    AddMessage(line);
    AddMessageId(id);
}

void TfrmMain::ClearMessages()
{
    MessageIds.Clear();
    ui->lbxMessage->clear();
}

void TfrmMain::RetranslateMessages()
{
    for (int row = 0; row < MessageIds.Count() && row < ui->lbxMessage->count(); ++row) {
        QListWidgetItem& line = *ui->lbxMessage->item(row);
        const int id = MessageIds.At(row);
        if (id == kFoundNodesLine)
            line.setText(FoundNodesLine(line.text().section(u' ', 1, 1))); // its second word, in any language
        else if (id != kLiteralLine)
            line.setText(Language->TextList.at(id));
    }
}

QString TfrmMain::FoundNodesLine(const QString& count) const
{
    return Text(txFoundPrefix) + count + Text(txFoundSuffix);
}

// The list itself selects all lines on Ctrl+A.
bool TfrmMain::lbxMessageKeyDown(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Delete) {
        pmenuDeleteClick();
        return true;
    }
    if (key.key() != Qt::Key_C || !key.modifiers().testFlag(Qt::ControlModifier))
        return false;
    QString text;
    for (int row = 0; row < ui->lbxMessage->count(); ++row) {
        if (ui->lbxMessage->item(row)->isSelected())
            text += ui->lbxMessage->item(row)->text() + "\r\n";
    }
    QGuiApplication::clipboard()->setText(text);
    return true;
}

void TfrmMain::pmenuDeleteClick()
{
    for (QListWidgetItem* line : ui->lbxMessage->selectedItems()) {
        MessageIds.Delete(ui->lbxMessage->row(line));
        delete line;
    }
}
