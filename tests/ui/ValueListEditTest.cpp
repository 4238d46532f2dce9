// Editing, and the events that tell the owner of it.

#include "platform/widgets/MessageBoxes.h"
#include "tests/ui/ListInWindow.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QMenu>

using testing::ElementsAre;

namespace {

class ValueListEdit : public ListInWindow {
protected:
    void AnswerAfterBox(TPropChangeResult result)
    {
        answer = [this, result] {
            ShowMessage(&window, "Box");
            return result;
        };
    }

    void OpenList() { Press(Qt::Key_Down, Qt::AltModifier); }

    const QStringList abc{"a", "b", "c"};
};

TEST_F(ValueListEdit, OneEditGivesOneEventHoweverItEnds)
{
    const std::function<void()> endings[] = {
        [&] { Press(Qt::Key_Return); }, [&] { Press(Qt::Key_Enter); }, [&] { Press(Qt::Key_Down); },
        [&] { Press(Qt::Key_Tab); },    [&] { ClickAt(kName, 1); },    [&] { Click(other); },
    };
    int changes = 0;
    list->OnChange = [&](TClsValueList*) { ++changes; };
    for (const TPropChangeResult result : {pcrAccept, pcrAcceptRepaint, pcrReject, pcrRepaint}) {
        const bool accepted = result == pcrAccept || result == pcrAcceptRepaint;
        for (const auto& end : endings) {
            SCOPED_TRACE(testing::Message() << "answer " << result << ", ending " << &end - endings);
            Show({Row(ekEdit, "1"), Row(ekEdit, "2")});
            AnswerAfterBox(result);
            Type(edit, "77");
            end();
            EXPECT_EQ(Value(0), accepted ? "77" : "1");
            EXPECT_EQ(Shown(), Value(list->ItemIndex()));

            ShowActive(window);
            list->SetFocusEdit();
            Press(Qt::Key_Return);
            Press(Qt::Key_Tab);
            EXPECT_THAT(Events(), ElementsAre("0 value 77"));
            EXPECT_THAT(boxes.Take(), ElementsAre("Box"));
            EXPECT_EQ(std::exchange(changes, 0), accepted ? 1 : 0);
        }
    }
}

TEST_F(ValueListEdit, TypedTextLastsUntilItsRowChanges)
{
    Show({Row(ekEdit, "1"), Row(ekEdit, "2")});
    Type(edit, "7");
    rows.At(1).ValueText = "3";
    EnableRows(true);
    list->grab();
    Press(Qt::Key_8);
    EXPECT_EQ(Shown(), "78");

    const std::function<void()> changes[] = {
        [&] { EnableRows(false), EnableRows(true); },
        [&] { list->SetLock(true), list->SetLock(false); },
        [&] { list->setEnabled(false), list->setEnabled(true); },
        [&] { rows.At(0).ValueText = "4", list->Repaint(); },
        [&] { rows.At(0).ValueText = "5"; },
        [&] { list->SetItem(&rows, false); },
    };
    for (const auto& change : changes) {
        Type(edit, "99");
        change();
        list->SetFocusEdit();
        Press(Qt::Key_Return);
        EXPECT_EQ(Shown(), Value(0));
        EXPECT_THAT(Events(), ElementsAre()) << &change - changes;
    }
}

TEST_F(ValueListEdit, HalfTypedTextIsNotCommittedByMenusOtherWindowsOrTheEnd)
{
    Show({Row(ekEdit, "1")});
    Type(edit, "7");
    QMenu menu;
    menu.addAction("Paste");
    menu.popup({});
    menu.close();
    QWidget otherProgram;
    ShowActive(otherProgram);
    ShowActive(window);
    window.close();
    ShowActive(window);
    EXPECT_EQ(Shown(), "7");
    EXPECT_TRUE(edit->hasFocus());
    delete list;
    EXPECT_THAT(Events(), ElementsAre());
}

TEST_F(ValueListEdit, TheHandlerMayRaiseChangeTheRowsAndHandleMessages)
{
    const auto commit = [this](const std::function<TPropChangeResult()>& handler) {
        ShowActive(window);
        Show({Row(ekEdit, "1"), Row(ekEdit, "2")});
        answer = handler;
        Type(edit, "7");
        Press(Qt::Key_Return);
        EXPECT_THAT(Events(), ElementsAre("0 value 7"));
    };
    commit([]() -> TPropChangeResult { throw Error("Lost"); });
    EXPECT_THAT(boxes.Take(), ElementsAre("Lost"));
    EXPECT_EQ(Shown(), "1");

    commit([&] { return EnableRows(false), pcrReject; });
    EXPECT_EQ(Value(0), "1");
    for (const TPropChangeResult result : {pcrAccept, pcrReject}) {
        commit([&] { return rows.At(0).ValueText = "7.000", list->Repaint(), result; });
        EXPECT_EQ(Shown(), "7.000");
    }
    commit([&] { return list->Clear(), rows.Clear(), pcrReject; });

    commit([&] {
        Type(edit, "8");
        Press(Qt::Key_Return);
        ClickAt(kName, 1);
        Click(other);
        return pcrAccept;
    });
    EXPECT_EQ(Shown(), "7");
}

TEST_F(ValueListEdit, AReleaseDuringTheEventLeavesNothingPressed)
{
    int clicks = 0;
    QObject::connect(other, &QPushButton::clicked, [&] { ++clicks; });
    Show({Row(ekEdit, "1"), Row(ekEdit, "2"), Row(ekEdit, "3")});
    const QPoint onOther = other->geometry().center();
    answer = [&] { return QTest::mouseRelease(Screen(), Qt::LeftButton, {}, onOther), pcrAccept; };
    Type(edit, "7");
    QTest::mousePress(Screen(), Qt::LeftButton, {}, onOther);
    EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }));

    AnswerAfterBox(pcrReject);
    for (const QPoint point : {onOther, At(kName, 1)}) {
        ShowActive(window);
        list->SetFocusEdit();
        Type(edit, "8");
        QTest::mousePress(Screen(), Qt::LeftButton, {}, point);
        EXPECT_FALSE(other->isDown());
        QTest::mouseMove(Screen(), At(kName, 2));
        QTest::mouseRelease(Screen(), Qt::LeftButton, {}, At(kName, 2));
    }
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(boxes.Take(), ElementsAre("Box", "Box"));
}

