#pragma once

#include <QList>
#include <QStringList>

#include <functional>

class QAction;
class QObject;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

void SetEnabled(const QList<QWidget*>& controls, bool enabled);

struct Caption {
    QObject* control; // a label, a button, a group box, a menu or a menu item
    int textId;
};
void SetCaptions(const QStringList& texts, std::initializer_list<Caption> captions, const QString& lead = {});

// Makes the English and Korean menu items one group, ticks the one chosen, and passes each choice on,
// guarded, by the name that the settings keep ("English" or "Korean").
void BindLanguageMenu(QWidget* owner, QAction* english, QAction* korean, bool koreanChosen,
                      const std::function<void(const QString& name)>& choose);

// Shows a modeless window, also when it is behind others or minimised.
void ShowInFront(QWidget& window);

// The grid's cell, which is created empty and read-only when it is first asked for.
QTableWidgetItem& Cell(QTableWidget& grid, int row, int column);

// Gives a cell the look of a title, and keeps it out of selections.
void MakeFixed(QTableWidgetItem& cell);
