// What the manual, program and broadcast controls send.

#include "tests/main/MainOnLine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QSpinBox>
#include <QToolTip>
#include <QWindow>

namespace {

const std::string kSpeed1X = "01 06 00 00 04 10";
const std::string kCwX = "01 06 00 00 01 20";
const std::string kStopX = "01 06 00 00 05 01";

class Operation : public MainOnLine {
protected:
    void ExpectFrames(const std::vector<std::pair<const char*, Texts>>& presses)
    {
        for (const auto& [control, frames] : presses) {
            Press(control);
            EXPECT_EQ(Writes(), frames) << control;
        }
    }
};

TEST_F(Operation, EachButtonSendsItsCommand)
{
    Connect();
    Type(Shown("spnReg"), "7");
    // Nothing handles messages in between, so the controls do not get to follow the node.
    ExpectFrames({
        {"btnCcwXaxis", {kSpeed1X, "01 06 00 00 01 10", kStopX}},
        {"btnCwYaxis", {"01 06 00 00 04 01", "01 06 00 00 01 02", "01 06 00 00 05 02"}},
        {"rbtnContinuousXaxis", {}},
        {"btnCwXaxis", {kSpeed1X, kCwX}},
        {"btnStopXaxis", {kStopX}},
        {"btnClrYaxis", {"01 06 00 00 02 02"}},
        {"btnHomRun", {"01 06 00 00 06 03"}},
        {"ckHomXaxis", {}},
        {"btnHomStop", {"01 06 00 00 07 02"}},
        {"btnPrgmRun", {"01 10 00 01 00 02 04 51 03 07 07"}},
        {"ckbxPrgmYaxis", {}},
        {"btnPrgmPause", {"01 06 00 00 08 01"}},
        {"btnPrgmStep", {"01 10 00 01 00 02 04 52 01 07 07"}},
        {"btnPrgmRun", {"01 06 00 00 0A 01"}},
        {"btnPrgmStop", {"01 06 00 00 09 01"}},
        {"btnPrgmRun", {"01 10 00 01 00 02 04 51 01 07 07"}},
        {"btnReset2", {"01 06 00 00 0C 01"}},
    });
    EXPECT_EQ(Lines("lbxMessage"), Texts({"ZRK has been reset."}));
}

TEST_F(Operation, AResetThatGotNoAnswerIsNotLoggedAsDone)
{
    Connect();
    line.Misbehave({.fault = sim::Fault::WrongCrc,
                    .when = [](const sim::Frame& frame) { return frame.Function() == 6; }});
    Press("btnReset1");
    EXPECT_EQ(Lines("lbxMessage"),
              Texts({"Start-up node search.", "Found 1 node(s)", "[Error] Could not write to the node."}));
}

TEST_F(Operation, AHeldJogEndsWithOneStopHoweverTheHoldEnds)
{
    QWidget otherProgram;
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"released outside",
         [this] {
             MoveTo({1, 1});
             Release();
         }},
        {"disabled",
         [this] {
             Control("btnCwXaxis")->setEnabled(false);
             Control("btnCWXaxis_Bro")->setEnabled(false);
         }},
        {"another page", [this] { Shown("btnPrgmRun"); }},
        {"a menu",
         [this] {
             Control<QMenu>("menuFile")->popup({});
             Control<QMenu>("menuFile")->close();
         }},
        {"deactivated", [&] { ShowActive(otherProgram); }},
        {"control type",
         [this] {
             Control<QAbstractButton>(Is("rbtnUnicast", "checked") ? "rbtnBroadcast" : "rbtnUnicast")
                 ->click();
         }},
        {"port closed", [this] { Control<QAbstractButton>("btnOpen")->click(); }},
        {"window closed", [this] { window->close(); }},
    };
    for (const bool broadcast : {false, true}) {
        for (const auto& [name, end] : endings) {
            SCOPED_TRACE(name);
            Connect();
            if (broadcast)
                Press("rbtnBroadcast");
            Hold(broadcast ? "btnCWXaxis_Bro" : "btnCwXaxis");
            const QPoint inside = pointer;
            MoveTo({1, 1});
            MoveTo(inside);
            if (!broadcast)
                AwaitStatus();
            // A hint that shows up meanwhile must not end it.
            QToolTip::showText(window->mapToGlobal(pointer), "hint",
                               Control(broadcast ? "btnCWXaxis_Bro" : "btnCwXaxis"));
            ASSERT_TRUE(PumpUntil([] { return QToolTip::isVisible(); }));
            QToolTip::hideText();
            EXPECT_EQ(Writes(), broadcast ? Texts({"80 86 00 00 01 20"}) : Texts({kSpeed1X, kCwX}));
            end();
            EXPECT_EQ(Writes(), Texts({broadcast ? "80 86 00 00 05 01" : kStopX}));
            Release();
            EXPECT_EQ(Writes(), Texts());
        }
    }
}

