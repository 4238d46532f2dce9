#include "tests/main/MainOnLine.h"

#include "ui/ClsValueList.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QThread>
#include <QWindow>

MainOnLine::MainOnLine()
    : shortPauses([this](int) {
          line.Settle();
          // The line's lock is not fair: without a gap, the status thread would never let a command in.
          QThread::usleep(500);
      })
{
    qputenv("ZRK_EXTRA_PORTS", line.Path().c_str());
    Configure("Port", PortOf(line));
}

void MainOnLine::Configure(const QString& key, const QString& value) const
{
    ConfigSection(folder.filePath("config.ini"), "Quillanberry").Write(key, value);
}

void MainOnLine::Start()
{
    window.reset();
    window = std::make_unique<TfrmMain>(folder.filePath("config.ini"));
    ShowActive(*window);
}

void MainOnLine::AddNodes(const std::set<int>& ids)
{
    nodesAdded = true;
    const bool bus = ids != std::set{1};
    for (int id = 1; id <= (bus ? 16 : 1); ++id)
        line.AddNode(id);
    if (bus) {
        Configure("Type", "RS485");
        line.Misbehave({.fault = sim::Fault::WrongCrc,
                        .when = [ids](const sim::Frame& frame) { return !ids.contains(frame.Slave()); }});
    }
}

void MainOnLine::OpenAndSearch()
{
    Press("btnOpen");
    Press("btnSearch");
    // On a busy machine a late reply would have a request sent twice.
    window->Link().Timeout = 30'000;
}

void MainOnLine::Connect(const std::set<int>& ids)
{
    if (!nodesAdded)
        AddNodes(ids);
    Start();
    OpenAndSearch();
    AwaitStatus();
    line.TakeFrameTexts();
}

QWidget* MainOnLine::Shown(const QString& name) const
{
    QWidget* control = Control(name);
    auto* pages = Control<QTabWidget>("pctrlOperation");
    for (int page = 0; page < pages->count(); ++page) {
        if (pages->widget(page)->isAncestorOf(control))
            pages->setCurrentIndex(page);
    }
    return control;
}

void MainOnLine::Pick(const QString& combo, const QString& item) const
{
    auto* control = qobject_cast<QComboBox*>(Shown(combo));
    ASSERT_GE(control->findText(item), 0) << combo.toStdString() << " has no " << item.toStdString();
    Choose(control, control->findText(item));
}

void MainOnLine::Menu(const QString& name) const
{
    Control<QAction>(name)->trigger();
}

void MainOnLine::SelectNodeRow(int row) const
{
    const auto* list = Control<QListWidget>("lbxNodelist");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

void MainOnLine::EditParameter(int row, const QString& text) const
{
    auto* list = Control<TClsValueList>("ValueList");
    list->SetItemIndex(row);
    list->SetFocusEdit();
    Type(Control("FEdit"), text);
    QTest::keyClick(Control("FEdit"), Qt::Key_Return);
}

QPoint MainOnLine::Centre(const QString& name) const
{
    const QWidget* control = Shown(name);
    QCoreApplication::processEvents();
    return control->mapTo(window.get(), control->rect().center());
}

void MainOnLine::Hold(const QString& name, Qt::MouseButton button)
{
    pointer = Centre(name);
    QTest::mousePress(window->windowHandle(), button, {}, pointer);
}

void MainOnLine::MoveTo(QPoint point)
{
    pointer = point;
    QTest::mouseMove(window->windowHandle(), pointer);
}

void MainOnLine::Release(Qt::MouseButton button)
{
    QTest::mouseRelease(window->windowHandle(), button, {}, pointer);
}

std::string MainOnLine::TextOf(const QString& name) const
{
    const auto* control = Control<QObject>(name);
    return control->property(qobject_cast<const QComboBox*>(control) ? "currentText" : "text")
        .toString()
        .toStdString();
}

std::string MainOnLine::CellText(const QString& grid, int row, int column) const
{
    return Control<QAbstractItemView>(grid)->model()->index(row, column).data().toString().toStdString();
}

Texts MainOnLine::ProgramRows(const QString& grid) const
{
    Texts rows;
    for (int step = 0; step < 200; ++step)
        rows.push_back(CellText(grid, step, 1) + " | " + CellText(grid, step, 2));
    return rows;
}

Texts MainOnLine::Lines(const QString& list) const
{
    Texts lines;
    for (int row = 0; row < Control<QListWidget>(list)->count(); ++row)
        lines.push_back(CellText(list, row, 0));
    return lines;
}

std::string MainOnLine::EnabledOf(const QString& names) const
{
    QStringList enabled = names.split(u' ');
    enabled.removeIf([this](const QString& name) { return !Is(name, "enabled"); });
    return enabled.join(u' ').toStdString();
}

bool MainOnLine::ParametersEditable() const
{
    return Control<TClsValueList>("ValueList")->GetItem(12)->Enabled;
}

void MainOnLine::WhileReading(int id, const std::function<void()>& function)
{
    const auto when = [=](const sim::Frame& frame) {
        if (frame.Slave() == id && frame.Address() == 50)
            QMetaObject::invokeMethod(qApp, function, Qt::QueuedConnection);
        return false;
    };
    line.Misbehave({.fault = sim::Fault::Silence, .when = when});
}

Texts MainOnLine::Writes()
{
    Texts writes = line.TakeFrameTexts();
    std::erase_if(writes, [](const std::string& text) { return text.substr(3, 2) <= "04"; });
    return writes;
}

// A cycle has been shown when the next one starts, and the first to be seen may have begun before now.
void MainOnLine::AwaitStatus()
{
    const auto cycles = [this] {
        return std::ranges::count_if(line.Frames(), [](const sim::Frame& frame) {
            return frame.Function() == 4 && frame.Address() == 1014;
        });
    };
    const auto before = cycles();
    ASSERT_TRUE(PumpUntil([&] { return cycles() >= before + 3; }));
}
