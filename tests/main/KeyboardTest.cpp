// What the keyboard reaches in the main window, and what Enter, Escape and the arrow keys do there and in the
// dialogs.

#include "tests/main/MainOnLine.h"

#include <QApplication>
#include <QTabWidget>

namespace {

class Keyboard : public MainOnLine {
protected:
    // The controls that Tab visits after the one given, until the focus comes back to it.
    static QStringList TabChain(QWidget* start)
    {
        start->setFocus();
        QStringList chain;
        for (QWidget* focused = start; chain.size() < 60; chain << NameOf(focused)) {
            QTest::keyClick(focused, Qt::Key_Tab);
            focused = QApplication::focusWidget();
            if (!focused || focused == start)
                return focused ? chain : chain << "nowhere";
        }
        return chain << "...";
    }

    // Qt's own parts, such as the tab bar of a page control, go by the name of the control.
    static QString NameOf(const QWidget* widget)
    {
        const QString name = widget->objectName();
        return name.isEmpty() || name.startsWith("qt_") ? widget->parentWidget()->objectName() : name;
    }

    // Separated by blanks.
    std::string ChainOfPage(int page) const
    {
        Control<QTabWidget>("pctrlOperation")->setCurrentIndex(page);
        return TabChain(Control("btnOpen")).join(u' ').toStdString();
    }
};

TEST_F(Keyboard, TabGoesThroughTheColumnsFromLeftToRightAndThenToTheMessages)
{
    Connect();
    const std::string left = "lbxNodelist rbtnUnicast btnIoStatus cbxPulseType pctrlOperation ";
    const std::string right = " FEdit lbxMessage";
    EXPECT_EQ(ChainOfPage(0), left +
                                  "ckHomXaxis ckHomYaxis btnHomRun btnHomStop btnReset1 "
                                  "rbtnJogXaxis btnClrXaxis cbxSpdSelXaxis btnStopXaxis "
                                  "rbtnJogYaxis btnClrYaxis cbxSpdSelYaxis btnStopYaxis" +
                                  right);
    EXPECT_EQ(ChainOfPage(1),
              left +
                  "ckbxPrgmXaxis ckbxPrgmYaxis spnReg btnPrgmRun btnPrgmStep btnPrgmPause btnPrgmStop "
                  "btnReset2 sgPrgmEdit spnPrgmReg cbxCmdXaxis cbxCmdYaxis "
                  "btnPrgmRst btnPrgmEnt btnPrgmIns btnPrgmDel" +
                  right);
}

TEST_F(Keyboard, TabGoesThroughEachSideOfTheDownloadWindowAsItIsLaidOut)
{
    Connect();
    std::string chain;
    WhenDialogOpens("frmDownload", [&](QDialog& dialog) {
        ShowActive(dialog);
        Click(Find(dialog, "rbtnNode"));
        chain = TabChain(Find(dialog, "rbtnNode")).join(u' ').toStdString();
        Click(Find(dialog, "btnClose"));
    });
    Menu("menuFileDownload");
    // The file's property list, then the node's row, program and property list.
    EXPECT_EQ(
        chain,
        "FEdit btnSave cbxNodeList sgNodePrgm FEdit ckbxDownList rbtnAll btnDownload btnCancel btnClose");
}

// Qt would let an arrow key press the next button of the group, and so start a home search from its Stop.
TEST_F(Keyboard, ArrowKeysOnTheRunAndStopButtonsOnlyMoveTheFocus)
{
    Connect();
    for (const char* start : {"btnHomStop", "btnPrgmStop", "btnPrgmRun"}) {
        Shown(start)->setFocus();
        for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right})
            QTest::keyClick(QApplication::focusWidget(), key);
    }
    EXPECT_EQ(Writes(), Texts());
    EXPECT_TRUE(Is("btnHomStop", "checked") && Is("btnPrgmStop", "checked"));
}

TEST_F(Keyboard, EscapeCancelsEachDialogAndEnterPressesItsDefaultButton)
{
    Connect();
    struct Case {
        const char* menu;
        const char* dialog;
        const char* focused; // or the dialog's first control
        Qt::Key key;
        int result; // -1 while the dialog stays open
    };
    // An edit must not keep Enter to itself.
    for (const Case& press :
         {Case{"menuComSet", "frmComSet", "cbxBaudrate", Qt::Key_Escape, QDialog::Rejected},
          {"menuComSet", "frmComSet", "cbxBaudrate", Qt::Key_Return, QDialog::Accepted},
          {"menuComSet", "frmComSet", "", Qt::Key_Enter, QDialog::Accepted},
          {"menuComSearch", "frmComSearch", "cbxNodeId", Qt::Key_Escape, QDialog::Rejected},
          {"menuHlpAbt", "AboutBox", "", Qt::Key_Escape, QDialog::Rejected},
          {"menuHlpAbt", "AboutBox", "", Qt::Key_Return, QDialog::Rejected}}) {
        int result = 0;
        WhenDialogOpens(press.dialog, [&](QDialog& dialog) {
            ShowActive(dialog);
            if (*press.focused)
                Find(dialog, press.focused)->setFocus();
            QTest::keyClick(QApplication::focusWidget(), press.key);
            result = dialog.isVisible() ? -1 : dialog.result();
            if (dialog.isVisible())
                dialog.reject();
        });
        Menu(press.menu);
        EXPECT_EQ(result, press.result) << press.menu << " " << press.focused << " " << press.key;
    }
    EXPECT_EQ(Writes(), Texts());
}

} // namespace