TEST_F(Operation, AJogIsStoppedOnItsOwnNodeWhateverIsChosenMeanwhile)
{
    Connect({1, 2});
    Hold("btnCwXaxis", Qt::RightButton);
    Release(Qt::RightButton);
    Hold("btnCwXaxis");
    Control<QAbstractButton>("rbtnPresetXaxis")->click();
    QTest::keyClick(Control("lbxNodelist"), Qt::Key_Down);
    Release();
    EXPECT_EQ(Writes(), Texts({kSpeed1X, kCwX, kStopX}));
    EXPECT_EQ(CellText("sgInformation", 0, 1), "2");
}

TEST_F(Operation, AStopGoesOutAsItsButtonGoesDownEvenIfThePointerThenSlipsOff)
{
    Connect();
    for (const bool broadcast : {false, true}) {
        SCOPED_TRACE(broadcast ? "broadcast" : "unicast");
        if (broadcast)
            Press("rbtnBroadcast");
        Hold(broadcast ? "btnStop_Bro" : "btnStopXaxis");
        EXPECT_EQ(Writes(), Texts({broadcast ? "80 85 00 0B FF 00" : kStopX}));
        MoveTo({1, 1});
        Release();
        EXPECT_EQ(Writes(), Texts());
    }
}

TEST_F(Operation, AStopIsNotHeldUpByAHalfTypedParameter)
{
    Connect();
    EditParameter(13, "500");
    Type(Control("FEdit"), "oops");
    Writes();
    AwaitStatus();
    Hold("btnStopXaxis");
    Release();
    EXPECT_EQ(Writes(), Texts({kStopX}));
    EXPECT_EQ(TextOf("FEdit"), "oops");
}

TEST_F(Operation, APresetIsInTheUsersUnitAndNeverWraps)
{
    AddNodes({1});
    // Y has 1000 pulses to three units, so its bounds are rounded.
    line.WithNode(1, [](sim::Node& node) {
        node.holding[1136] = 1000;
        node.holding[1137] = 3;
    });
    Connect();
    const struct {
        const char* axis;
        const char* button;
        const char* amount;
        const char* operands; // or else
        const char* refusal;
    } cases[] = {
        {"Xaxis", "btnCw", "1000", "72 01 00 03 E8 00 00 00", nullptr},
        {"Xaxis", "btnCcw", "8388608", "72 01 80 00 00 00 00 00", nullptr},
        {"Xaxis", "btnCw", "8388608", nullptr, "1 and 8388607"},
        {"Xaxis", "btnCcw", "0", nullptr, "1 and 8388608"},
        {"Xaxis", "btnCcw", "far", nullptr, "1 and 8388608"},
        {"Yaxis", "btnCcw", "1.5", "72 02 00 00 00 FF FE 0C", nullptr},
        {"Yaxis", "btnCw", "25166", "72 02 00 00 00 7F FF FF", nullptr},
        {"Yaxis", "btnCcw", "25166", "72 02 00 00 00 80 00 00", nullptr},
    };
    for (const auto& [axis, button, amount, operands, refusal] : cases) {
        SCOPED_TRACE(std::string(button) + axis + amount);
        Press(QString("rbtnPreset") + axis);
        Type(Control(QString("lbeOut") + axis), amount);
        Press(QString(button) + axis);
        Texts frames = Writes();
        ASSERT_FALSE(frames.empty());
        frames.erase(frames.begin()); // the speed
        EXPECT_EQ(frames, operands ? Texts({std::string("01 10 00 01 00 04 08 ") + operands}) : Texts());
        EXPECT_EQ(boxes.Take(),
                  refusal ? Texts({std::string("Please, input number between ") + refusal}) : Texts());
        Press("btnReset1");
        AwaitStatus();
        Writes();
    }
}

