#pragma once

#include "tester/FormPorvane.h"
#include "tests/support/Windows.h"

#include <QTemporaryDir>

#include <set>

// The test tool's window with settings of its own, on a simulated line. The fixed pauses take no time and
// are noted down.
class PorvaneOnLine : public testing::Test {
protected:
    struct PortChoice {
        int baud = 9600;
        int resTimeout = 1000;
        int pollDelay = 100;
    };

    PorvaneOnLine();

    QString ConfigFile() const { return folder.filePath("config.ini"); }
    std::string Stored() const;
    void Start();
    void AddNodes(const std::set<int>& ids);
    // ComPort > Open, choosing the simulated line.
    void Open(PortChoice choice);
    void Open() { Open(PortChoice()); }
    void Tick(const std::set<int>& nodes) const;
    // Start with that loop count: returns when the run has ended.
    void Run(int loops) const;

    template <typename Type = QWidget>
    Type* Control(const QString& name) const
    {
        return Find<Type>(*window, name);
    }
    void Press(const QString& name) const { Click(Control(name)); }
    void Menu(const QString& name) const;
    bool Is(const QString& name, const char* property) const
    {
        return Control<QObject>(name)->property(property).toBool();
    }
    std::string TextOf(const QString& name) const
    {
        return Control<QObject>(name)->property("text").toString().toStdString();
    }
    std::string Result(int node) const;
    bool Ticked(int node) const;
    Texts StatusLines() const;
    // From the top, the newest first.
    Texts Log() const;

    // Runs the function in the first message pump in which the condition holds, during a run or search.
    void Meanwhile(std::function<bool()> condition, std::function<void()> function);

    QTemporaryDir folder;
    sim::Line line;
    RecordedPauses pauses{&line};
    AnsweredBoxes boxes;
    std::unique_ptr<TfrmMain> window;
};
