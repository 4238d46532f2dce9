// Reset, insert, delete and the clipboard.

#include "tests/main/EditorOnLine.h"

#include <random>

using testing::ElementsAre;

namespace {

constexpr int X = 1;
constexpr int Y = 2;

const std::string kCannotInsert = "Error, Could not Insert";
const std::string kCannotDelete = "Error, Could not Delete";

// Whole blocks of 25 steps, from step 25 on, as 8, 8 and 9 steps.
const std::string kBlocksX =
    "X25+8 X33+8 X41+9 X50+8 X58+8 X66+9 X75+8 X83+8 X91+9 X100+8 X108+8 X116+9 X125+8 X133+8 X141+9 X150+8 "
    "X158+8 X166+9 X175+8 X183+8 X191+9";
const std::string kBlocksY =
    "Y25+8 Y33+8 Y41+9 Y50+8 Y58+8 Y66+9 Y75+8 Y83+8 Y91+9 Y100+8 Y108+8 Y116+9 Y125+8 Y133+8 Y141+9 Y150+8 "
    "Y158+8 Y166+9 Y175+8 Y183+8 Y191+9";

// By the words alone: a row is an interpolation row when X has the two-axis mark, and Y's top byte is its
// kind.
bool EveryInterpolationStepIsWhole(const std::vector<Words>& program)
{
    const std::map<int, int> successors = {
        {0x20, 0x70}, {0x30, 0x40}, {0x40, 0x80}, {0x50, 0x60}, {0x60, 0x90}};
    int due = 0;
    for (const auto& [x, y] : program) {
        const int kind = x >> 30 == 1 ? static_cast<int>(y >> 24) : 0;
        const bool first = kind == 0x10 || kind == 0x20 || kind == 0x30 || kind == 0x50;
        if (due != 0 ? kind != due : x >> 30 == 1 && !first)
            return false;
        due = successors.contains(kind) ? successors.at(kind) : 0;
    }
    return due == 0;
}

class Edits : public EditorOnLine {
protected:
    void Cut() const { Key(Qt::Key_X, Qt::ControlModifier); }
    void Copy() const { Key(Qt::Key_C, Qt::ControlModifier); }
    void Paste() const { Key(Qt::Key_V, Qt::ControlModifier); }

    void ExpectRefused(const std::string& message)
    {
        EXPECT_EQ(boxes.Take(), Texts({message}));
        EXPECT_EQ(Requests(), "");
    }

