// Opening the port, searching, selecting a node, losing the line, and the program's start and end.

#include "tests/main/MainOnLine.h"

#include <QFile>
#include <QProcess>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

const std::string kLineLost = "Communication will be disconected from ZRK.";
const QString kByConnection = "btnSearch lbxNodelist rbxControlType btnIoStatus menuFileDownload btnCwXaxis "
                              "btnPrgmRun btnPrgmEnt btnStop_Bro";

class Connection : public MainOnLine {
protected:
    std::vector<int> ProbedIds()
    {
        std::vector<int> ids;
        for (const sim::Frame& frame : line.Frames()) {
            if (frame.Address() == 1009 && (ids.empty() || ids.back() != frame.Slave()))
                ids.push_back(frame.Slave());
        }
        return ids;
    }
};

TEST_F(Connection, ASingleNodeIsFoundLoadedAndForgottenWithThePort)
{
    AddNodes({1});
    line.AddNode(2);
    Start();
    EXPECT_EQ(EnabledOf(kByConnection), "");
    OpenAndSearch();
    EXPECT_THAT(ProbedIds(), ElementsAre(1));
    EXPECT_EQ(Lines("lbxNodelist"), Texts({"Node 1"}));
    EXPECT_EQ(TextOf("btnOpen"), "COM CLOSE");
    EXPECT_EQ(EnabledOf(kByConnection),
              "lbxNodelist rbxControlType btnIoStatus menuFileDownload btnCwXaxis btnPrgmRun btnPrgmEnt");
    for (int row = 0; const char* text : {"1", "ZRK-4TQK-485", "20260115", "2PULSE"})
        EXPECT_EQ(CellText("sgInformation", row++, 1), text);
    EXPECT_TRUE(ParametersEditable());
    AwaitStatus();

    Press("btnOpen");
    EXPECT_EQ(TextOf("btnOpen"), "COM OPEN");
    EXPECT_EQ(EnabledOf(kByConnection), "");
    EXPECT_FALSE(ParametersEditable() || window->Link().IsConnected());
    EXPECT_EQ(Lines("lbxNodelist"), Texts());
    EXPECT_EQ(CellText("sgInformation", 1, 1) + CellText("sgStatus", 1, 1), "");
    EXPECT_EQ(CellText("sgStatus", 1, 0), "Position");
    EXPECT_EQ(Lines("lbxMessage"), Texts({"Start-up node search.", "Found 1 node(s)"}));
}

TEST_F(Connection, ABusIsSearchedIdByIdAndCommandsGoToTheSelectedNode)
{
    AddNodes({2, 5, 9});
    line.WithNode(9, [](sim::Node& node) { node.model = "SOMETHING"; });
    line.WithNode(5, [](sim::Node& node) { node.x.position = 55; });
    Start();
    OpenAndSearch();
    EXPECT_THAT(ProbedIds(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16));
    EXPECT_EQ(Lines("lbxNodelist"), Texts({"Node 2", "Node 5"}));

    Pick("cbxSpdSelXaxis", "3");
    SelectNodeRow(1);
    Press("btnStopXaxis");
    AwaitStatus();
    EXPECT_EQ(Writes(), Texts({"02 06 00 00 04 30", "05 06 00 00 05 01"}));
    EXPECT_EQ(TextOf("lbePosStsXaxis"), "55");
    EXPECT_EQ(TextOf("cbxSpdSelXaxis"), "1");

    Press("btnOpen");
    OpenAndSearch();
    Press("btnStopXaxis");
    EXPECT_EQ(Writes(), Texts({"02 06 00 00 05 01"}));
}

TEST_F(Connection, AnUnknownPortTypeFindsNothingAndLeavesThePortOpen)
{
    AddNodes({1});
    Configure("Type", "CAN");
    Start();
    OpenAndSearch();
    EXPECT_EQ(line.TakeFrameTexts(), Texts());
    EXPECT_EQ(Lines("lbxMessage"), Texts({"Start-up node search.", "Could not found node."}));
    EXPECT_EQ(EnabledOf(kByConnection), "btnSearch");
}

TEST_F(Connection, APortThatWillNotOpenIsNamedAndTheButtonComesUp)
{
    Configure("Port", "/dev/nowhere");
    Start();
    Press("btnOpen");
    EXPECT_THAT(boxes.Take(), ElementsAre(HasSubstr("/dev/nowhere: No such file")));
    EXPECT_FALSE(Is("btnOpen", "checked") || Is("btnSearch", "enabled"));
}

