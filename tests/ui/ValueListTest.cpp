// Rows, selection, scrolling and what is drawn.

#include "tests/ui/ListInWindow.h"

#include <QApplication>
#include <QScrollBar>

using testing::ElementsAre;

namespace {

class ValueList : public ListInWindow {
protected:
    // Categories at 0, 8 and 16, each with seven rows.
    void ShowCategories()
    {
        for (int i = 0; i < 24; ++i)
            rows.Add(Row(i % 8 == 0 ? ekCategory : ekEdit, QString::number(i)));
        list->SetItem(&rows, true);
    }

    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(Screen(), Qt::LeftButton, {}, from);
        QTest::mouseMove(Screen(), to);
        QTest::mouseRelease(Screen(), Qt::LeftButton, {}, to);
    }

    void Wheel(QPoint point, int delta)
    {
        QWheelEvent event(point, list->mapToGlobal(point), {}, {0, delta}, {}, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Screen(), &event);
    }

    QRgb Pixel(int x, int y) { return list->grab().toImage().pixel(x, y) & 0xFFFFFF; }

    QScrollBar* bar = Find<QScrollBar>(window, "FScrollBar");
};

TEST_F(ValueList, KeepsPointersToTheCallersRows)
{
    ShowCategories();
    list->SetItemIndex(7);
    list->SetItem(&rows, true);
    EXPECT_EQ(list->ItemIndex(), 7);
    EXPECT_EQ(rows.At(23).Position, 23);

    for (int i = 0; i < 3; ++i)
        otherRows.Add(Row(ekList, {"a"}, 0));
    list->SetItem(&otherRows, true);
    EXPECT_EQ(list->GetCurrentItem(), &otherRows.At(2));
    EXPECT_THROW(list->GetItem(3), BoundsError);
    EXPECT_FALSE(list->InsertItem(3, &rows.At(1)));
    EXPECT_TRUE(list->InsertItem(0, &rows.At(1)));
    list->AddItem(&rows.At(2), true);
    list->ExchangeItem(0, 4);
    list->DelItem(1);
    EXPECT_EQ(list->GetCount(), 4);
    EXPECT_EQ(list->GetItem(0), &rows.At(2));

    list->Clear();
    EXPECT_TRUE(otherRows.At(1).Options);
    list->SetItem(&otherRows, true);
    EXPECT_EQ(list->ItemIndex(), -1);
    list->ClearAllItem();
    EXPECT_FALSE(otherRows.At(1).Options);
}

TEST_F(ValueList, FoldsCategoriesAndWalksOverThem)
{
    ShowCategories();
    std::vector<int> entered;
    list->OnEnterIndex = [&](TPropValue*, int index) { entered.push_back(index); };
    EXPECT_EQ(list->GetItemIndexFromGraphY(18), 0);
    EXPECT_EQ(list->GetItemIndexFromGraphY(19), 1);

    ClickAt(5, 8);
    ClickAt(kName, 0); // selects, but does not fold
    ClickAt(5, 0);
    EXPECT_EQ(list->GetVisibleItemCount(), 10);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(list->GetYOffsetFromIndex(3), 18);
    EXPECT_EQ(list->GetYOffsetFromIndex(24), 180);
    EXPECT_EQ(list->GetItemIndexFromGraphY(37), 16);
    EXPECT_EQ(list->GetItemIndexFromGraphY(181), -1);

    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up})
        Press(key);
    Press(Qt::Key_Down, Qt::ControlModifier);
    ClickAt(5, 16);
    Press(Qt::Key_Down);
    EXPECT_THAT(entered, ElementsAre(8, 0, 8, 16, 17, 16, 8, 16, 16));
}

TEST_F(ValueList, ScrollsAndTakesTheEditorAlong)
{
    ShowCategories();
    list->SetItemIndex(12);
    EXPECT_EQ(edit->geometry(), QRect(152, 164, 129, 16));
    Type(edit, "5");
    Wheel(At(200, 12), -120);
    EXPECT_EQ(edit->y(), 146);
    Wheel({295, 90}, 120);
    EXPECT_EQ(edit->y(), 164);
    QTest::mouseClick(bar, Qt::LeftButton, {}, {8, 150});
    EXPECT_EQ(edit->y(), 164 - 90);
    for (int i = 0; i < 20; ++i)
        Wheel({kName, 90}, -120);
    EXPECT_EQ(list->GetYOffsetFromIndex(24), 180);
    EXPECT_EQ(Shown(), "5");

    list->SetItemIndex(2);
    EXPECT_EQ(list->GetYOffsetFromIndex(2), 0);
    list->resize(300, 24 * 18);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(edit->geometry(), QRect(152, 38, 146, 16));
    EXPECT_THAT(Events(), ElementsAre());
}

TEST_F(ValueList, DragsTheDividerAndTheSelection)
{
    Show({Row(ekEdit), Row(ekEdit), Row(ekEdit)});
    Drag(At(151, 1), At(100, 2));
    Drag(At(100, 1), At(30, 1));
    Drag(At(100, 1), At(270, 1));
    EXPECT_EQ(edit->pos(), QPoint(102, 2));
    window.resize(90, 220);
    list->resize(90, 180);
    EXPECT_EQ(edit->x(), 47);

    Drag(At(20, 1), At(20, 2));
    QTest::mouseMove(Screen(), At(20, 0));
    ClickAt(20, 3);
    EXPECT_EQ(list->ItemIndex(), 2);
}