TEST_F(ValueListEdit, TypingFollowsTheKindOfRow)
{
    TPropValue limited = Row(ekEdit);
    limited.MaxLength = 2;
    TPropValue masked = Row(ekMask);
    masked.EditMask = "99:99";
    Show({Row(ekCombo, abc, 1), Row(ekEditList, abc, 1), limited, masked, Row(ekEditButton)});

    Answer(pcrReject);
    Type(edit, "x");
    ClickAt(kName, 1);
    EXPECT_EQ(rows.At(0).OptionIndex, 1);
    Answer(pcrAccept);
    Type(edit, "dropped");
    ClickAt(kName, 2);
    Type(edit, "123");
    Press(Qt::Key_Down);
    Press(Qt::Key_Return); // the mask's colon alone is no edit
    Type(Find(window, "FMaskEdit"), "1x234");
    Press(Qt::Key_Down);
    EXPECT_THAT(Events(), ElementsAre("0 value x", "2 value 12", "3 value 12:34"));

    list->OnChangeProp = nullptr;
    Type(edit, QString(300, 'x'));
    EXPECT_FALSE(list->bDataChange());
    EXPECT_EQ(Shown(), std::string(255, 'x'));
}

TEST_F(ValueListEdit, PassesOnTheKeysThatItHasNoUseFor)
{
    Show({Row(ekEdit)});
    std::vector<int> keys;
    std::string characters;
    list->OnEditKeyDown2 = [&](QLineEdit*, int& key, Qt::KeyboardModifiers) { keys.push_back(key); };
    list->OnEditKeyPress2 = [&](QLineEdit*, QChar& key) {
        characters += key.isNull() ? '0' : key.toLatin1();
        key = key == 'x' ? QChar() : key.toUpper();
    };
    QTest::keyClicks(edit, "a&x(");
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Up, Qt::Key_Return})
        Press(key);
    EXPECT_EQ(Value(0), "A&");
    EXPECT_EQ(characters, "ax0");
    EXPECT_THAT(keys, ElementsAre('A', '&', 'X', '(', Qt::Key_Backspace));
}

