#pragma once

#include "tests/support/Windows.h"
#include "ui/ClsValueList.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWindow>

inline TPropValue Row(TPropEditKind kind, const QString& value = {})
{
    TPropValue row;
    row.EditKind = kind;
    row.Caption = "Name";
    row.ValueText = value;
    return row;
}

inline TPropValue Row(TPropEditKind kind, const QStringList& options, int index)
{
    TPropValue row = Row(kind);
    row.Options = options;
    row.OptionIndex = index;
    return row;
}

// A list of 300 x 180, which is ten rows, above a button. Keys and clicks go through the window.
class ListInWindow : public testing::Test {
protected:
    static constexpr int kName = 60; // an x in the name column
    static constexpr int kButton = 290;

    ListInWindow()
    {
        window.resize(300, 220);
        list->resize(300, 180);
        other->move(0, 190);
        list->OnChangeProp = [this](TPropValue* row, int index, TPropChangeType type,
                                    TPropChangeExchange* buff) {
            const char* const names[] = {"value", "item", "button", "double", "", "", "dialog", "", "drop"};
            const QString state =
                row->OptionIndex < 0 ? row->ValueText : QString("#%1").arg(row->OptionIndex);
            events.push_back(QString("%1 %2 %3").arg(index).arg(names[type], state).trimmed().toStdString());
            exchange = buff;
            return type == pctDropDown ? dropAnswer : answer();
        };
        ShowActive(window);
    }

    // Selects the first row.
    void Show(std::initializer_list<TPropValue> newRows)
    {
        list->Clear();
        rows.Clear();
        for (const TPropValue& row : newRows)
            rows.Add(row);
        list->SetItem(&rows, true);
        list->SetItemIndex(0);
        list->SetFocusEdit();
    }

    void Answer(TPropChangeResult result)
    {
        answer = [result] { return result; };
    }

    void EnableRows(bool enabled)
    {
        for (TPropValue& row : rows)
            row.Enabled = enabled;
        list->Repaint();
    }

    QWindow* Screen() { return window.windowHandle(); }
    QPoint At(int x, int row) { return {x, list->GetYOffsetFromIndex(row) + 9}; }
    void ClickAt(int x, int row) { QTest::mouseClick(Screen(), Qt::LeftButton, {}, At(x, row)); }
    void DoubleClickAt(int x, int row) { QTest::mouseDClick(Screen(), Qt::LeftButton, {}, At(x, row)); }
    void Press(Qt::Key key, Qt::KeyboardModifiers shift = {}) { QTest::keyClick(Screen(), key, shift); }

    void ClickOption(int option)
    {
        const QPoint point = box->visualItemRect(box->item(option)).center();
        QTest::mouseClick(Screen(), Qt::LeftButton, {}, box->viewport()->mapTo(&window, point));
    }

    Texts Events() { return std::exchange(events, {}); }
    std::string Shown() { return edit->text().toStdString(); }
    std::string Value(int row) { return rows.At(row).ValueText.toStdString(); }

    Texts events;
    std::function<TPropChangeResult()> answer = [] { return pcrAccept; };
    TPropChangeResult dropAnswer = pcrAccept;
    TPropChangeExchange* exchange = nullptr;
    AnsweredBoxes boxes;
    TTList<TPropValue> rows;
    TTList<TPropValue> otherRows;
    QWidget window;
    TClsValueList* list = new TClsValueList(&window);
    QPushButton* other = new QPushButton("Jog", &window);
    QLineEdit* edit = Find<QLineEdit>(window, "FEdit");
    QListWidget* box = Find<QListWidget>(window, "FListBox");
};
