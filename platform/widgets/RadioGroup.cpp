#include "platform/widgets/RadioGroup.h"

#include <QRadioButton>

QList<QRadioButton*> RadioGroup::Items() const
{
    return findChildren<QRadioButton*>();
}

int RadioGroup::ItemIndex() const
{
    const QList<QRadioButton*> items = Items();
    for (int index = 0; index < items.size(); ++index) {
        if (items[index]->isChecked())
            return index;
    }
    return -1;
}
