// Search, runs, failures and stops, through the window on a simulated line.

#include "tests/tester/PorvaneOnLine.h"

#include <QAbstractEventDispatcher>

using testing::Each;
using testing::HasSubstr;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;

namespace {

class TestRun : public PorvaneOnLine {
protected:
    int FramesHeard() { return static_cast<int>(line.Frames().size()); }
};

// How often the window handled its messages in each reply wait of a run, from a request's line to its
// reply's. A wait that nothing wakes does so about once in each 10 ms.
class PumpsInEachWait {
public:
    explicit PumpsInEachWait(const QAbstractItemModel& log)
    {
        QObject::connect(&log, &QAbstractItemModel::rowsInserted, &context, [this, &log] {
            waiting = log.index(0, 0).data().toString().startsWith("Tx");
            if (waiting)
                pumps.push_back(0);
        });
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &context,
                         [this] {
                             if (waiting)
                                 ++pumps.back();
                         });
    }

    // So far in the wait under way.
    int InThisWait() const { return pumps.back(); }
    std::vector<int> Take() { return std::exchange(pumps, {}); }

private:
    QObject context;
    bool waiting = false;
    std::vector<int> pumps;
};

TEST_F(TestRun, SearchTicksExactlyTheNodesThatAnswer)
{
    AddNodes({2, 7});
    Start();
    Open({.resTimeout = 200});
    Tick({1, 3});
    pauses.Take();
    Press("btnSearch");

    for (int node = 1; node <= 16; ++node)
        EXPECT_EQ(Ticked(node), node == 2 || node == 7) << node;
    const Texts log = Log();
    ASSERT_EQ(log.size(), 32U);
    // The request stands above its reply.
    EXPECT_EQ(log[0], "Tx : 10 04 03 F1 00 01 63 3C ");
    EXPECT_EQ(log[1], "Rx :  -> Timeout");
    EXPECT_EQ(log[28], "Tx : 02 04 03 F1 00 01 60 4E ");
    EXPECT_EQ(log[29], "Rx : 02 04 02 00 01 3C F0 ");
    EXPECT_EQ(log[30], "Tx : 01 04 03 F1 00 01 60 7D ");
    EXPECT_EQ(line.Frames().size(), 16U);
    EXPECT_EQ(pauses.Take(), std::vector<int>(16, 100));
    EXPECT_TRUE(Is("btnStart", "enabled"));
    EXPECT_TRUE(Is("lvNodeList", "enabled"));
}

TEST_F(TestRun, ACleanRunSendsEachRequestOnceAndEndsWithOkAndTheCounts)
{
    AddNodes({1, 2});
    Start();
    Open();
    Tick({1, 2});
    pauses.Take();
    line.TakeFrameTexts();
    Texts duringTheCycle;
    Meanwhile([this] { return FramesHeard() >= 7; }, [&] { duringTheCycle = StatusLines(); });
    Run(1);
    EXPECT_EQ(duringTheCycle, Texts({"The remainder of the loop count : 1", ""}));

    EXPECT_EQ(line.TakeFrameTexts(),
              Texts({"01 01 00 02 00 08", "01 02 00 00 00 1C", "01 04 00 64 00 0A", "01 04 03 E8 00 08",
                     "01 04 03 F2 00 05", "02 01 00 02 00 08", "02 02 00 00 00 1C", "02 04 00 64 00 0A",
                     "02 04 03 E8 00 08", "02 04 03 F2 00 05"}));
    const Texts log = Log();
    ASSERT_EQ(log.size(), 20U);
    EXPECT_EQ(log[19], "Tx : 01 01 00 02 00 08 9C 0C ");
    EXPECT_EQ(log[18], "Rx : 01 01 01 00 51 88 ");
    EXPECT_EQ(log[1], "Tx : 02 04 03 F2 00 05 91 8D ");
    EXPECT_THAT(log[0], StartsWith("Rx : 02 04 0A "));
    EXPECT_THAT(log, Each(Not(HasSubstr("->"))));
    EXPECT_EQ(Result(1), "OK");
    EXPECT_EQ(Result(2), "OK");
    EXPECT_EQ(Result(3), "");
    EXPECT_EQ(StatusLines(), Texts({"The remainder of the loop count : 0", "Error Count : 0"}));
    EXPECT_EQ(boxes.Take(), Texts({"End of test"}));
    EXPECT_EQ(pauses.Take(), std::vector<int>(10, 100));
    EXPECT_TRUE(Is("btnStart", "enabled"));
    EXPECT_TRUE(Is("menuOpen", "enabled"));
    EXPECT_FALSE(Is("lightRunning", "lit"));
}

