// The live display, the controls that follow the node, the message list and the two languages.

#include "tests/main/MainOnLine.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>

namespace {

constexpr std::uint32_t kWaitAMinute = 0x0900EA60;

class Status : public MainOnLine {
protected:
    std::string Enabled() const
    {
        return EnabledOf("ckHomXaxis btnHomRun btnHomStop rgrpModSelXaxis cbxSpdSelXaxis btnCwXaxis "
                         "btnStopXaxis btnCwYaxis btnClrXaxis "
                         "ckbxPrgmXaxis spnReg btnPrgmRun btnPrgmStep btnPrgmPause btnPrgmStop btnPrgmEnt");
    }

    std::string Those(const char* property, const QString& names) const
    {
        QStringList found = names.split(u' ');
        found.removeIf([&](const QString& name) { return !Is(name, property); });
        return found.join(u' ').toStdString();
    }
    std::string Lit() const { return Those("lit", "lightXRun lightYRun lightXError lightYError"); }
    std::string Pressed() const
    {
        return Those("checked", "btnHomRun btnHomStop btnPrgmRun btnPrgmStep btnPrgmPause btnPrgmStop");
    }

    void OnNode(int id, const std::function<void(sim::Node&)>& change)
    {
        line.WithNode(id, change);
        AwaitStatus();
    }
    void PressAndAwait(const QString& name)
    {
        Press(name);
        AwaitStatus();
    }
};

TEST_F(Status, PositionsSpeedsAndStepsShowInTheUsersUnit)
{
    AddNodes({1});
    line.WithNode(1, [](sim::Node& node) { node.holding[1136] = 100; });
    Connect();
    OnNode(1, [](sim::Node& node) {
        node.x.position = -8388608;
        node.y.position = -1;
        node.y.step = 0x1C7;
    });
    EXPECT_EQ(TextOf("lbePosStsXaxis"), "-8388608");
    EXPECT_EQ(TextOf("lbePosStsYaxis") + " " + CellText("sgStatus", 1, 2), "-0.01 -0.01");
    EXPECT_EQ(TextOf("ebxYaxis") + " " + CellText("sgStatus", 3, 2), "199 199");
    OnNode(1, [](sim::Node& node) {
        node.x.SelectFreeSpeed(65535);
        node.x.Drive(+1);
    });
    EXPECT_EQ(TextOf("lbeSpdStsXaxis") + " " + CellText("sgStatus", 2, 1), "65535 65535");

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(Control("lbeOutYaxis"), &enter);
    EXPECT_EQ(Control("lbeOutYaxis")->toolTip(), "Range of value : 0.01 ~ 83886.08");
}

TEST_F(Status, TheControlsFollowAMoveAHomeSearchAndAProgram)
{
    Connect();
    const std::string idle = Enabled();
    const auto expectIdle = [&] {
        EXPECT_EQ(Lit(), "");
        EXPECT_EQ(Enabled(), idle);
        EXPECT_EQ(Pressed(), "btnHomStop btnPrgmStop");
        EXPECT_TRUE(ParametersEditable());
    };

    Press("rbtnContinuousXaxis");
    PressAndAwait("btnCwXaxis");
    EXPECT_EQ(Lit(), "lightXRun");
    EXPECT_EQ(Enabled(), "ckHomXaxis cbxSpdSelXaxis btnStopXaxis btnCwYaxis btnClrXaxis spnReg btnPrgmEnt");
    PressAndAwait("btnStopXaxis");
    expectIdle();

    OnNode(1, [](sim::Node& node) { node.x.position = node.y.position = 8e6; });
    PressAndAwait("btnHomRun");
    EXPECT_EQ(Lit(), "lightXRun lightYRun");
    EXPECT_EQ(Enabled(), "btnHomRun btnHomStop btnClrXaxis btnPrgmEnt");
    EXPECT_EQ(Pressed(), "btnHomRun btnPrgmStop");
    PressAndAwait("btnHomStop");
    expectIdle();

    OnNode(1, [](sim::Node& node) { node.SetStep(0, 0x08000000, kWaitAMinute); });
    PressAndAwait("btnPrgmRun");
    EXPECT_EQ(Lit(), "lightYRun");
    EXPECT_EQ(Enabled(), "btnClrXaxis spnReg btnPrgmRun btnPrgmPause btnPrgmStop");
    EXPECT_EQ(Pressed(), "btnHomStop btnPrgmRun");
    EXPECT_FALSE(ParametersEditable());
    PressAndAwait("btnPrgmPause");
    EXPECT_EQ(Pressed(), "btnHomStop btnPrgmPause");
    PressAndAwait("btnPrgmStop");
    expectIdle();

    // Runs that are over before any read can see them.
    OnNode(1, [](sim::Node& node) {
        node.Receive({1, 6, 0, 0, 0x0C, 0x01});
        node.SetStep(0, 0x08000000, 0x08000000);
    });
    for (const char* button : {"btnPrgmRun", "btnHomRun"}) {
        PressAndAwait(button);
        expectIdle();
    }
}

TEST_F(Status, ThePresetAmountAndTheSpeed5ValueFollowTheModeAndTheSpeedThroughARun)
{
    Connect();
    Press("rbtnPresetXaxis");
    Pick("cbxSpdSelYaxis", "5");
    Type(Control("lbeOutXaxis"), "8000000");
    const QString names = "rgrpModSelXaxis lbeOutXaxis spnSpdXaxis rgrpModSelYaxis lbeOutYaxis spnSpdYaxis";
    const std::string free = "rgrpModSelXaxis lbeOutXaxis rgrpModSelYaxis spnSpdYaxis";
    EXPECT_EQ(EnabledOf(names), free);

    PressAndAwait("btnCwXaxis");
    EXPECT_EQ(Lit(), "lightXRun");
    EXPECT_EQ(EnabledOf(names), "lbeOutXaxis rgrpModSelYaxis spnSpdYaxis");
    PressAndAwait("btnStopXaxis");
    EXPECT_EQ(EnabledOf(names), free);

    OnNode(1, [](sim::Node& node) { node.SetStep(0, kWaitAMinute, kWaitAMinute); });
    PressAndAwait("btnPrgmRun");
    EXPECT_EQ(EnabledOf(names), "");
    PressAndAwait("btnPrgmStop");
    EXPECT_EQ(EnabledOf(names), free);
}

TEST_F(Status, TheParametersAreLockedWheneverTheShownNodeRunsAProgram)
{
    Connect({1, 2});
    OnNode(1, [](sim::Node& node) { node.x.Drive(+1); });
    EXPECT_TRUE(ParametersEditable());
    // The light stays lit throughout.
    OnNode(1, [](sim::Node& node) {
        node.SetStep(0, kWaitAMinute, kWaitAMinute);
        node.x.Stop();
        node.x.RunFrom(0, false);
    });
    EXPECT_FALSE(ParametersEditable());
    EXPECT_TRUE(Is("btnPrgmStop", "enabled"));

    SelectNodeRow(1);
    EXPECT_TRUE(ParametersEditable());
    EXPECT_EQ(EnabledOf("ckHomXaxis btnCwXaxis"), "ckHomXaxis btnCwXaxis");
    SelectNodeRow(0);
    EXPECT_FALSE(ParametersEditable());
}

TEST_F(Status, AReplyIsShownOnlyForTheNodeItCameFrom)
{
    AddNodes({1, 2});
    line.WithNode(2, [](sim::Node& node) { node.holding[1118] = 10; });
    Connect();
    // Until node 1's positions wait to be handed over.
    const auto lastRead = [this] { return line.Frames().empty() ? 0 : line.Frames().back().Address(); };
    ASSERT_TRUE(PumpUntil([&] {
        return WaitUntil([&] { return lastRead() == 2 || lastRead() == 1000; }) && lastRead() == 1000;
    }));
    line.WithNode(2, [](sim::Node& node) { node.x.position = 5; });
    SelectNodeRow(1);
    ASSERT_TRUE(PumpUntil([this] { return TextOf("lbePosStsXaxis") != "0"; }));
    EXPECT_EQ(TextOf("lbePosStsXaxis"), "0.5");
}

TEST_F(Status, EachAxisReportsItsHighestError)
{
    Connect();
    OnNode(1, [](sim::Node& node) { node.x.errors = 0x81; });
    EXPECT_EQ(Lit(), "lightXError");
    EXPECT_EQ(Lines("lbxMessage"), Texts({"[Error] X Axis Program Step Error."}));
    OnNode(1, [](sim::Node& node) {
        node.x.errors = 0x0C;
        node.y.errors = 0x01;
    });
    const Texts errors = {"[Error] X Axis Hardware Limit - Error.", "[Error] Y Axis Software Limit + Error."};
    EXPECT_EQ(Lit(), "lightXError lightYError");
    EXPECT_EQ(Lines("lbxMessage"), errors);
    OnNode(1, [](sim::Node& node) { node.x.errors = node.y.errors = 0; });
    EXPECT_EQ(Lit(), "");
    EXPECT_EQ(Lines("lbxMessage"), errors);
}

TEST_F(Status, MessagesCanBeCopiedAndDeletedAndSurviveAChangeOfLanguage)
{
    Connect({3, 12});
    line.Misbehave({.fault = sim::Fault::WrongCrc,
                    .when = [](const sim::Frame& frame) { return frame.Function() == 6; }});
    Press("btnReset1");
    const std::string literal = "[Error] Could not write to the node.";
    auto* list = Control<QListWidget>("lbxMessage");
    list->item(2)->setSelected(true);
    list->item(0)->setSelected(true);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "Start-up node search.\r\n" + literal + "\r\n");
    // The tables' "\r\n" and "\n\r" are shown as the line breaks that they mean.
    EXPECT_EQ(TextOf("lbSelAxis1"), "Select\n Axis");

    Menu("menuLanKorean");
    EXPECT_EQ(Lines("lbxMessage"), Texts({"노드 검색을 시작합니다.", "노드를 2 개 찾았습니다", literal}));
    EXPECT_EQ(Lines("lbxNodelist"), Texts({"노드 3", "노드 12"}));
    EXPECT_EQ(TextOf("btnOpen") + TextOf("pnlYaxis") + TextOf("pnlProperty") + CellText("sgStatus", 0, 1),
              "통신 종료Y축 속성X축");
    EXPECT_EQ(Control("btnReset1")->toolTip(), "ZRK를 리셋합니다.");
    EXPECT_EQ(TextOf("memo_Bro"),
              "주의!\n긴급 정지나 리셋 버튼을 누를 경우 모터가 즉시 정지하게 되므로 고속에서 모터를 "
              "구동 시에 주의하십시오.");

    QTest::keyClick(list, Qt::Key_Delete);
    Menu("menuLanEnglish");
    EXPECT_EQ(Lines("lbxMessage"), Texts({"Found 2 node(s)"}));
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    Menu("pmenuDelete");
    Menu("menuLanKorean");
    EXPECT_EQ(Lines("lbxMessage"), Texts());
}

} // namespace
