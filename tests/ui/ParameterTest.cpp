// The property list on the core: what an edit sends, and what the row and the node's data hold afterwards.

#include "tests/core/CoreOnLine.h"
#include "tests/support/Windows.h"
#include "text/MainTexts.h"
#include "ui/ClsValueList.h"

#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

namespace {

const std::string kApply = "05 06 00 00 0D 01";
const std::string kInterpolationQuestion =
    "Warning: If you change this parameter, manual deceleration point wil be automatically changed. Do you "
    "want to change this parameter?";
const std::string kScaleQuestion = "Warning: If you change the pulse scale, all Position data would be "
                                   "influenced. Do you want to change this parameter?";

class Parameters : public CoreOnLine {
protected:
    Parameters()
    {
        QStringList texts;
        for (const UiText& text : MainTexts())
            texts.append(text.english);
        core.LoadMessages(texts);
        core.OnShowMessage = [this](const QString& text) { events.push_back(text.toStdString()); };
        core.OnMessageBox = [this](const QString& text, const QString& caption, int) {
            events.push_back((caption + ": " + text).toStdString());
            return answer();
        };
        core.OnInterpolationParamChanged = [this](bool bySpeed, int speed) {
            events.push_back(bySpeed ? "rewrite " + std::to_string(speed) : "rewrite all");
        };
        core.OnRefreshProgram = [this] { events.emplace_back("redraw"); };
        core.OnRangeText = [this](const QString& text) { rangeText = text; };
        core.AttachValueList(&list);
        list.resize(300, 400);
        ShowActive(list);

        // X has 1000 pulses to the unit, Y three.
        line.AddNode(5);
        line.WithNode(5, [](sim::Node& simulated) {
            simulated.holding[1000] = 0x0201;
            simulated.holding[1118] = 1000;
            simulated.holding[1136] = 3;
        });
        node = &Connect(5);
        core.ShowNodeSettings(0);
        core.SetRowsEnabled(true);
    }