TEST_F(ValueList, IgnoresTheUserWhileLocked)
{
    Show({Row(ekList, {"a", "b"}, 0), Row(ekEdit, "1")});
    int named = -1;
    list->OnDblName = [&](TPropValue*, int index) { named = index; };
    list->SetLock(true);
    DoubleClickAt(kName, 1);
    DoubleClickAt(200, 0);
    Press(Qt::Key_Down, Qt::AltModifier);
    Press(Qt::Key_Down);
    Click(other);
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(named, -1);
    EXPECT_THAT(Events(), ElementsAre());

    list->SetLock(false);
    DoubleClickAt(kName, 1);
    EXPECT_EQ(named, 1);
}

TEST_F(ValueList, GivesEachKindItsEditors)
{
    const struct {
        TPropEditKind kind;
        const char* text;
        bool readOnly;
        int left, width;
        const char* others;
    } cases[] = {
        {ekEditButton, "1", false, 152, 127, "..."}, {ekEditList, "b", false, 152, 127, "▼"},
        {ekEdit, "1", false, 152, 146, ""},          {ekList, "b", true, 152, 129, "▼"},
        {ekReadOnly, "1", true, 152, 146, ""},       {ekButton, "1", true, 152, 127, "..."},
        {ekColor, "b", false, 168, 113, "▼"},        {ekColor2, "b", false, 168, 113, "▼"},
        {ekCombo, "b", false, 152, 129, "▼"},        {ekDate, "b", false, 152, 146, "▼"},
        {ekCheckEdit, "1", false, 170, 110, "x"},    {ekCheckList, "b", true, 170, 93, "x▼"},
        {ekCategory, " Name", true, 14, 285, ""},    {ekListText, "b", true, 152, 146, ""},
        {ekMask, "1", false, 152, 146, ""},
    };
    const auto* button = Find<QAbstractButton>(window, "FButton");
    const auto others = [&] {
        return (Find(window, "FCheckBox")->isVisible() ? "x" : "") +
               (button->isVisible() ? button->text() : "");
    };
    Show({Row(ekEdit, {"a", "b"}, 1)});
    TPropValue& row = rows.At(0);
    row.ValueText = "1";
    row.Unit = "mm";
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.kind);
        row.EditKind = expected.kind;
        list->Repaint();
        const auto* editor = Find<QLineEdit>(window, expected.kind == ekMask ? "FMaskEdit" : "FEdit");
        EXPECT_TRUE(editor->hasFocus());
        EXPECT_EQ(editor->text(), expected.text);
        EXPECT_EQ(editor->toolTip(), editor->text() + "mm");
        EXPECT_EQ(editor->isReadOnly(), expected.readOnly);
        EXPECT_EQ(editor->geometry(), QRect(expected.left, 2, expected.width, 16));
        EXPECT_EQ(others(), expected.others);
    }

    row.EditKind = ekCombo;
    for (const bool readOnly : {false, true}) {
        row.ReadOnly = readOnly;
        EnableRows(readOnly);
        EXPECT_EQ(Shown(), readOnly ? "b" : "");
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_EQ(others(), "");
    }
    EXPECT_THAT(Events(), ElementsAre());
}

TEST_F(ValueList, SurvivesIndicesThatNameNothing)
{
    const auto use = [this] {
        list->grab();
        DoubleClickAt(200, 0);
        Press(Qt::Key_Down, Qt::AltModifier);
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Up, Qt::Key_A, Qt::Key_Return})
            Press(key);
        DoubleClickAt(kName, 0);
    };
    list->OnDblName = list->OnEnterIndex = [](TPropValue* row, int) { EXPECT_TRUE(row); };
    Show({});
    use();
    for (int kind = ekCategory; kind <= ekMask; ++kind) {
        for (const auto& options : {std::optional<QStringList>(), {QStringList()}, {QStringList{"a"}}}) {
            TPropValue row = Row(static_cast<TPropEditKind>(kind));
            row.Options = options;
            row.OptionIndex = 5;
            Show({row, row});
            use();
        }
    }
    list->SetItemIndex(-4);
    EXPECT_EQ(list->GetCurrentItem(), nullptr);
    EXPECT_TRUE(edit->isHidden());
    use();

    Show({Row(ekEdit), Row(ekList, {"a", "b"}, 5)});
    list->grab();
    EXPECT_EQ(rows.At(1).OptionIndex, 1);
}

TEST_F(ValueList, KeepsItsColoursOnADarkDesktop)
{
    const QPalette desktop = QApplication::palette();
    QApplication::setPalette(QPalette(Qt::darkGray, Qt::black));
    Show({Row(ekList, {"a"}, 0), Row(ekCategory), Row(ekColor, "$00332211"), Row(ekColor, "clRed")});
    rows.At(3).Changed = true;
    EXPECT_EQ(Pixel(140, 9), 0xDBDBDBu);
    EXPECT_EQ(Pixel(250, 9), 0xFFFFFFu);
    EXPECT_EQ(Pixel(250, 35), 0xC2C2C2u); // the foot of the gradient
    EXPECT_EQ(Pixel(158, 43), 0x112233u);
    EXPECT_EQ(Pixel(158, 61), 0xFF0000u);
    EXPECT_EQ(Pixel(5, 62), 0xFF0000u);
    EXPECT_EQ(Pixel(150, 100), 0xC0C0C0u);
    for (const char* name : {"FListBox", "FCheckBox", "FCalendar"}) {
        EXPECT_EQ(Find(window, name)->palette().color(QPalette::Base), Qt::white) << name;
        EXPECT_EQ(Find(window, name)->palette().color(QPalette::Text), Qt::black) << name;
    }
    QApplication::setPalette(desktop);
}

} // namespace
