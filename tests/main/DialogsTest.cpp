// The I/O status window and the three dialogs.

#include "tests/main/MainOnLine.h"

#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class Dialogs : public MainOnLine {
protected:
    QTableWidget* Grid(int frame) const
    {
        return Find<QTableWidget>(*Control("frameIOStatus" + QString::number(frame)), "sgStatus");
    }

    // As "row:name".
    Texts ActiveSignals(int frame) const
    {
        Texts active;
        for (const QTableWidgetItem* cell : Grid(frame)->findItems("", Qt::MatchContains)) {
            if (cell->foreground() == Qt::white)
                active.push_back(std::to_string(cell->row()) + ':' + cell->text().toStdString());
        }
        std::ranges::sort(active);
        return active;
    }

    void DoubleClickCell(int frame, int row, int column) const
    {
        const QPoint point = Grid(frame)->visualItemRect(Grid(frame)->item(row, column)).center();
        QTest::mouseClick(Grid(frame)->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(Grid(frame)->viewport(), Qt::LeftButton, {}, point);
    }

    void SetPort(const QString& port, const QString& rate, const QString& button = "btnOK")
    {
        WhenDialogOpens("frmComSet", [&](QDialog& dialog) {
            ChoosePort(dialog, port);
            Type(Find(dialog, "cbxBaudrate"), rate);
            Click(Find(dialog, button));
        });
        Menu("menuComSet");
    }

    static void ChoosePort(const QDialog& dialog, const QString& port)
    {
        auto* combo = Find<QComboBox>(dialog, "cbxPort");
        Choose(combo, combo->findText(port + "=virtual"));
    }

    // Returns the two results, and notes down the steps of the progress bar.
    QString SearchPort(const QString& port, int nodeId)
    {
        QString found;
        progress.clear();
        WhenDialogOpens("frmComSearch", [&](QDialog& dialog) {
            QObject::connect(Find<QProgressBar>(dialog, "pbProgress"), &QProgressBar::valueChanged,
                             [this](int value) { progress.push_back(value); });
            ChoosePort(dialog, port);
            Choose(Find<QComboBox>(dialog, "cbxNodeId"), nodeId - 1);
            // Handled in the search's first reply wait, or under its error box.
            QMetaObject::invokeMethod(
                &dialog, [&] { whileSearching(dialog); }, Qt::QueuedConnection);
            Click(Find(dialog, "btnSearch"));
            found = Find(dialog, "ebxPort")->property("text").toString() +
                    Find(dialog, "ebxBaudrate")->property("text").toString();
            Click(Find(dialog, "btnClose"));
        });
        Menu("menuComSearch");
        return found;
    }

    std::function<void(QDialog&)> whileSearching = [](QDialog&) {};
    std::vector<int> progress;
};

TEST_F(Dialogs, EachNodesSignalsShowInItsOwnFrameAndOutlastAFailedRead)
{
    Connect({2, 7});
    line.WithNode(7, [](sim::Node& node) { node.inputs = 1 << 1 | 1 << 14 | 1 << 27; });
    line.WithNode(2, [](sim::Node& node) { node.y.outputs[1] = true; });
    Press("btnIoStatus");
    AwaitStatus();
    EXPECT_EQ(ActiveSignals(1), Texts({"2:Out1"}));
    EXPECT_EQ(ActiveSignals(2), Texts({"0:STEPSL5", "1:Stop1", "2:In0"}));
    EXPECT_EQ(Find<QLabel>(*Control("frameIOStatus2"), "pnlNodeId")->text(), "Node 7");

    line.Misbehave({.fault = sim::Fault::WrongCrc,
                    .when = [](const sim::Frame& frame) { return frame.Function() == 2; }});
    line.WithNode(7, [](sim::Node& node) { node.x.Drive(+1); });
    AwaitStatus();
    EXPECT_EQ(ActiveSignals(2), Texts({"0:STEPSL5", "1:D/E Pulse", "1:Stop1", "2:In0"}));

    QTest::keyClick(Control("frmIOStatus"), Qt::Key_Escape);
    AwaitStatus();
    line.TakeFrameTexts();
    AwaitStatus();
    EXPECT_THAT(line.TakeFrameTexts(), testing::Each(testing::StartsWith("02 ")));
}

TEST_F(Dialogs, AClosedWindowKeepsItsSignalsAndANewSearchNumbersTheFramesAfresh)
{
    Connect({2, 7});
    Press("btnIoStatus");
    AwaitStatus();
    QTest::keyClick(Control("frmIOStatus"), Qt::Key_Escape);
    line.WithNode(7, [](sim::Node& node) { node.inputs = 1 << 3 | 1 << 12; });
    AwaitStatus();
    EXPECT_EQ(ActiveSignals(2), Texts());
    Press("btnIoStatus");
    AwaitStatus();
    EXPECT_EQ(ActiveSignals(2), Texts({"1:Limit+", "2:Limit-"}));

    Press("btnOpen");
    OpenAndSearch();
    AwaitStatus();
    EXPECT_EQ(Find<QLabel>(*Control("frameIOStatus1"), "pnlNodeId")->text(), "Node 2");
    EXPECT_EQ(Find<QLabel>(*Control("frameIOStatus2"), "pnlNodeId")->text(), "Node 7");
    EXPECT_EQ(window->findChild<QWidget*>("frameIOStatus3"), nullptr);
    EXPECT_EQ(ActiveSignals(2), Texts({"1:Limit+", "2:Limit-"}));
}

