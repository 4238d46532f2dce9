// Settings, texts, the port dialog, the baud-rate change and the two lists.

#include "lib/Mbm/FindCOM.h"
#include "tester/FormComOpen.h"
#include "tester/MessageView.h"
#include "tests/tester/PorvaneOnLine.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

using testing::HasSubstr;

namespace {

class Window : public PorvaneOnLine {
protected:
    // What the dialog chooses for a stored port that is not listed.
    static std::string FirstPort() { return TfrmComOpen::FillPortList().value(0).toStdString(); }

    // The dialog's caption, port, rate, time-outs and buttons as preset.
    std::string DialogPreset()
    {
        std::string preset;
        WhenDialogOpens("frmComOpen", [&](QDialog& dialog) {
            preset = (dialog.windowTitle() + ' ' + Find<QComboBox>(dialog, "cbxPort")->currentText() + ' ' +
                      Find<QComboBox>(dialog, "cbxBaudrate")->currentText() + ' ' +
                      Find<QSpinBox>(dialog, "spnResTimeout")->text() + ' ' +
                      Find<QSpinBox>(dialog, "spnPollTimeout")->text() + ' ' +
                      Find<QPushButton>(dialog, "btnOK")->text() + ' ' +
                      Find<QPushButton>(dialog, "btnCancel")->text())
                         .toStdString();
            Click(Find(dialog, "btnCancel"));
        });
        Menu("menuOpen");
        return preset;
    }

    void Trigger(const QString& menuItem) const { Control<QAction>(menuItem)->trigger(); }
    static std::string Clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }
};

TEST_F(Window, BothProgramsKeepTheirSectionsInOneConfigFile)
{
    const std::string quillanberry =
        "; written by hand\n[Quillanberry]\nType=RS485\nPort=COM3\nBaudrate=19200\nLanguage=Korean\n";
    {
        QFile file(ConfigFile());
        ASSERT_TRUE(file.open(QFile::WriteOnly));
        file.write(quillanberry.c_str());
    }
    Start();
    EXPECT_EQ(DialogPreset(), "Open " + FirstPort() + " 9600 1000 100 OK Cancel");
    window.reset();
    EXPECT_EQ(
        Stored(),
        quillanberry +
            "[Porvane]\nPort=COM1\nBaudrate=9600\nResTimeout=1000\nPollTimeout=100\nLanguage=English\n");

    Start();
    Open({.baud = 19200, .resTimeout = 500, .pollDelay = 20});
    Menu("menuLanKorean");
    window.reset();
    EXPECT_EQ(Stored(), quillanberry + "[Porvane]\nPort=" + line.Path() +
                            "\nBaudrate=19200\nResTimeout=500\nPollTimeout=20\nLanguage=Korean\n");
}

TEST_F(Window, KoreanChangesEveryCaptionAtOnceAndComesBackAtTheNextStart)
{
    Start();
    EXPECT_EQ(TextOf("lbNodeSelect"), " Node Select");
    EXPECT_EQ(Control<QTreeWidget>("lvNodeList")->topLevelItem(15)->text(0).toStdString(), "Node 16");
    Menu("menuLanKorean");
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(Is("menuLanKorean", "checked"));
        EXPECT_EQ(TextOf("btnStart"), "시작");
        EXPECT_EQ(TextOf("ckbxStopError"), "에러시 정지");
        EXPECT_EQ(TextOf("lbComMsg"), " 통신 메시지");
        EXPECT_EQ(Control<QMenu>("menuComPort")->title().toStdString(), "통신 포트");
        const auto* nodes = Control<QTreeWidget>("lvNodeList");
        EXPECT_EQ(nodes->topLevelItem(0)->text(0).toStdString(), "노드  1");
        EXPECT_EQ(nodes->headerItem()->text(1).toStdString(), "결과");
        EXPECT_EQ(DialogPreset(), "열기 " + FirstPort() + " 9600 1000 100 확인 취소");
        Start();
    }
    Menu("menuLanEnglish");
    EXPECT_EQ(TextOf("btnStart"), "Start");
}

TEST(PortDialog, ListsPortsInNumberOrderAndMapsStoredValuesOntoItsChoices)
{
    qputenv("ZRK_EXTRA_PORTS", "/x/COM10:/x/COM2:/x/COM1");
    TfrmComOpen dialog(nullptr);
    auto* ports = Find<QComboBox>(dialog, "cbxPort");
    QStringList items;
    for (int item = 0; item < ports->count(); ++item)
        items.append(ports->itemText(item));
    items.removeIf([](const QString& item) { return !item.startsWith("/x/"); });
    EXPECT_EQ(items, QStringList({"/x/COM1=virtual", "/x/COM2=virtual", "/x/COM10=virtual"}));

    const struct {
        const char* port;
        int baud;
        const char* chosenPort;
        int chosenBaud;
    } cases[] = {{"/X/com2", 19200, "/x/COM2", 19200},
                 {"/x/COM3", 4800, "first", 9600},
                 {"/x/COM10", 115200, "/x/COM10", 115200}};
    for (const auto& [port, baud, chosenPort, chosenBaud] : cases) {
        SCOPED_TRACE(port);
        dialog.SetConfigure(port, baud, 1000, 100);
        const TComPortConfigure chosen = dialog.GetConfigure();
        EXPECT_EQ(chosen.Port,
                  chosenPort == std::string("first") ? PortNameOf(ports->itemText(0)) : chosenPort);
        EXPECT_EQ(chosen.Baudrate, chosenBaud);
        EXPECT_EQ(chosen.ResTimeout, 1000);
        EXPECT_EQ(chosen.PollTimeout, 100);
    }
}

