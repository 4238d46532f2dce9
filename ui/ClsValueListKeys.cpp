// The keyboard. The editor keeps the focus while the drop-down list is open, so it gets those keys too.

#include "ui/ClsValueList.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

using namespace PropRow;

bool TClsValueList::EditorKey(QLineEdit* edit, const QKeyEvent& event)
{
    if (!FIdle)
        return true;
    const int key = event.key() == Qt::Key_Enter ? Qt::Key_Return : event.key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || !GetCurrentItem())
        return false;
    const bool accelerator = (event.modifiers() & (Qt::AltModifier | Qt::ControlModifier)) == Qt::AltModifier;
    const bool character = !event.text().isEmpty() && key != Qt::Key_Delete && !accelerator;

    bool used = false;
    Act([&] {
        used = OnEditKeyDown(edit, key, event.modifiers());
        if (key == Qt::Key_Return)
            used = OnEditKeyPress(Editor(), u'\r');
        else if (character && !used)
            used = OnEditKeyPress(edit, event.text().front());
    });
    return used;
}

bool TClsValueList::OnEditKeyDown(QLineEdit* edit, int key, Qt::KeyboardModifiers shift)
{
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    if (shift.testFlag(Qt::AltModifier)) {
        if (key == Qt::Key_Down && KindOf(*GetCurrentItem()).button == bmList)
            ShowListItem();
        return vertical;
    }
    if (shift.testFlag(Qt::ControlModifier))
        return vertical;
    if (bGetShowList())
        return OnLbxKeyDown(key);

    if (vertical) {
        MoveSelection(key == Qt::Key_Down);
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right)
        return edit->isReadOnly();
    if (key == Qt::Key_Return) {
        bDataChange();
        SetFocusEdit();
        return true;
    }
    if (!OnEditKeyDown2)
        return false;
    OnEditKeyDown2(edit, key, shift);
    return key == 0;
}

void TClsValueList::MoveSelection(bool down)
{
    if (!FItems.Has(FItemIndex + (down ? 1 : -1)))
        return;
    bDataChange();
    SetItemIndex(down ? GetShowNextItemIndex(FItemIndex) : GetShowBeforItemIndex(FItemIndex));
    SetFocusEdit();
}

bool TClsValueList::OnLbxKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Up:
        FListBox->setCurrentRow(std::max(FListBox->currentRow() - 1, 0));
        return true;
    case Qt::Key_Down:
        FListBox->setCurrentRow(std::min(FListBox->currentRow() + 1, FListBox->count() - 1));
        return true;
    case Qt::Key_Return:
        OnLbxEnter();
        return true;
    case Qt::Key_Escape:
        Editor()->selectAll();
        FListBox->hide();
        return true;
    default:
        return false;
    }
}

bool TClsValueList::OnEditKeyPress(QLineEdit* edit, QChar character)
{
    const bool enter = character == u'\r';
    if (enter)
        edit->selectAll();
    QChar key = enter ? QChar() : character;
    if (OnEditKeyPress2 && !QStringView(u"\b(&").contains(key))
        OnEditKeyPress2(edit, key);
    if (key == character)
        return enter;
    if (key.isPrint() && !edit->isReadOnly())
        edit->insert(key);
    return true;
}
