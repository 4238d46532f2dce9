#include "tests/core/CoreOnLine.h"
#include "tests/support/TraceViewer.h"

#include <QTimer>

using namespace std::string_literals;
using sim::Fault;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class Connecting : public CoreOnLine {};

TEST_F(Connecting, MakesItsReadsInOrderWithAPauseAfterEach)
{
    line.AddNode(5);
    ASSERT_TRUE(core.ConnectNode(5));

    Texts expected = {"05 04 00 64 00 0A", "05 03 04 75 00 01", "05 03 03 E8 00 02", "05 03 04 1C 00 0A",
                      "05 03 04 4E 00 27"};
    for (const std::string address : {"00 32", "00 64", "00 96", "00 C8", "00 FA", "01 2C", "01 5E", "01 90",
                                      "01 C2", "01 F4", "02 26", "02 58", "02 8A", "02 BC", "02 EE", "03 20"})
        expected.push_back("05 03 " + address + " 00 32");
    EXPECT_EQ(line.TakeFrameTexts(), expected);

    std::vector<int> expectedPauses;
    for (int read = 0; read < 21; ++read)
        expectedPauses.insert(expectedPauses.end(), {50, 100});
    EXPECT_EQ(pauses.Take(), expectedPauses);
}

TEST_F(Connecting, TheNodesDataEqualItsRegisters)
{
    const std::vector<std::uint16_t> home = {0x1D0F, 31, 32, 0x0001, 0x86A0, 0xEAF0, 41, 42, 0x00FF, 0xFFFF};
    const std::vector<std::uint16_t> speeds = {500, 2,    3,      4,    5,      6,   7,     8,     9,     10,
                                               11,  0x7F, 0xFFFF, 0xFF, 0xFFFE, 12,  13,    14,    300,   102,
                                               103, 104,  105,    106,  107,    108, 65535, 32768, 32767, 0,
                                               1,   0x80, 0,      112,  113,    114, 15,    115};
    line.AddNode(16, "ZRK-4TQW-USB");
    line.WithNode(16, [&](sim::Node& node) {
        node.holding[1000] = 0x01A5;
        node.holding[1001] = 0xFE5A;
        std::ranges::copy(home, &node.holding[1052]);
        std::ranges::copy(speeds, &node.holding[1102]);
        node.holding[1141] = 0x7701;
        for (int step = 0; step < 200; ++step)
            node.SetStep(step, 0x81000000 + step, 0x09001000 + step);
    });
    const TNodeData& node = Connect(16);

    EXPECT_EQ(node.NodeId, 16);
    EXPECT_EQ(node.Info.Version, "20260115");
    EXPECT_EQ(node.Info.Model, "ZRK-4TQW-USB");
    EXPECT_EQ(node.Info.PulseType, 1);
    // clang-format off
    EXPECT_EQ(node.AxisX, (TAxisParameters{0xA5, 1, 500, 15, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                           8388607, -2, 12, 13, 14, 0x0F, 0x0F, 31, 32, 100000}));
    EXPECT_EQ(node.AxisY, (TAxisParameters{0x5A, 2, 300, 115, 102, 103, 104, 105, 106, 107, 108,
                                           65535, 32768, 32767, 1, -8388608, 112, 113, 114,
                                           0xF0, 0x04, 41, 42, -1}));
    // clang-format on
    for (int i = 0; i < 200; ++i) {
        const TNodePrgmData step{static_cast<std::uint8_t>(i),
                                 TPrgmCommand::ABS,
                                 TPrgmCommand::TIM,
                                 {.Position = i, .Speed = 1},
                                 {.OnTime = 0x1000 + i}};
        ASSERT_EQ(node.Program[i], step) << i;
    }

    // And back, with the unused bits as 0.
    const auto registersOf = [&](int first, std::size_t count) {
        std::vector<std::uint16_t> registers(count);
        for (const char axis : kAxes)
            WriteSettings(node.Axis(axis), axis, first, registers);
        return registers;
    };
    EXPECT_THAT(registersOf(1000, 2), ElementsAre(0x01A5, 0x025A));
    EXPECT_THAT(registersOf(1052, 10), ElementsAre(0x1D0F, 31, 32, 1, 0x86A0, 0x08F0, 41, 42, 0xFF, 0xFFFF));
    EXPECT_EQ(registersOf(1102, 38), speeds);
}