TEST_F(Window, APortThatDoesNotOpenIsReportedAndItsChoiceIsStillKept)
{
    Start();
    line.Unplug();
    Open({.baud = 38400});
    EXPECT_EQ(boxes.Take(), Texts({"Coule not open ComPort"}));
    EXPECT_FALSE(Is("btnSearch", "enabled"));
    EXPECT_FALSE(Is("lightConnect", "lit"));
    window.reset();
    EXPECT_THAT(Stored(), HasSubstr("Baudrate=38400\n"));
}

TEST_F(Window, OpeningAgainWithAnotherRateSwitchesTheNodesAndThenThePort)
{
    AddNodes({1});
    Start();
    Open();
    EXPECT_TRUE(Is("lightConnect", "lit"));
    EXPECT_TRUE(Is("btnStart", "enabled"));
    line.TakeFrameTexts();
    pauses.Take();

    Open({.baud = 115200});
    const std::vector<sim::Frame> frames = line.Frames();
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_EQ(frames[0].Text(), "7D 06 00 00 0B 06");
    EXPECT_TRUE(frames[0].intact);
    EXPECT_EQ(frames[0].baudRate, 9600);
    EXPECT_EQ(pauses.Take(), std::vector<int>({50, 50}));
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(line.WithNode(1, [](const sim::Node& node) { return node.baudRate; }), 115200);

    line.TakeFrameTexts();
    Open({.baud = 115200, .resTimeout = 300});
    EXPECT_TRUE(line.Frames().empty());

    Tick({1});
    Run(1);
    EXPECT_EQ(Result(1), "OK");
    for (const sim::Frame& frame : line.Frames())
        EXPECT_EQ(frame.baudRate, 115200);
    boxes.Take();
}

TEST_F(Window, TheListsCopyAndDeleteTheirLines)
{
    AddNodes({1});
    Start();
    Open();
    Tick({1});
    Run(1);
    boxes.Take();

    Trigger("pmenuStatusCopyAll");
    EXPECT_EQ(Clipboard(), "The remainder of the loop count : 0\r\nError Count : 0\r\n");
    Trigger("pmenuStatusDeleteAll");
    EXPECT_TRUE(StatusLines().empty());

    auto* messages = Control<TMessageView>("lvMessage");
    messages->setFocus();
    QTest::keyClick(messages, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(messages, Qt::Key_C, Qt::ControlModifier);
    const Texts log = Log();
    std::string all;
    for (const std::string& text : log)
        all += text + "\r\n";
    EXPECT_EQ(Clipboard(), all);

    QTest::mouseClick(messages->viewport(), Qt::LeftButton, {},
                      messages->visualRect(messages->model()->index(1, 0)).center());
    QTest::mouseClick(messages->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      messages->visualRect(messages->model()->index(3, 0)).center());
    Trigger("pmenuMsgCopy");
    EXPECT_EQ(Clipboard(), log[1] + "\r\n" + log[3] + "\r\n");
    QTest::keyClick(messages, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Log(), Texts({log[0], log[2], log[4], log[5], log[6], log[7], log[8], log[9]}));
    // Ctrl is needed for the letters.
    QTest::keyClick(messages, Qt::Key_A);
    Trigger("pmenuMsgCopy");
    EXPECT_EQ(Clipboard(), "");
    Trigger("pmenuMsgDelAll");
    EXPECT_TRUE(Log().empty());

    Run(1);
    EXPECT_EQ(StatusLines().size(), 2U);
    EXPECT_EQ(Log().size(), 10U);
    boxes.Take();
}

TEST_F(Window, AFailedReplyIsDrawnRedAlsoWhenSelected)
{
    AddNodes({1});
    Start();
    Open();
    Tick({1});
    line.Misbehave({sim::Fault::WrongCrc, 1});
    Run(1);
    boxes.Take();
    auto* messages = Control<TMessageView>("lvMessage");
    const auto colours = [messages](int row) {
        const QImage image = messages->viewport()->grab().toImage();
        const QRect rect = messages->visualRect(messages->model()->index(row, 0));
        std::set<QRgb> seen;
        for (int x = rect.left(); x < std::min(rect.right(), image.width()); ++x) {
            for (int y = rect.top() + 1; y < rect.bottom() - 1; ++y)
                seen.insert(image.pixelColor(x, y).rgb() & 0xFFFFFF);
        }
        return seen;
    };
    ASSERT_THAT(Log()[8], HasSubstr(" -> CRC Error"));
    EXPECT_TRUE(colours(8).contains(0xFF0000));
    EXPECT_TRUE(colours(6).contains(0x0066CC));
    EXPECT_FALSE(colours(6).contains(0xFF0000));
    EXPECT_FALSE(colours(9).contains(0xFF0000)) << "a request is never red";

    messages->selectionModel()->select(messages->model()->index(8, 0), QItemSelectionModel::Select);
    EXPECT_TRUE(colours(8).contains(0xFF0000));
    EXPECT_TRUE(colours(8).contains(0xA6CAF0));
}

} // namespace