TEST_F(Operation, Speed5StepsByItsRateWithinItsRangeAndIsSentWithEveryChange)
{
    Connect();
    QWheelEvent wheel({5, 5}, {}, {}, {0, -120}, {}, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Control("cbxSpdSelYaxis"), &wheel);
    EXPECT_EQ(Writes(), Texts());

    Pick("cbxSpdSelYaxis", "5");
    auto* spin = Control<QSpinBox>("spnSpdYaxis");
    Type(spin, "25");
    EXPECT_EQ(Writes(),
              Texts({"01 10 00 01 00 03 06 61 02 00 00 00 01", "01 10 00 01 00 03 06 61 02 00 00 00 02",
                     "01 10 00 01 00 03 06 61 02 00 00 00 19"}));
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(Writes(), Texts());
    EXPECT_TRUE(Is("lbSpd5RateYaxis", "visible"));

    Pick("cbxSpd5Yaxis", "10");
    const std::tuple<int, Qt::Key, int> steps[] = {{23, Qt::Key_Up, 30},
                                                   {23, Qt::Key_Down, 16},
                                                   {20, Qt::Key_Down, 10},
                                                   {5, Qt::Key_Down, 1},
                                                   {8000, Qt::Key_Up, 8000}};
    for (const auto& [from, key, to] : steps) {
        Type(spin, QString::number(from));
        QTest::keyClick(spin, key);
        EXPECT_EQ(spin->value(), to);
    }
    Writes();
    Pick("cbxSpdSelYaxis", "2");
    EXPECT_EQ(Writes(), Texts({"01 06 00 00 04 02"}));
    EXPECT_FALSE(Is("lbSpd5RateYaxis", "visible") || spin->isEnabled());
}

TEST_F(Operation, InBroadcastOnlyTheBroadcastPageActsAndNothingIsPolled)
{
    Connect();
    Press("btnIoStatus");
    Press("rbtnBroadcast");
    line.TakeFrameTexts();
    EXPECT_FALSE(Is("frmIOStatus", "visible") || ParametersEditable());
    EXPECT_EQ(EnabledOf("btnCwXaxis btnPrgmRun lbxNodelist btnIoStatus cbxPulseType btnOpen"), "btnOpen");
    EXPECT_EQ(TextOf("lbePosStsXaxis") + CellText("sgInformation", 0, 1) + CellText("sgStatus", 1, 1), "");
    QCoreApplication::processEvents();
    EXPECT_EQ(line.TakeFrameTexts(), Texts());

    Type(Shown("spnReg_Bro"), "9");
    ExpectFrames({
        {"btnCCWYaxis_Bro", {"80 86 00 00 01 01", "80 86 00 00 05 02"}},
        {"btnHomeRun_Bro", {"80 86 00 00 06 03"}},
        {"ckHomYaxis_Bro", {}},
        {"btnHomeStop_Bro", {"80 86 00 00 07 01"}},
        {"btnPrgmStep_Bro", {"80 90 00 01 00 02 04 52 03 09 09"}},
        {"btnPrgmPause_Bro", {"80 86 00 00 08 03"}},
        {"ckbxPrgmXaxis_Bro", {}},
        {"ckbxPrgmYaxis_Bro", {}},
        {"btnPrgmStop_Bro", {}}, // and the programs still count as paused
        {"ckbxPrgmYaxis_Bro", {}},
        {"btnPrgmRun_Bro", {"80 86 00 00 0A 02"}},
        {"btnPrgmStop_Bro", {"80 86 00 00 09 02"}},
        {"btnPrgmRun_Bro", {"80 90 00 01 00 02 04 51 02 FF 09"}},
        {"btnStop_Bro", {"80 85 00 0B FF 00"}},
        {"btnReset_Bro", {"80 85 00 0A FF 00"}},
    });

    Press("rbtnUnicast");
    AwaitStatus();
    EXPECT_EQ(CellText("sgInformation", 0, 1) + CellText("sgStatus", 1, 1), "10");
    EXPECT_EQ(EnabledOf("btnCwXaxis btnStop_Bro"), "btnCwXaxis");
}

TEST_F(Operation, ABroadcastAfterUnpluggingShowsThePortsError)
{
    Connect();
    Press("rbtnBroadcast");
    line.Unplug();
    for (const char* button : {"btnStop_Bro", "btnCWXaxis_Bro"}) {
        Press(button);
        EXPECT_THAT(boxes.Take(), testing::ElementsAre(testing::EndsWith("has been disconnected.")));
    }
}

} // namespace