TEST_F(TestRun, EachKindOfFailureIsLoggedWithItsSuffixCountedAndShownAsFail)
{
    AddNodes({1});
    Start();
    Open({.resTimeout = 300});
    Tick({1});
    const struct {
        sim::Fault fault;
        const char* line;
    } cases[] = {
        {sim::Fault::Silence, "Rx :  -> Timeout"},
        {sim::Fault::Short, "Rx : 01 01 01 00 51  -> Size Error"},
        {sim::Fault::Long, "Rx : 01 01 01 00 51 88 55  -> Size Error"},
        {sim::Fault::Exception, "Rx : 01 81 04 41 93  -> Size Error"},
        {sim::Fault::WrongId, "Rx : 21 01 01 00 5A 48  -> ID Error"},
        {sim::Fault::WrongFunction, "Rx : 01 21 01 00 50 42  -> Function Error"},
        {sim::Fault::WrongCrc, "Rx : 01 01 01 00 AE 77  -> CRC Error"},
    };
    for (const auto& [fault, expected] : cases) {
        SCOPED_TRACE(expected);
        line.Misbehave({fault, 1});
        Run(1);
        const Texts log = Log();
        ASSERT_GE(log.size(), 10U);
        EXPECT_EQ(log[8], expected);
        EXPECT_THAT(Texts(log.begin(), log.begin() + 8), Each(Not(HasSubstr("->"))));
        EXPECT_EQ(Result(1), "Fail");
        EXPECT_EQ(StatusLines(), Texts({"The remainder of the loop count : 0", "Error Count : 1"}));
        EXPECT_EQ(boxes.Take(), Texts({"End of test"}));
        line.Behave();
    }
}

TEST_F(TestRun, ALateReplyCountsTowardTheNextOne)
{
    AddNodes({1});
    Start();
    Open({.resTimeout = 300});
    Tick({1});
    line.Misbehave({.fault = sim::Fault::Late, .times = 1, .delay = std::chrono::milliseconds(450)});
    Run(1);
    const Texts log = Log();
    ASSERT_EQ(log.size(), 10U);
    EXPECT_EQ(log[8], "Rx :  -> Timeout");
    EXPECT_EQ(log[6], "Rx : 01 01 01 00 51 88 01 02 04 00 00 00 00 FB E2  -> Size Error");
    EXPECT_EQ(StatusLines()[1], "Error Count : 2");
    boxes.Take();
}

TEST_F(TestRun, ARequestThatThePortDidNotTakeCountsAsAFailure)
{
    AddNodes({1});
    Start();
    Open();
    Tick({1});
    pauses.Take();
    line.Stall(true);
    Run(1);
    EXPECT_THAT(Log(), Each(StartsWith("Tx : ")));
    EXPECT_EQ(Log().size(), 5U);
    EXPECT_EQ(Result(1), "Fail");
    EXPECT_EQ(StatusLines()[1], "Error Count : 5");
    // Neither a wait nor the pause after an exchange.
    EXPECT_EQ(pauses.Take(), std::vector<int>());
    boxes.Take();

    // The search logs nothing for such a node, and keeps its fixed pause after each one.
    Tick({1});
    Press("btnSearch");
    line.Stall(false);
    EXPECT_EQ(Log().size(), 5U);
    EXPECT_FALSE(Ticked(1));
    EXPECT_EQ(pauses.Take(), std::vector<int>(16, 100));
}