    // A choice row is switched to its other option.
    void Edit(int row, const QString& text = {})
    {
        list.SetItemIndex(row);
        list.SetFocusEdit();
        if (list.GetItem(row)->Options) {
            QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
            QTest::keyClick(edit, list.GetItem(row)->OptionIndex == 0 ? Qt::Key_Down : Qt::Key_Up);
        } else {
            Type(edit, text);
        }
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Edits the row and expects that nothing comes of it but these messages.
    void ExpectUndone(int row, const QString& text, const Texts& messages, std::size_t requests = 0)
    {
        SCOPED_TRACE(row);
        const TNodeData before = *node;
        list.SetItemIndex(row);
        const QString shown = edit->text();
        Edit(row, text);
        EXPECT_EQ(Events(), messages);
        EXPECT_EQ(line.TakeFrameTexts().size(), requests);
        EXPECT_EQ(edit->text(), shown);
        EXPECT_TRUE(node->AxisX == before.AxisX && node->AxisY == before.AxisY);
    }

    void AddCircle()
    {
        node->Program[7] = {7, TPrgmCommand::CID, TPrgmCommand::CID, {.Radius = 100, .Speed = 2}, {}};
    }
    Texts Events() { return std::exchange(events, {}); }

    Texts events;
    std::function<int()> answer = [] { return TClsMCore::idOk; };
    QString rangeText;
    AnsweredBoxes boxes;
    TClsValueList list;
    QLineEdit* edit = Find<QLineEdit>(list, "FEdit");
    TNodeData* node = nullptr;
};

TEST_F(Parameters, AnAcceptedEditReachesItsRegistersAndIsApplied)
{
    const struct {
        int row;
        const char* text;
        const char* request;
    } cases[] = {
        {12, "300", "05 06 04 4E 01 2C"},
        {14, "8000", "05 06 04 4F 1F 40"},
        {67, "65535", "05 06 04 69 FF FF"},
        {24, "2.5", "05 10 04 59 00 02 04 00 00 09 C4"},
        {25, "-0.001", "05 10 04 5B 00 02 04 00 FF FF FF"},
        // Three times this bound is one pulse beyond the counter.
        {69, "-2796203", "05 10 04 6B 00 02 04 00 80 00 00"},
        {7, "", "05 06 03 E8 02 41"},
        {10, "", "05 06 03 E8 00 41"},
        {39, "", "05 06 04 1C 05 05"},
        {75, "", "05 06 04 21 01 04"},
    };
    for (const auto& [row, text, request] : cases) {
        Edit(row, text);
        EXPECT_EQ(line.TakeFrameTexts(), Texts({request, kApply})) << row;
    }
    EXPECT_EQ(Events(), Texts({"rewrite all", "rewrite all"}));

    const TNodeData edited = *node;
    const TNodeData& readBack = Connect(5);
    EXPECT_TRUE(readBack.AxisX == edited.AxisX && readBack.AxisY == edited.AxisY);
    core.ShowNodeSettings(1);
    EXPECT_EQ(list.GetItem(12)->ValueText, "300");
    EXPECT_EQ(list.GetItem(24)->ValueText, "2.500");
    EXPECT_EQ(list.GetItem(39)->OptionIndex, 1);
}

TEST_F(Parameters, ARefusedCancelledOrUnansweredEditIsUndone)
{
    ExpectUndone(57, "501", {"Input number between 1 and 500"});
    ExpectUndone(14, "0", {"Input number between 1 and 8000"});
    for (const char* text : {"65536", "12.5", "0x10", "abc", ""})
        ExpectUndone(13, text, {"Input number between 1 and 65535"});
    ExpectUndone(24, "8388.608", {"Input number between -8388.608 and 8388.607"});
    ExpectUndone(44, "-0.001", {"Input number between 0.000 and 8388.607"});

    answer = [] { return TClsMCore::idCancel; };
    ExpectUndone(73, "2", {kScaleQuestion});
    AddCircle();
    ExpectUndone(5, {}, {kInterpolationQuestion});

    link.Timeout = 50;
    for (const sim::Fault fault : {sim::Fault::WrongCrc, sim::Fault::Silence}) {
        line.Misbehave({fault});
        ExpectUndone(21, "11", {}, 3);
        ExpectUndone(70, "11", {}, 3);
        ExpectUndone(3, {}, {}, 3);
    }
}

TEST_F(Parameters, ClicksAndKeysBringEachKindOfRowToItsRegisters)
{
    list.resize(300, 30 * 18);
    QWindow* screen = list.windowHandle();
    const auto at = [&](int x, int row) { return QPoint(x, list.GetYOffsetFromIndex(row) + 9); };
    const int buttonX = list.width() - Find<QScrollBar>(list, "FScrollBar")->width() - 9;

    QTest::mouseClick(screen, Qt::LeftButton, {}, at(60, 14));
    Type(edit, "1234");
    QTest::mouseClick(screen, Qt::LeftButton, {}, at(60, 24));
    EXPECT_EQ(line.TakeFrameTexts(), Texts({"05 06 04 4F 04 D2", kApply}));
    Type(edit, "1.5");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(line.TakeFrameTexts(), Texts({"05 10 04 59 00 02 04 00 00 05 DC", kApply}));

    // One click on the button of another row opens its list.
    QTest::mouseClick(screen, Qt::LeftButton, {}, at(buttonX, 7));
    auto* options = Find<QListWidget>(list, "FListBox");
    ASSERT_TRUE(PumpUntil([&] { return options->isVisible(); }));
    const QPoint second = options->visualItemRect(options->item(1)).center();
    QTest::mouseClick(screen, Qt::LeftButton, {}, options->viewport()->mapTo(&list, second));
    EXPECT_EQ(line.TakeFrameTexts(), Texts({"05 06 03 E8 02 41", kApply}));
    QTest::mouseDClick(screen, Qt::LeftButton, {}, at(200, 7));
    EXPECT_EQ(line.TakeFrameTexts(), Texts({"05 06 03 E8 02 01", kApply}));

    EXPECT_EQ(Events(), Texts({"rewrite all"}));
    EXPECT_EQ(node->AxisX.AccelerationRate, 1234);
    EXPECT_EQ(node->AxisX.SoftwareLimitPlus, 1500);
    EXPECT_EQ(node->AxisX.OperationMode, 0x01);
    EXPECT_EQ(edit->text(), list.GetItem(7)->Options->at(0));

    // Refused by the range as the click leaves the row, and by a node that does not answer.
    const TNodeData before = *node;
    QTest::mouseClick(screen, Qt::LeftButton, {}, at(60, 15));
    Type(edit, "0");
    QTest::mouseClick(screen, Qt::LeftButton, {}, at(60, 7));
    EXPECT_EQ(Events(), Texts({"Input number between 1 and 8000"}));
    EXPECT_EQ(list.GetItem(15)->ValueText, "400");
    link.Timeout = 50;
    line.Misbehave({sim::Fault::Silence});
    QTest::mouseDClick(screen, Qt::LeftButton, {}, at(200, 7));
    EXPECT_EQ(line.TakeFrameTexts(), Texts(3, "05 06 03 E8 02 41"));
    EXPECT_EQ(list.GetItem(7)->OptionIndex, 0);
    EXPECT_EQ(edit->text(), list.GetItem(7)->Options->at(0));
    EXPECT_TRUE(node->AxisX == before.AxisX);
}

TEST_F(Parameters, AChoiceWritesItsWholeRegisterAsTheRowsShowIt)
{
    // Shown, but not written: the rows are what the user goes by.
    const std::uint8_t homeSteps = node->AxisX.HomeSteps;
    list.GetItem(2)->OptionIndex = 1;
    list.GetItem(31)->OptionIndex = 1 - list.GetItem(31)->OptionIndex;
    list.GetItem(9)->OptionIndex = -1;
    Edit(7);
    EXPECT_EQ(line.TakeFrameTexts(), Texts({"05 06 03 E8 02 43", kApply}));
    EXPECT_EQ(node->AxisX.OperationMode, 0x43);
    EXPECT_EQ(node->AxisX.InputLevels, 0x02);
    EXPECT_EQ(node->AxisX.HomeSteps, homeSteps);

    list.GetItem(33)->OptionIndex = 1;
    list.SetItemIndex(44);
    EXPECT_EQ(rangeText, "0 ~ 8388.608");
}

TEST_F(Parameters, TheRangeTextFollowsTheRowTheScaleAndTheHomeDirection)
{
    const std::pair<int, const char*> cases[] = {{57, "1 ~ 500"},
                                                 {0, ""},
                                                 {43, "1 ~ 8000"},
                                                 {31, ""},
                                                 {73, "1 ~ 65535"},
                                                 {25, "-8388.608 ~ 8388.607"},
                                                 {69, "-2796203 ~ 2796202"},
                                                 {44, "0 ~ 8388.607"}};
    for (const auto& [row, text] : cases) {
        list.SetItemIndex(row);
        EXPECT_EQ(rangeText, text) << row;
    }
    Edit(33);
    line.TakeFrameTexts();
    Edit(44, "8388.608");
    EXPECT_EQ(rangeText, "0 ~ 8388.608");
    EXPECT_EQ(line.TakeFrameTexts(), Texts({"05 10 04 1F 00 02 04 00 80 00 00", kApply}));

    core.ClearNodes();
    list.SetItemIndex(24);
    EXPECT_EQ(rangeText, "");
}

TEST_F(Parameters, ANewPulseScaleShowsEveryPositionAnew)
{
    Edit(27, "10");
    EXPECT_EQ(Events(), Texts({kScaleQuestion, "redraw"}));
    EXPECT_EQ(line.TakeFrameTexts(), Texts({"05 06 04 5E 00 0A", kApply}));
    EXPECT_EQ(list.GetItem(24)->ValueText, "838860.7");
}

TEST_F(Parameters, SpeedsThatAnArcDependsOnAreConfirmedAndTestedFirst)
{
    AddCircle();
    const struct {
        int row;
        const char* text;
        Texts events;
    } cases[] = {
        {17, "501", {"rewrite 1"}},
        {18, "900", {kInterpolationQuestion, "rewrite 2"}},
        {16, "101", {kInterpolationQuestion, "rewrite all"}},
        {15, "401", {"rewrite all"}}, // not in force until the next edit
        {5, "", {kInterpolationQuestion, "rewrite all"}},
        {15, "402", {kInterpolationQuestion, "rewrite all"}},
        {50, "", {kInterpolationQuestion}},
        {63, "8000", {}},
    };
    for (const auto& [row, text, expected] : cases) {
        Edit(row, text);
        EXPECT_EQ(Events(), expected) << row;
        EXPECT_EQ(line.TakeFrameTexts().size(), 2) << row;
    }
    ExpectUndone(18, "8000",
                 {kInterpolationQuestion, "Error: [Error] Step No:7,[Error] Be sure that the drive speed by "
                                          "using the calculator for manual deceleration point."});
}

TEST_F(Parameters, AWriteIsRefusedWhenTheNodeWentWhileTheQuestionWasOpen)
{
    answer = [this] {
        core.ClearNodes();
        return TClsMCore::idOk;
    };
    for (const int row : {14, 27, 5}) {
        AddCircle();
        list.SetItemIndex(row);
        const QString shown = edit->text();
        Edit(row, "77");
        EXPECT_EQ(line.TakeFrameTexts(), Texts());
        EXPECT_EQ(edit->text(), shown);
        node = &Connect(5);
    }
}

TEST_F(Parameters, ADeviceFileThatLacksRowsGivesAnErrorAndNoWrite)
{
    for (int row = 89; row > 40; --row)
        core.DeviceData.GetPropValues()->Delete(row);
    core.AttachValueList(&list);
    const auto namesTheFault = testing::EndsWith("ZRK.dev: It defines only 41 of the 90 parameter rows.");
    EXPECT_THAT(ErrorText([&] { core.ShowNodeSettings(0); }), namesTheFault);
    ExpectUndone(13, "5", {});
    EXPECT_THAT(boxes.Take(), testing::ElementsAre(namesTheFault));
}

} // namespace