TEST_F(Connecting, RemovesTheNodeWhicheverReadFails)
{
    line.AddNode(1);
    line.AddNode(2);
    line.WithNode(2, [](sim::Node& node) { node.SetStep(199, 0x08000000, 0x0B000000); });
    Connect(1);

    for (int good = 0; good < 21; ++good) {
        line.Misbehave(
            {Fault::WrongCrc, 3, [good, seen = 0](const sim::Frame&) mutable { return seen++ >= good; }});
        EXPECT_FALSE(core.ConnectNode(2));
        ASSERT_EQ(core.Nodes.Count(), 1);
        EXPECT_EQ(core.Nodes.At(0)->NodeId, 1);
        EXPECT_EQ(std::ssize(line.TakeFrameTexts()), good + 3);
        EXPECT_EQ(std::ranges::count(pauses.Take(), 100), good);
    }
    // The blocks of the failed attempts do not get into the next one.
    EXPECT_EQ(Connect(2).Program[199].CmdY, TPrgmCommand::NOP);
}

TEST_F(Connecting, AcceptsOnlyANumericVersionAndAKnownModel)
{
    const std::tuple<std::string, std::string, bool> cases[] = {
        {"105\0\0\0\0\0"s, "ZRK-4TQK-USB", true}, {"  +$1A\0z"s, "ZRK-4TQW-485", true},
        {"V1.05\0\0\0"s, "ZRK-4TQK-485", false},  {"\0001234567"s, "ZRK-4TQK-485", false},
        {"1234567\xB1", "ZRK-4TQK-485", false},   {"20260115", "zrk-4tqk-485", false},
        {"20260115", "ZRK-4TQK-486", false},
    };
    line.AddNode(1);
    for (const auto& each : cases) {
        line.WithNode(1, [&](sim::Node& node) { std::tie(node.version, node.model, std::ignore) = each; });
        const auto& [version, model, accepted] = each;
        core.ClearNodes();
        ASSERT_EQ(core.ConnectNode(1), accepted) << version << model;
        EXPECT_EQ(line.TakeFrameTexts().size(), accepted ? 21U : 1U);
        ASSERT_EQ(core.Nodes.Count(), accepted ? 1 : 0);
        EXPECT_TRUE(!accepted || core.Nodes.At(0)->Info.Version.toStdString() == version);
    }
}

TEST_F(Connecting, HoldsSixteenNodesAndNoMore)
{
    for (int id = 1; id <= 16; ++id) {
        line.AddNode(id);
        Connect(id);
    }
    EXPECT_FALSE(core.ConnectNode(1));
    core.RemoveNode(0);
    EXPECT_EQ(core.Nodes.Count(), 15);
    EXPECT_EQ(core.Nodes.At(0)->NodeId, 2);
    EXPECT_THROW(core.RemoveNode(15), BoundsError);
}

TEST_F(Connecting, DecodersStoreOnlyIntoTheLastNodeAndOnlyWholePrograms)
{
    line.AddNode(1);
    line.AddNode(2);
    Connect(1);
    const TNodeData before = Connect(2);
    const QByteArray block(100, '\x08');

    EXPECT_FALSE(core.StorePulseType(1, block));
    EXPECT_FALSE(core.ParseNodeSettings(1, 0, block));
    EXPECT_FALSE(core.ParseNodeSettings(2, 3, block));
    EXPECT_FALSE(core.StoreProgramWords(2, 'Z', 0, block));
    for (int step = 0; step < 175; step += 25) {
        EXPECT_TRUE(core.StoreProgramWords(2, 'X', step, block));
        EXPECT_TRUE(core.StoreProgramWords(2, 'Y', step, block));
    }
    EXPECT_FALSE(core.StoreProgramWords(2, 'Y', 175, block));
    EXPECT_EQ(core.Nodes.At(1)->AxisX, before.AxisX);
    EXPECT_EQ(core.Nodes.At(1)->Program, before.Program);
}

