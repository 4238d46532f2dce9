#pragma once

#include "main/FormMain.h"
#include "tests/support/Windows.h"

#include <QTemporaryDir>

#include <set>

// The main window with settings of its own, on a simulated line. The fixed pauses are cut short.
class MainOnLine : public testing::Test {
protected:
    MainOnLine();

    void Configure(const QString& key, const QString& value) const;
    void Start();
    // Puts nodes with these ids on the line. Any but a lone node 1 make it a bus, on which the other ids
    // spoil their replies, so that a search need not wait for time-outs.
    void AddNodes(const std::set<int>& ids);
    void OpenAndSearch();
    // All of the above, adding the nodes unless that was done; forgets the traffic that it took.
    void Connect(const std::set<int>& ids = {1});

    template <typename Type = QWidget>
    Type* Control(const QString& name) const
    {
        return Find<Type>(*window, name);
    }
    // Turn to the control's page first.
    QWidget* Shown(const QString& name) const;
    void Press(const QString& name) const { Click(Shown(name)); }
    void Pick(const QString& combo, const QString& item) const;
    void Menu(const QString& name) const;
    void SelectNodeRow(int row) const;
    void EditParameter(int row, const QString& text) const;
    // Through the window, so that Qt decides who gets the events of a held mouse button.
    QPoint Centre(const QString& name) const;
    void Hold(const QString& name, Qt::MouseButton button = Qt::LeftButton);
    void MoveTo(QPoint point);
    void Release(Qt::MouseButton button = Qt::LeftButton);

    std::string TextOf(const QString& name) const;
    std::string CellText(const QString& grid, int row, int column) const;
    // Of a program grid, as "X text | Y text" for each step.
    Texts ProgramRows(const QString& grid) const;
    Texts Lines(const QString& list) const;
    bool Is(const QString& name, const char* property) const
    {
        return Control<QObject>(name)->property(property).toBool();
    }
    // Those of the named controls, separated by blanks, that are enabled.
    std::string EnabledOf(const QString& names) const;
    bool ParametersEditable() const;

    // Runs the function on the UI thread while a search reads that node's program.
    void WhileReading(int id, const std::function<void()>& function);

    // The requests that were not reads, since the last call.
    Texts Writes();
    // Until all that the selected node does now has been read and shown.
    void AwaitStatus();

    sim::Line line;
    QTemporaryDir folder;
    PauseOverride shortPauses;
    AnsweredBoxes boxes;
    std::unique_ptr<TfrmMain> window;
    QPoint pointer; // in the window

private:
    bool nodesAdded = false;
};