    // Runs the function on the UI thread during the write to that register.
    void WhileWriting(int address, const std::function<void()>& function)
    {
        const auto when = [=](const sim::Frame& frame) {
            if (frame.Function() == 16 && frame.Address() == address)
                QMetaObject::invokeMethod(qApp, function, Qt::QueuedConnection);
            return false;
        };
        line.Misbehave({.fault = sim::Fault::Silence, .when = when});
    }
};

TEST_F(Edits, ResetEmptiesBothProgramsAndAClosingWindowWaitsForIt)
{
    Store(0, kArc);
    Store(199, {Wait(1)});
    Connect();
    boxes.Answer(QMessageBox::Cancel);
    Press("btnPrgmRst");
    ExpectRefused("Warning: Reset all program datas, continue?");

    WhileWriting(100, [this] {
        EXPECT_EQ(
            EnabledOf(
                "btnOpen btnPrgmRst sgPrgmEdit rbxControlType cbxPulseType menuComSet menuFileDownload"),
            "");
        EXPECT_FALSE(window->close());
    });
    Press("btnPrgmRst");
    boxes.Take();
    EXPECT_EQ(Requests(), "X0+8 X8+8 X16+9 " + kBlocksX + " Y0+8 Y8+8 Y16+9 " + kBlocksY);
    EXPECT_THAT(OnNode(0, 200), testing::Each(kEmpty));
    EXPECT_THAT(Rows(), testing::Each(" | "));
    EXPECT_EQ(Grid()->rowSpan(0, 1), 1);
    EXPECT_EQ(Lines("lbxMessage").back(), "Initialization of program data will be finshed.");
    EXPECT_TRUE(PumpUntil([this] { return window->isHidden(); }));
}

TEST_F(Edits, DeleteAndInsertRewriteTheChosenAxesToTheEnd)
{
    Store(12, {Wait(1), Wait(2)});
    Store(198, {Wait(3), Wait(4)});
    Connect();
    Select(10, X, 12, Y);
    Press("btnPrgmDel");
    EXPECT_EQ(Requests(), "X10+8 X18+7 " + kBlocksX + " Y10+8 Y18+7 " + kBlocksY);
    EXPECT_THAT(OnNode(9, 3), ElementsAre(kEmpty, Wait(2), kEmpty));
    EXPECT_THAT(OnNode(195, 3), ElementsAre(Wait(3), Wait(4), kEmpty));
    EXPECT_EQ(Lines("lbxMessage").back(), "Data deleted.");

    // Pushes both steps of Y off the end, and asks for each.
    const Texts twice(2, "Warning: Last row's data will be deleted, continue?");
    boxes.Answer(QMessageBox::Ok);
    boxes.Answer(QMessageBox::Cancel);
    Select(175, Y, 179, Y);
    Menu("PrgmInsert");
    EXPECT_EQ(boxes.Take(), twice);
    EXPECT_EQ(Requests(), "");
    Key(Qt::Key_Insert);
    EXPECT_EQ(boxes.Take(), twice);
    EXPECT_EQ(Requests(), "Y175+8 Y183+8 Y191+8 Y199");
    EXPECT_EQ(Row(196), "TIM T[4] | ");

    Select(9, 0, 9, 0);
    Press("btnPrgmIns");
    EXPECT_THAT(OnNode(10, 2), ElementsAre(kEmpty, Wait(2)));
    Requests();
    Select(198, X, 199, X);
    Press("btnPrgmDel");
    EXPECT_EQ(Requests(), "X198+2");
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    EXPECT_THAT(OnNode(0, 200), testing::Each(kEmpty));
    AwaitStatus();
}

// A reset leaves step number 0 in every record, and a paste keeps the number of the record that it fills.
TEST_F(Edits, InsertAsksForEveryStepThatItPushesOffWhateverTheStepsNumber)
{
    Connect();
    Press("btnPrgmRst");
    Enter(0, "TIM 1=5");
    Select(0, X, 0, Y);
    Copy();
    Select(199, X, 199, X);
    Paste();
    boxes.Take();
    Requests();
    boxes.Answer(QMessageBox::Cancel);
    Select(10, X, 10, Y);
    Key(Qt::Key_Insert);
    EXPECT_EQ(boxes.Take(), Texts({"Warning: Last row's data will be deleted, continue?"}));
    EXPECT_EQ(Requests(), "");
    EXPECT_EQ(Row(199), "TIM T[5] | ");
}

TEST_F(Edits, CutEmptiesWhatPasteBringsBack)
{
    Store(5, {kLine, Wait(1), Wait(2)});
    Store(30, kArc);
    Connect();
    const auto before = OnNode(0, 200);
    Select(5, X, 7, X);
    Cut();
    EXPECT_EQ(Requests(), "X5 Y5 X6 X7");
    EXPECT_EQ(Row(6), " | TIM T[4097]");
    Select(5, X, 5, X);
    Paste();
    EXPECT_EQ(Requests(), "X5 Y5 X6 X7");
    EXPECT_EQ(OnNode(0, 200), before);
    EXPECT_EQ(Grid()->currentIndex().row(), 8);

    // One cell goes into the selected column, and the paste ends with the program.
    Select(6, X, 7, X);
    Menu("PrgmCopy");
    Select(199, Y, 199, Y);
    Menu("PrgmPaste");
    EXPECT_EQ(Requests(), "Y199");
    EXPECT_EQ(Row(199), " | TIM T[1]");

    Select(31, Y, 31, Y);
    Menu("PrgmCut");
    EXPECT_EQ(Requests(), "X30 Y30 X31 Y31 X32 Y32");
    GoTo(100);
    Paste();
    EXPECT_EQ(OnNode(100, 3), kArc);
}

TEST_F(Edits, NoEditLeavesPartOfAnInterpolationStep)
{
    Store(1, {Wait(1)});
    Store(10, kArc);
    Store(20, {kLine});
    Store(198, kCircle);
    Connect();
    Select(1, X, 1, X);
    Key(Qt::Key_Delete);
    ExpectRefused(kCannotDelete);
    Select(0, X, 0, Y);
    Key(Qt::Key_Insert);
    ExpectRefused(kCannotInsert);
    GoTo(11);
    Key(Qt::Key_Delete);
    ExpectRefused(kCannotDelete);

    Select(10, X, 10, X);
    Copy();
    Select(19, Y, 21, Y);
    Cut();
    ExpectRefused(kCannotDelete);
    for (const int step : {9, 11, 196, 199}) {
        GoTo(step);
        Paste();
        ExpectRefused(kCannotInsert);
    }
    // The refused cut has left the clipboard alone.
    GoTo(18);
    Paste();
    EXPECT_EQ(OnNode(18, 3), kArc);

    line.WithNode(1, [](sim::Node& node) { node.model = "ZRK-4TQW-485"; });
    Reconnect();
    Requests();
    GoTo(50);
    Paste();
    ExpectRefused(kCannotInsert);
}

TEST_F(Edits, ABrokenProgramIsShownAsFarAsItGoesAndCanBeRepaired)
{
    Store(0, {kArc[0], Wait(1), kArc[1], kArc[2]});
    Store(10, {kCircle[0], Wait(2)});
    Store(198, {kArc[0], kArc[1]});
    Connect();
    EXPECT_EQ(Row(0), "FID CX[1000] CY[0] EX[0] EY[0] F[0] S[1] T[0] E[0] | ");
    EXPECT_EQ(Grid()->rowSpan(0, 1), 1);
    EXPECT_EQ(Grid()->rowSpan(198, 1), 2);

    // That would join the halves of two arcs.
    Select(1, X, 1, Y);
    Key(Qt::Key_Delete);
    ExpectRefused(kCannotDelete);

    Select(0, X, 0, X);
    Key(Qt::Key_Delete);
    Select(1, X, 1, X);
    Cut();
    Enter(9, "");
    boxes.Take();
    Enter(197, "END");
    EXPECT_TRUE(EveryInterpolationStepIsWhole(OnNode(0, 200)));
    EXPECT_THAT(OnNode(0, 3), ElementsAre(Wait(1), kEmpty, kEmpty));
}

TEST_F(Edits, AFailedRequestIsReportedOnceInPlaceOfTheCompletion)
{
    Store(0, {Wait(1), Wait(2), Wait(3)});
    Connect();
    FailWritesAt(50);
    FailWritesAt(450);
    const auto expectReported = [this] {
        EXPECT_EQ(boxes.Take().back(), kWriteFailed);
        EXPECT_EQ(Lines("lbxMessage").back(), kWriteFailed);
    };
    Select(0, X, 1, Y);
    Cut();
    EXPECT_EQ(boxes.Take(), Texts({kWriteFailed}));
    EXPECT_EQ(Row(0) + Row(1), "TIM T[1] | TIM T[4097] | ");
    for (const Qt::Key key : {Qt::Key_V, Qt::Key_Insert, Qt::Key_Delete}) {
        Select(0, X, 0, Y);
        Key(key, Qt::ControlModifier);
        expectReported();
    }

    // A window that was closed meanwhile stays, so that the failure is seen.
    WhileWriting(100, [this] { window->close(); });
    Press("btnPrgmRst");
    expectReported();
    AwaitStatus();
    EXPECT_TRUE(window->isVisible());
    EXPECT_THAT(Lines("lbxMessage"),
                testing::Not(testing::Contains(testing::AnyOf("Data deleted.", "Data inserted."))));
}

TEST_F(Edits, AfterRandomEditsTheNodeHoldsWhatIsShownAndEveryStepIsWhole)
{
    Connect();
    std::mt19937 random(20261226);
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    // Near the end, where steps are pushed off and the rewrites are short.
    const auto anyStep = [&] { return 184 + below(16); };
    const char* const commands[] = {
        "ABS 1=%1", "TIM 1=%1", "LID y1=%1", "CID 1=%1", "FID 1=%1 y1=0 2=0 y2=0", "RID 1=0 y1=%1 2=0 y2=0"};
    std::string everyStep = "X184 Y184";
    for (int step = 185; step < 200; ++step)
        everyStep += " X" + std::to_string(step) + " Y" + std::to_string(step);
    int edits = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const int action = below(8);
        if (action < 3) {
            const int command = below(std::size(commands));
            Enter(anyStep(), QString(commands[command]).arg(500 + round), command < 2 ? "INC" : "");
        } else {
            const int step = anyStep();
            Select(step, below(3), std::min(step + below(3), 199), below(3));
            Key(std::array{Qt::Key_Insert, Qt::Key_Delete, Qt::Key_X, Qt::Key_C, Qt::Key_V}[action - 3],
                Qt::ControlModifier);
        }
        edits += !Requests().empty();
        EXPECT_THAT(boxes.Take(), testing::Not(testing::Contains(kWriteFailed)));
        ASSERT_TRUE(EveryInterpolationStepIsWhole(OnNode(0, 200)));

        // Writing the program in memory over the node's must change nothing, down to the deceleration points.
        const auto onNode = OnNode(184, 16);
        Select(184, 0, 199, 0);
        Copy();
        GoTo(184);
        Paste();
        // Refused, it would have compared nothing; and it is refused only for part of an interpolation step.
        ASSERT_EQ(boxes.Take(), Texts());
        ASSERT_EQ(Requests(), everyStep);
        ASSERT_EQ(OnNode(184, 16), onNode);
        Select(anyStep(), below(3), anyStep(), below(3));
        Copy();
        Requests();
    }
    EXPECT_GT(edits, 100);
    const Texts shown = Rows();
    Reconnect();
    EXPECT_EQ(Rows(), shown);
}

} // namespace