TEST_F(ValueListEdit, ChoosesOptionsByClickEnterAndDoubleClick)
{
    const std::pair<std::function<void()>, Texts> ways[] = {
        {[&] { ClickAt(kButton, 0), ClickOption(0); }, {"0 drop #2", "0 item #0"}},
        {[&] {
             OpenList();
             for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Return})
                 Press(key);
         },
         {"0 drop #2", "0 item #0"}},
        {[&] { DoubleClickAt(200, 0); }, {"0 double #0"}},
    };
    for (const auto& [choose, expected] : ways) {
        for (const TPropChangeResult result : {pcrAccept, pcrReject}) {
            ShowActive(window);
            Show({Row(ekList, abc, 2)});
            AnswerAfterBox(result);
            choose();
            EXPECT_EQ(Events(), expected);
            EXPECT_THAT(boxes.Take(), ElementsAre("Box"));
            EXPECT_EQ(Shown(), result == pcrAccept ? "a" : "c");
            EXPECT_FALSE(list->bGetShowList());
        }
    }
}

TEST_F(ValueListEdit, ADoubleClickThatSelectsARowDoesNotChangeIt)
{
    Show({Row(ekEdit), Row(ekList, abc, 0)});
    DoubleClickAt(200, 1);
    EXPECT_THAT(Events(), ElementsAre());
    DoubleClickAt(200, 1);
    EXPECT_THAT(Events(), ElementsAre("1 double #1"));
}

TEST_F(ValueListEdit, PlacesAndClosesTheDropDownList)
{
    const TPropValue filler = Row(ekEdit);
    Show({Row(ekList, abc, 0), filler, filler, filler, filler, filler, filler,
          Row(ekList, abc + abc + abc, 8)});
    ClickAt(kButton, 7);
    ASSERT_TRUE(PumpUntil([&] { return list->bGetShowList(); }));
    EXPECT_EQ(box->geometry(), QRect(151, 8, 148, 120));
    EXPECT_EQ(box->currentRow(), 8);

    const std::function<void()> closers[] = {
        [&] { Press(Qt::Key_Escape); },
        [&] { ClickAt(kButton, 0); },
        [&] { ClickAt(200, 0); },
        [&] { ClickAt(kName, 0); },
        [&] { list->SetItemIndex(1); },
        [&] { list->SetLock(true), list->SetLock(false); },
        [&] { EnableRows(false), Press(Qt::Key_Return); },
        [&] { rows.At(0).Enabled = false, Press(Qt::Key_Return); },
        [&] { rows.At(0).Enabled = false, ClickOption(1); },
        [&] { ShowActive(*std::make_unique<QWidget>()); },
    };
    for (const auto& close : closers) {
        SCOPED_TRACE(&close - closers);
        EnableRows(true);
        list->SetItemIndex(0);
        OpenList();
        Press(Qt::Key_Down);
        list->Repaint();
        EXPECT_TRUE(list->bGetShowList());
        EXPECT_EQ(box->geometry(), QRect(151, 20, 148, 45));
        Events();
        close();
        EXPECT_FALSE(list->bGetShowList());
        EXPECT_THAT(Events(), ElementsAre());
    }

    ShowActive(window);
    dropAnswer = pcrReject;
    OpenList();
    EXPECT_TRUE(list->bGetShowList());
    EXPECT_EQ(box->count(), 0);
}

TEST_F(ValueListEdit, AChoiceMayBringNewRows)
{
    Show({Row(ekList, abc, 0)});
    otherRows.Add(Row(ekEdit, "new"));
    answer = [&] { return exchange->NewRows = &otherRows, pcrNewRows; };
    OpenList();
    ClickOption(1);
    EXPECT_EQ(Shown(), "new");
}