TEST_F(TestRun, AWaitSleepsBetweenItsPumpsAfterACloseALostAdapterAndAnotherRate)
{
    constexpr int kTimeoutMs = 300;
    Start();
    Open({.resTimeout = kTimeoutMs});
    Press("ckbxStopError");
    PumpsInEachWait pumps(window->Messages());
    const struct {
        const char* what;
        std::function<void()> before;
        int baud = 9600;
    } cases[] = {
        {"before any close", [] {}},
        {"closed", [this] { Menu("menuClose"); }},
        {"unplugged",
         [this] {
             line.Unplug();
             ASSERT_TRUE(PumpUntil([this] { return !Is("lightConnect", "lit"); }));
             line.Plug();
         }},
        {"closed, then opened at another rate", [this] { Menu("menuClose"); }, 19200},
        {"another rate while open", [] {}, 38400},
    };
    for (const auto& [what, before, baud] : cases) {
        SCOPED_TRACE(what);
        before();
        if (!Is("lightConnect", "lit") || baud != 9600)
            Open({.baud = baud, .resTimeout = kTimeoutMs});
        // Node 1 is silent, and Stop On Error ends the run with its first time-out.
        Tick({1});
        Run(1);
        EXPECT_EQ(Log()[0], "Rx :  -> Timeout");
        EXPECT_EQ(boxes.Take(), Texts({"End of test"}));
        const std::vector<int> waits = pumps.Take();
        ASSERT_THAT(waits, SizeIs(1));
        // One that spins pumps thousands of times.
        EXPECT_LE(waits[0], 3 * kTimeoutMs / 10);
    }
}

