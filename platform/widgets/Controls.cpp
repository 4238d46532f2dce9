#include "platform/widgets/Controls.h"

#include "platform/widgets/Guarded.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QTableWidget>

void SetEnabled(const QList<QWidget*>& controls, bool enabled)
{
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

void SetCaptions(const QStringList& texts, std::initializer_list<Caption> captions, const QString& lead)
{
    for (const auto& [control, textId] : captions) {
        const bool titled = control->metaObject()->indexOfProperty("title") >= 0;
        // The tables break lines with "\r\n" and "\n\r"; a label would draw each "\r" as a blank.
        QString text = lead + texts.at(textId);
        text.replace("\r\n", "\n").replace("\n\r", "\n");
        control->setProperty(titled ? "title" : "text", text);
    }
}

void ShowInFront(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

QTableWidgetItem& Cell(QTableWidget& grid, int row, int column)
{
    if (!grid.item(row, column)) {
        auto* cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid.setItem(row, column, cell);
    }
    return *grid.item(row, column);
}

void MakeFixed(QTableWidgetItem& cell)
{
    cell.setFlags(Qt::ItemIsEnabled);
    cell.setBackground(QApplication::palette().button());
}

void BindLanguageMenu(QWidget* owner, QAction* english, QAction* korean, bool koreanChosen,
                      const std::function<void(const QString& name)>& choose)
{
    auto* languages = new QActionGroup(owner);
    for (const auto& [item, name] : {std::pair(english, "English"), std::pair(korean, "Korean")}) {
        languages->addAction(item);
        Handle(item, &QAction::triggered, owner, [choose, name = QString(name)] { choose(name); });
    }
    (koreanChosen ? korean : english)->setChecked(true);
}