TEST_F(ValueListEdit, OneClickSelectsARowAndWorksItsBoxOrButton)
{
    Show({Row(ekEdit), Row(ekCheckList, {"off", "on"}, 0), Row(ekCheckEdit), Row(ekButton)});
    ClickAt(158, 1);
    EXPECT_TRUE(Find<QCheckBox>(window, "FCheckBox")->isChecked());
    EXPECT_EQ(Shown(), "on");
    ClickAt(158, 1);
    EXPECT_FALSE(rows.At(1).Checked);

    ClickAt(158, 2);
    EXPECT_TRUE(rows.At(2).Checked);
    Type(edit, "x");
    Press(Qt::Key_Return);
    EXPECT_EQ(Value(2), "x");

    answer = [&] { return rows.At(3).ValueText = "set", pcrAccept; };
    ClickAt(kButton, 3);
    EXPECT_TRUE(PumpUntil([&] { return Shown() == "set"; }));

    EnableRows(false);
    ClickAt(158, 1);
    EXPECT_FALSE(rows.At(1).Checked);
    EXPECT_THAT(Events(), ElementsAre("1 item #1", "1 item #0", "2 value #1", "3 button"));
}

TEST_F(ValueListEdit, TakesADateFromTheCalendar)
{
    Show({Row(ekDate, "2026-03-10")});
    const QWidget* popup = Find(window, "FPopup");
    ClickAt(kButton, 0);
    QTest::keyClick(popup->focusWidget(), Qt::Key_Right);
    QTest::keyClick(popup->focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(popup->isHidden());

    ClickAt(kButton, 0);
    QTest::keyClick(popup->focusWidget(), Qt::Key_Down);
    QTest::keyClick(popup->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Shown(), "2026-03-17");

    Type(edit, "soon");
    ClickAt(kButton, 0);
    EXPECT_THAT(boxes.Take(), ElementsAre("'soon' is not a valid date"));
    EXPECT_TRUE(popup->isHidden());
    EXPECT_THAT(Events(), ElementsAre());
}

TEST_F(ValueListEdit, OpensTheColourDialogWhenTheOwnerAsks)
{
    TPropValue color = Row(ekColor, {"clRed", "clLime"}, 0);
    color.ValueText = "clBlue";
    const struct {
        TPropValue row;
        std::function<void()> act;
        QColor start, chosen;
        const char* value;
        const char* shown;
    } cases[] = {
        {Row(ekButton, {"clRed"}, 0), [&] { ClickAt(kButton, 0); }, Qt::red, 0x112233, "$00332211",
         "$00332211"},
        {color, [&] { Type(edit, "x"), Press(Qt::Key_Return); }, Qt::red, 0x000080, "clNavy", "clNavy"},
        {color, [&] { OpenList(), ClickOption(1); }, Qt::blue, 0x000080, "clNavy", "clLime"},
        {color, [&] { DoubleClickAt(200, 0); }, Qt::red, 0x000080, "clNavy", "clLime"},
        {Row(ekButton, "clRed"), [&] { DoubleClickAt(200, 0); }, Qt::red, {}, "clRed", "clRed"},
    };
    Answer(pcrColorDialog);
    for (const auto& expected : cases) {
        SCOPED_TRACE(&expected - cases);
        ShowActive(window);
        Show({expected.row});
        WhenDialogOpens("FColorDialog", [&](QDialog& dialog) {
            auto& colors = dynamic_cast<QColorDialog&>(dialog);
            EXPECT_EQ(colors.currentColor(), expected.start);
            colors.setCurrentColor(expected.chosen);
            dialog.done(expected.chosen.isValid());
        });
        expected.act();
        EXPECT_EQ(Value(0), expected.value);
        EXPECT_EQ(Shown(), expected.shown);
        EXPECT_THAT(Events(), testing::Contains(testing::StartsWith("0 dialog")).Times(1));
    }
}

TEST_F(ValueListEdit, OpensTheFontDialogWhenTheOwnerAsks)
{
    Show({Row(ekButton)});
    rows.At(0).Font = QFont("DejaVu Sans", 14).toString();
    Answer(pcrFontDialog);
    WhenDialogOpens("FFontDialog", [](QDialog& dialog) {
        auto& fonts = dynamic_cast<QFontDialog&>(dialog);
        EXPECT_EQ(fonts.currentFont().pointSize(), 14);
        fonts.setCurrentFont(QFont("DejaVu Sans", 20));
        dialog.accept();
    });
    ClickAt(kButton, 0);
    EXPECT_TRUE(rows.At(0).Font.startsWith("DejaVu Sans,20,"));
    EXPECT_THAT(Events(), ElementsAre("0 button", "0 dialog"));
}

} // namespace
