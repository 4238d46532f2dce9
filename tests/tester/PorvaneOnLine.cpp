#include "tests/tester/PorvaneOnLine.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

PorvaneOnLine::PorvaneOnLine()
{
    qputenv("ZRK_EXTRA_PORTS", line.Path().c_str());
}

std::string PorvaneOnLine::Stored() const
{
    QFile file(ConfigFile());
    return file.open(QFile::ReadOnly) ? file.readAll().toStdString() : "no file";
}

void PorvaneOnLine::Start()
{
    window.reset();
    window = std::make_unique<TfrmMain>(ConfigFile());
    ShowActive(*window);
}

void PorvaneOnLine::AddNodes(const std::set<int>& ids)
{
    for (const int id : ids)
        line.AddNode(id);
}

void PorvaneOnLine::Open(PortChoice choice)
{
    WhenDialogOpens("frmComOpen", [&](QDialog& dialog) {
        auto* ports = Find<QComboBox>(dialog, "cbxPort");
        Choose(ports, ports->findText(PortOf(line) + "=virtual"));
        auto* rates = Find<QComboBox>(dialog, "cbxBaudrate");
        Choose(rates, rates->findText(QString::number(choice.baud)));
        Type(Find(dialog, "spnResTimeout"), QString::number(choice.resTimeout));
        Type(Find(dialog, "spnPollTimeout"), QString::number(choice.pollDelay));
        Click(Find(dialog, "btnOK"));
    });
    Menu("menuOpen");
}

void PorvaneOnLine::Tick(const std::set<int>& nodes) const
{
    auto* list = Control<QTreeWidget>("lvNodeList");
    for (int item = 0; item < list->topLevelItemCount(); ++item)
        list->topLevelItem(item)->setCheckState(0, nodes.contains(item + 1) ? Qt::Checked : Qt::Unchecked);
}

void PorvaneOnLine::Run(int loops) const
{
    Type(Control("spnLoopCount"), QString::number(loops));
    Press("btnStart");
}

void PorvaneOnLine::Menu(const QString& name) const
{
    Control<QAction>(name)->trigger();
}

std::string PorvaneOnLine::Result(int node) const
{
    return Control<QTreeWidget>("lvNodeList")->topLevelItem(node - 1)->text(1).toStdString();
}

bool PorvaneOnLine::Ticked(int node) const
{
    return Control<QTreeWidget>("lvNodeList")->topLevelItem(node - 1)->checkState(0) == Qt::Checked;
}

Texts PorvaneOnLine::StatusLines() const
{
    Texts lines;
    const auto* list = Control<QListWidget>("lbxStatus");
    for (int row = 0; row < list->count(); ++row)
        lines.push_back(list->item(row)->text().toStdString());
    return lines;
}

Texts PorvaneOnLine::Log() const
{
    Texts lines;
    const QAbstractItemModel* model = Control<QAbstractItemView>("lvMessage")->model();
    for (int row = 0; row < model->rowCount(); ++row)
        lines.push_back(model->index(row, 0).data().toString().toStdString());
    return lines;
}

void PorvaneOnLine::Meanwhile(std::function<bool()> condition, std::function<void()> function)
{
    auto* timer = new QTimer(window.get());
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, condition = std::move(condition), function = std::move(function)] {
                         if (!condition())
                             return;
                         timer->stop();
                         timer->deleteLater();
                         function();
                     });
    timer->start(0);
}