TEST_F(Connection, ASilentNodeOrAnUnpluggedAdapterLosesTheLineWhichCanBeOpenedAgain)
{
    AddNodes({1});
    line.WithNode(1, [](sim::Node& node) { node.SetStep(0, 0x08000000, 0x08000000); });
    Connect();
    for (const sim::Fault fault : {sim::Fault::Silence, sim::Fault::Unplug}) {
        window->Link().Timeout = fault == sim::Fault::Silence ? 10 : 30'000;
        line.Misbehave({fault});
        ASSERT_TRUE(PumpUntil([&] { return boxes.Any(); }));
        EXPECT_EQ(boxes.Take(), Texts({kLineLost}));
        EXPECT_EQ(Lines("lbxMessage").back(), kLineLost);
        EXPECT_EQ(EnabledOf(kByConnection), "");
        EXPECT_FALSE(Is("btnOpen", "checked"));
        EXPECT_EQ(CellText("sgInformation", 0, 1) + CellText("sgPrgmEdit", 0, 1), "1END");

        line.Behave();
        if (fault == sim::Fault::Unplug)
            line.Plug();
        Press("btnOpen");
        EXPECT_EQ(CellText("sgPrgmEdit", 0, 1), "");
        Press("btnSearch");
        window->Link().Timeout = 30'000;
        AwaitStatus();
        EXPECT_EQ(CellText("sgPrgmEdit", 0, 1), "END");
    }
}

TEST_F(Connection, TheLineIsLostOnlyAtTheEndOfACycleWithTenFailuresBehindIt)
{
    Connect();
    // Each failed request is three attempts.
    for (const int failures : {9, 12}) {
        const auto spoilt = std::make_shared<std::atomic<int>>(0);
        const auto when = [=](const sim::Frame& frame) {
            const bool begun = *spoilt > 0 || frame.Address() == 1014;
            return begun && ++*spoilt <= 3 * failures;
        };
        line.Behave();
        line.Misbehave({.fault = sim::Fault::WrongCrc, .when = when});
        ASSERT_TRUE(PumpUntil([&] { return boxes.Any() || *spoilt > 3 * failures + 6; }));
        EXPECT_EQ(boxes.Take().size(), failures == 9 ? 0 : 1);
    }
}

TEST_F(Connection, TheLineMayBeLostUnderAParameterQuestion)
{
    Connect();
    boxes.Answer(QMessageBox::Ok, [this] {
        line.Unplug();
        ASSERT_TRUE(PumpUntil([this] { return Lines("lbxMessage").back() == kLineLost; }));
    });
    EditParameter(27, "10");
    EXPECT_THAT(boxes.Take(), ElementsAre(HasSubstr("pulse scale"), kLineLost));
    EXPECT_EQ(Writes(), Texts());
    EXPECT_FALSE(ParametersEditable());
}

TEST_F(Connection, DuringASearchOnlyBroadcastsCanStartAndUnicastThenLoadsTheNode)
{
    Connect({2, 3});
    Press("rbtnBroadcast");
    Press("btnOpen");
    WhileReading(2, [this] {
        EXPECT_EQ(EnabledOf(kByConnection + " btnOpen menuComSet menuComSearch cbxPulseType"), "btnStop_Bro");
        Press("btnStop_Bro");
    });
    OpenAndSearch();
    EXPECT_EQ(Writes(), Texts({"80 85 00 0B FF 00"}));
    EXPECT_EQ(Lines("lbxNodelist"), Texts({"Node 2", "Node 3"}));
    EXPECT_EQ(EnabledOf(kByConnection + " btnOpen menuComSet"),
              "btnSearch rbxControlType menuFileDownload btnStop_Bro btnOpen menuComSet");

    Press("rbtnUnicast");
    AwaitStatus();
    EXPECT_EQ(CellText("sgInformation", 0, 1), "2");
    EXPECT_EQ(EnabledOf("sgInformation cbxPulseType btnCwXaxis lbeOutXaxis btnStop_Bro"),
              "sgInformation cbxPulseType btnCwXaxis");
}