TEST_F(Connecting, FailsWhenAHandlerEmptiesTheListMeanwhile)
{
    line.AddNode(1);
    link.PumpMessages = true;
    const QObject context;
    int delays = 0;
    const PauseOverride later([&](int milliseconds) {
        if (milliseconds == 100 && ++delays == 3)
            QTimer::singleShot(0, &context, [&] { core.ClearNodes(); });
    });
    EXPECT_FALSE(core.ConnectNode(1));
    EXPECT_EQ(core.Nodes.Count(), 0);
    EXPECT_EQ(line.Frames().size(), 4U);
}

class ComSearch : public CoreOnLine {
protected:
    ComSearch()
    {
        link.Timeout = 150;
        core.OnSearchProgress = [this](TComSearchState state) { progress.push_back(state); };
    }

    std::vector<TComSearchState> progress;
};

TEST_F(ComSearch, LeavesAnOpenPortAtTheNodesRate)
{
    line.AddNode(3, sim::kModels[0], 38400);
    TraceViewer viewer;
    EXPECT_EQ(core.OnComSearch(PortOf(line), 3), 1);

    EXPECT_EQ(progress,
              decltype(progress)({{true, false, 1, 9600}, {true, false, 2, 19200}, {true, true, 3, 38400}}));
    EXPECT_EQ(line.TakeFrameTexts().back(), "03 04 03 F1 00 01");
    EXPECT_THAT(pauses.Take(), ElementsAre(50, 100, 50, 100, 50, 100));
    EXPECT_THAT(viewer.TakeTexts(), Contains("Current Baudrate : 9600"));
    EXPECT_EQ(core.SearchState, TComSearchState());
    EXPECT_TRUE(link.IsConnected() && !link.IsBaudChanged({}, 38400));
}

TEST_F(ComSearch, TriesEveryRateAndClosesAPortThatItOpened)
{
    link.Close();
    link.Timeout = 10;
    EXPECT_EQ(core.OnComSearch(PortOf(line), 1), 1);
    ASSERT_EQ(progress.size(), 5U);
    EXPECT_EQ(progress[3], (TComSearchState{true, false, 4, 57600}));
    EXPECT_EQ(progress[4], (TComSearchState{true, false, 5, 115200}));
    EXPECT_EQ(line.Frames().size(), 15U);
    EXPECT_FALSE(link.IsConnected());
}

TEST_F(ComSearch, APortThatDoesNotOpenRaisesAndLeavesNoSearchBehind)
{
    // Qt's lock files go by the port's name: another test that opens a missing port runs alongside.
    for (const char* state : {"open", "closed"}) {
        EXPECT_THROW(core.OnComSearch("/no/such/searched-port", 1), PortError) << state;
        EXPECT_EQ(core.SearchState, TComSearchState());
        EXPECT_FALSE(link.IsConnected());
    }
    EXPECT_THAT(progress, IsEmpty());
}

TEST(IoStatus, IsSplitIntoCommonAndAxisFlags)
{
    TClsMCore core;
    std::string shown;
    core.DecodeIOStatus(1, {}); // nobody listens yet
    core.OnInputStatus = [&](int nodeId, const auto& common, const auto& x, const auto& y) {
        shown = std::to_string(nodeId);
        for (const std::span<const bool> flags : {std::span<const bool>(common), {x}, {y}}) {
            shown += ' ';
            for (const bool flag : flags)
                shown += flag ? '1' : '.';
        }
    };
    core.DecodeIOStatus(7, {0x01, 0x80, 0x01, 0xF8, 0x04});
    EXPECT_EQ(shown, "7 1..........1 1.......1 .......1.");
    core.DecodeIOStatus(2, {0x28, 0x02, 0x82, 0x01, 0xFB});
    EXPECT_EQ(shown, "2 .1.....11... ...1.1... .1......1");
}

} // namespace