TEST_F(Dialogs, ADoubleClickSwitchesAnOutputAndNothingElse)
{
    Connect({2, 7});
    Press("btnIoStatus");
    for (const auto& [row, column] : {std::pair(1, 10), {2, 11}, {1, 10}, {0, 10}, {1, 0}, {1, 9}, {2, 12}})
        DoubleClickCell(2, row, column);
    EXPECT_EQ(Writes(), Texts({"07 05 00 02 FF 00", "07 05 00 07 FF 00", "07 05 00 02 00 00"}));
    line.Misbehave({.fault = sim::Fault::WrongCrc,
                    .when = [](const sim::Frame& frame) { return frame.Function() == 5; }});
    DoubleClickCell(2, 2, 10);
    EXPECT_EQ(ActiveSignals(2), Texts({"2:Out1"}));
}

TEST_F(Dialogs, ANewRateMovesTheNodesAndThenThePort)
{
    Connect({1, 2});
    SetPort(PortOf(line), "19200", "btnCancel");
    SetPort(PortOf(line), "0");
    AwaitStatus();
    EXPECT_EQ(Writes(), Texts());
    EXPECT_EQ(window->Link().Timeout, 1000);

    {
        RecordedPauses pauses(&line);
        SetPort(PortOf(line), "38400");
        EXPECT_THAT(pauses.Take(), testing::Contains(500));
    }
    const std::vector<sim::Frame> frames = line.Frames();
    const auto broadcast = std::ranges::find(frames, 0x80, &sim::Frame::Slave);
    ASSERT_NE(broadcast, frames.end());
    EXPECT_EQ(broadcast->baudRate, 9600);
    EXPECT_EQ(Writes(), Texts({"80 86 00 00 0B 03"}));
    EXPECT_EQ(window->Link().Timeout, 500);
    line.WithNode(2, [](sim::Node& node) { node.x.position = 38; });
    SelectNodeRow(1);
    AwaitStatus();
    EXPECT_EQ(line.Frames().back().baudRate, 38400);
    EXPECT_EQ(TextOf("lbePosStsXaxis"), "38");

    Start();
    WhenDialogOpens("frmComSet", [this](QDialog& dialog) {
        for (const auto& [combo, text] : {std::pair<QString, QString>("cbxType", "RS485"),
                                          {"cbxPort", PortOf(line) + "=virtual"},
                                          {"cbxBaudrate", "38400"}})
            EXPECT_EQ(Find<QComboBox>(dialog, combo)->currentText(), text);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    Menu("menuComSet");
}

TEST_F(Dialogs, ANewRateOnAPortThatWillNotOpenEndsDisconnected)
{
    qputenv("ZRK_EXTRA_PORTS", "/dev/nowhere");
    Connect();
    SetPort("/dev/nowhere", "19200");
    EXPECT_THAT(boxes.Take(), ElementsAre(HasSubstr("/dev/nowhere")));
    EXPECT_FALSE(Is("btnOpen", "checked") || Is("btnCwXaxis", "enabled"));
}

TEST_F(Dialogs, TheComSearchFindsARateAndLeavesTheConnectionWorking)
{
    sim::Line other;
    other.AddNode(3, sim::kModels[0], 57600);
    qputenv("ZRK_EXTRA_PORTS", (line.Path() + ":/dev/nowhere:" + other.Path()).c_str());
    Connect();
    const auto expectStillConnected = [this] {
        window->Link().Timeout = 30'000;
        line.WithNode(1, [](sim::Node& node) { ++node.x.step; });
        AwaitStatus();
        EXPECT_EQ(TextOf("ebxXaxis"),
                  std::to_string(line.WithNode(1, [](sim::Node& node) { return node.x.step; })));
    };

    whileSearching = [](QDialog& dialog) {
        EXPECT_FALSE(dialog.close());
        EXPECT_FALSE(Find(dialog, "btnSearch")->isEnabled());
    };
    window->Link().Timeout = 150;
    EXPECT_EQ(SearchPort(PortOf(other), 3), PortOf(other) + "=virtual57600");
    EXPECT_THAT(progress, ElementsAre(1, 2, 3, 4, 5, 0));
    expectStillConnected();

    window->Link().Timeout = 5;
    EXPECT_EQ(SearchPort(PortOf(line), 16), "");
    EXPECT_THAT(progress, ElementsAre(1, 2, 3, 4, 5, 0));
    EXPECT_EQ(boxes.Take(), Texts({"Could not found ZRK-4TQK/4TQW series"}));
    expectStillConnected();

    whileSearching = [](QDialog&) {};
    EXPECT_EQ(SearchPort("/dev/nowhere", 1), "");
    EXPECT_THAT(progress, testing::IsEmpty());
    EXPECT_THAT(boxes.Take(), ElementsAre(HasSubstr("/dev/nowhere")));
    expectStillConnected();
}

TEST_F(Dialogs, TheAboutBoxAndTheCalculatorOpenFromTheMenu)
{
    Start();
    WhenDialogOpens("AboutBox", [](QDialog& box) {
        EXPECT_EQ(Find<QLabel>(box, "lbProName")->text(), "Product Name : Quillanberry");
        EXPECT_THAT(Find<QLabel>(box, "lbVersion")->text().toStdString(),
                    testing::MatchesRegex(R"(Versiion : [0-9.]+ \([0-9.]+\))"));
        EXPECT_EQ(Find<QLabel>(box, "lbCopyright")->text(), "Copyright : Velmarin");
        EXPECT_FALSE(Find<QLabel>(box, "ProgramIcon")->pixmap().isNull());
        Click(Find(box, "btnClose"));
    });
    Menu("menuHlpAbt");

    Menu("menuOptCal");
    EXPECT_TRUE(Is("frmCalculator", "visible"));
    Type(Control("ebxDriveSpeed"), "100");
    Click(Control("btnMDPCal"));
    EXPECT_NE(TextOf("ebxMDP"), "");
}

} // namespace