TEST_F(Connection, ClosingTheWindowEndsASearchAfterTheCurrentNode)
{
    AddNodes({2, 3});
    Start();
    WhileReading(2, [this] { EXPECT_FALSE(window->close()); });
    OpenAndSearch();
    EXPECT_THAT(ProbedIds(), ElementsAre(1, 2));
    EXPECT_TRUE(PumpUntil([this] { return window->isHidden(); }));
}

TEST_F(Connection, ThePulseTypeShownIsTheOneThatTheNodeAcknowledged)
{
    Connect();
    Pick("cbxPulseType", "1PULSE");
    EXPECT_EQ(Writes(), Texts({"01 06 04 75 00 01", "01 06 00 00 0D 01"}));
    line.Misbehave({.fault = sim::Fault::WrongCrc,
                    .when = [](const sim::Frame& frame) { return frame.Function() == 6; }});
    Pick("cbxPulseType", "2PULSE");
    EXPECT_EQ(TextOf("cbxPulseType"), "1PULSE");
    EXPECT_EQ(CellText("sgInformation", 3, 1), "1PULSE");
}

TEST_F(Connection, TheSettingsAreWrittenAtExitAndDecideTheNextStart)
{
    const auto stored = [this] {
        window.reset();
        QFile file(folder.filePath("config.ini"));
        return file.open(QFile::ReadOnly) ? file.readAll().toStdString() : "";
    };
    QFile::remove(folder.filePath("config.ini"));
    Start();
    EXPECT_EQ(window->Link().Timeout, 1000);
    Menu("menuLanKorean");
    EXPECT_EQ(stored(), "[Quillanberry]\nType=USB/RS-232C\nPort=COM1\nBaudrate=9600\nLanguage=Korean\n");

    for (const auto& [rate, timeout] : {std::pair("19200", 500), {"fast", 1000}}) {
        window.reset();
        Configure("Baudrate", rate);
        Start();
        EXPECT_EQ(window->Link().Timeout, timeout);
    }
    EXPECT_TRUE(Is("menuLanKorean", "checked"));
    EXPECT_EQ(TextOf("btnOpen"), "통신 시작");
}

TEST_F(Connection, TheTestToolsSectionOfTheSettingsFileSurvives)
{
    const std::string porvane =
        "[Porvane]\nPort=COM4\nBaudrate=57600\nResTimeout=300\nPollTimeout=20\nLanguage=Korean\n";
    {
        QFile file(folder.filePath("config.ini"));
        ASSERT_TRUE(file.open(QFile::WriteOnly));
        file.write(porvane.c_str());
    }
    Start();
    window.reset();
    QFile file(folder.filePath("config.ini"));
    ASSERT_TRUE(file.open(QFile::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(),
              porvane + "[Quillanberry]\nType=USB/RS-232C\nPort=COM1\nBaudrate=9600\nLanguage=English\n");
}

TEST_F(Connection, ExitDoesNotWaitForANodeThatHasFallenSilent)
{
    Connect();
    line.Misbehave({sim::Fault::Silence});
    line.TakeFrameTexts();
    ASSERT_TRUE(PumpUntil([this] { return !line.Frames().empty(); }));
    // Its read would otherwise outlast the test's own time limit.
    window->Link().Timeout = 600'000;
    Menu("menuFileExit");
    EXPECT_TRUE(window->isHidden());
    window.reset();
}

TEST(Program, OfTwoInstancesOneEndsWithCode1EvenAfterOneWasKilled)
{
    const QTemporaryDir runtimeFolder;
    qputenv("XDG_RUNTIME_DIR", runtimeFolder.path().toLocal8Bit());
    for (int round = 0; round < 2; ++round) {
        std::array<QProcess, 2> instances;
        for (QProcess& instance : instances)
            instance.start(QUILLANBERRY_PATH, {});
        const auto ended = [](const QProcess& instance) { return instance.state() == QProcess::NotRunning; };
        ASSERT_TRUE(PumpUntil([&] { return std::ranges::any_of(instances, ended); }));
        const int second = ended(instances[0]) ? 0 : 1;
        EXPECT_EQ(instances[second].exitCode(), 1);

        QProcess& first = instances[1 - second];
        EXPECT_FALSE(first.waitForFinished(300));
        first.kill();
        first.waitForFinished();
    }
}

} // namespace