TEST_F(TestRun, ACloseDuringAWaitEndsItAtOnceAndTheWaitAfterReopeningSleeps)
{
    constexpr int kTimeoutMs = 300;
    Start();
    Open({.resTimeout = 60'000});
    Tick({1});
    PumpsInEachWait pumps(window->Messages());
    int pumpsAtTheClose = 0;
    Meanwhile([this] { return FramesHeard() >= 1; },
              [&] {
                  pumpsAtTheClose = pumps.InThisWait();
                  Menu("menuClose");
              });
    Run(100);
    EXPECT_EQ(Log()[0], "Rx :  -> Timeout");
    EXPECT_EQ(boxes.Take(), Texts({"End of test"}));
    std::vector<int> waits = pumps.Take();
    ASSERT_THAT(waits, SizeIs(1));
    EXPECT_LE(waits[0] - pumpsAtTheClose, 1) << "the wait went on after the port had closed";

    Open({.resTimeout = kTimeoutMs});
    Press("ckbxStopError");
    Run(1);
    EXPECT_EQ(boxes.Take(), Texts({"End of test"}));
    waits = pumps.Take();
    ASSERT_THAT(waits, SizeIs(1));
    EXPECT_LE(waits[0], 3 * kTimeoutMs / 10);
}

TEST_F(TestRun, StopEndsTheRunAfterTheExchangeUnderWay)
{
    AddNodes({1});
    Start();
    Open();
    Tick({1});
    line.TakeFrameTexts();
    Meanwhile([this] { return FramesHeard() >= 11; },
              [this] {
                  Press("btnStop");
                  EXPECT_FALSE(Is("lightRunning", "lit"));
                  EXPECT_FALSE(Is("btnStart", "enabled")) << "a second run could start inside this one";
              });
    Run(100);

    EXPECT_EQ(FramesHeard(), 11);
    EXPECT_EQ(Log().size(), 22U);
    EXPECT_THAT(Log()[0], StartsWith("Rx : 01 01 "));
    EXPECT_EQ(StatusLines(), Texts({"The remainder of the loop count : 97", "Error Count : 0"}));
    EXPECT_EQ(Result(1), "OK");
    EXPECT_EQ(boxes.Take(), Texts({"End of test"}));
    EXPECT_TRUE(Is("btnStart", "enabled"));
}

TEST_F(TestRun, StopOnErrorEndsAtTheFirstFailureAndLeavesNodesNotAskedEmpty)
{
    AddNodes({1, 2, 3, 4, 6, 7, 8});
    Start();
    Open({.resTimeout = 200});
    Tick({1, 2, 3, 4, 5, 6, 7, 8});
    Press("ckbxStopError");
    line.TakeFrameTexts();
    Run(100);

    EXPECT_EQ(FramesHeard(), 21);
    EXPECT_EQ(Log()[0], "Rx :  -> Timeout");
    EXPECT_EQ(Log()[1], "Tx : 05 01 00 02 00 08 9D 88 ");
    for (int node = 1; node <= 8; ++node)
        EXPECT_EQ(Result(node), node < 5 ? "OK" : node == 5 ? "Fail" : "") << node;
    EXPECT_EQ(StatusLines(), Texts({"The remainder of the loop count : 99", "Error Count : 1"}));
    EXPECT_EQ(boxes.Take(), Texts({"End of test"}));
}

TEST_F(TestRun, ClosingThePortOrLosingTheAdapterEndsTheRunAndShowsThePortClosed)
{
    AddNodes({1});
    Start();
    for (const bool unplug : {false, true}) {
        SCOPED_TRACE(unplug ? "unplugged" : "closed");
        line.Plug();
        Open();
        Tick({1});
        line.TakeFrameTexts();
        Meanwhile([this] { return FramesHeard() >= 3; },
                  [this, unplug] { unplug ? line.Unplug() : Menu("menuClose"); });
        Run(100);
        EXPECT_LE(FramesHeard(), 4);
        EXPECT_EQ(boxes.Take(), Texts({"End of test"}));
        ASSERT_TRUE(PumpUntil([this] { return !Is("lightConnect", "lit"); }));
        EXPECT_FALSE(Is("btnStart", "enabled"));
        EXPECT_FALSE(Is("btnSearch", "enabled"));
        EXPECT_FALSE(Is("lightRunning", "lit"));
        EXPECT_TRUE(Is("menuOpen", "enabled"));
    }
}

TEST_F(TestRun, ClosingThePortEndsASearchAndKeepsOpenDisabledMeanwhile)
{
    AddNodes({1, 2, 3});
    Start();
    Open();
    line.TakeFrameTexts();
    Meanwhile([this] { return FramesHeard() >= 2; },
              [this] {
                  EXPECT_FALSE(Is("menuOpen", "enabled"));
                  EXPECT_FALSE(Is("btnStart", "enabled"));
                  Menu("menuClose");
              });
    Press("btnSearch");
    EXPECT_LE(FramesHeard(), 3);
    EXPECT_FALSE(Is("lightConnect", "lit"));
    EXPECT_FALSE(Is("btnSearch", "enabled"));
    EXPECT_TRUE(Is("menuOpen", "enabled"));
}

TEST_F(TestRun, ClosingTheWindowEndsTheRunAndThenTheWindow)
{
    AddNodes({1});
    Start();
    Open();
    Tick({1});
    line.TakeFrameTexts();
    Meanwhile([this] { return FramesHeard() >= 2; }, [this] { window->close(); });
    Run(100);
    EXPECT_EQ(FramesHeard(), 2);
    ASSERT_TRUE(PumpUntil([this] { return window->isHidden(); }));
    window.reset();
    EXPECT_THAT(Stored(), HasSubstr("[Porvane]\nPort=" + line.Path()));
}

TEST_F(TestRun, TheEepromSetReadsBothProgramsAndTheSettingsBlocks)
{
    AddNodes({1});
    Start();
    Open();
    Tick({1});
    Control("ckbxEEPROM")->setProperty("checked", true);
    line.TakeFrameTexts();
    Run(1);
    const Texts frames = line.TakeFrameTexts();
    ASSERT_EQ(frames.size(), 24U);
    EXPECT_EQ(frames[5], "01 03 00 32 00 32");
    EXPECT_EQ(frames[20], "01 03 03 20 00 32");
    EXPECT_EQ(frames[23], "01 03 04 4E 00 26");
    EXPECT_EQ(Result(1), "OK");
    EXPECT_FALSE(Control("ckbxEEPROM")->isVisible());
    boxes.Take();
}

} // namespace
