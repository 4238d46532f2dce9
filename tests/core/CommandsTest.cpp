#include "tests/core/CoreOnLine.h"

using testing::IsEmpty;

namespace {

class Commanding : public CoreOnLine {
protected:
    Commanding()
    {
        for (const int id : {2, 5}) {
            line.AddNode(id);
            Connect(id);
        }
    }

    // What has crossed the line since the last call.
    std::string Sent()
    {
        std::string text;
        for (const std::string& frame : line.TakeFrameTexts())
            text += (text.empty() ? "" : ", ") + frame;
        return text;
    }

    // Each with the frame that it sends to node 5.
    const std::vector<std::pair<std::function<int()>, std::string>> commands = {
        {[&] { return core.StartHomeSearch(true, true); }, "05 06 00 00 06 03"},
        {[&] { return core.StopHomeSearch(false, true); }, "05 06 00 00 07 02"},
        {[&] { return core.Reset(); }, "05 06 00 00 0C 01"},
        {[&] { return core.ClearPosition('X'); }, "05 06 00 00 02 01"},
        {[&] { return core.SelectJogSpeed('X', 3, 7, 7); }, "05 06 00 00 04 40"},
        {[&] { return core.SelectJogSpeed('Y', 0, 7, 7); }, "05 06 00 00 04 01"},
        {[&] { return core.SelectJogSpeed('X', 4, 8000, 0); }, "05 10 00 01 00 03 06 61 01 1F 40 00 00"},
        {[&] { return core.SelectJogSpeed('Y', 4, 0, 1500); }, "05 10 00 01 00 03 06 61 02 00 00 05 DC"},
        {[&] { return core.JogCw('X', 0, 9); }, "05 06 00 00 01 20"},
        {[&] { return core.JogCw('Y', 1, 9); }, "05 06 00 00 01 02"},
        {[&] { return core.JogCcw('X', 1, 9); }, "05 06 00 00 01 10"},
        {[&] { return core.JogCcw('Y', 0, 9); }, "05 06 00 00 01 01"},
        {[&] { return core.JogCw('X', 2, 100000); }, "05 10 00 01 00 04 08 72 01 01 86 A0 00 00 00"},
        {[&] { return core.JogCcw('Y', 2, 100000); }, "05 10 00 01 00 04 08 72 02 00 00 00 FE 79 60"},
        {[&] { return core.JogCcw('X', 2, 8388608); }, "05 10 00 01 00 04 08 72 01 80 00 00 00 00 00"},
        {[&] { return core.StopAxis('Y'); }, "05 06 00 00 05 02"},
        {[&] { return core.RunProgram(true, false); }, "05 06 00 00 0A 01"},
        {[&] { return core.RunProgramFromStep(true, false, 199); }, "05 10 00 01 00 02 04 51 01 C7 C7"},
        {[&] { return core.StepProgram(true, true, 0); }, "05 10 00 01 00 02 04 52 03 00 00"},
        {[&] { return core.PauseProgram(true, true); }, "05 06 00 00 08 03"},
        {[&] { return core.StopProgram(false, true); }, "05 06 00 00 09 02"},
        {[&] { return core.WritePulseType(1); }, "05 06 04 75 00 01, 05 06 00 00 0D 01"},
    };
};

TEST_F(Commanding, EachCommandReachesTheSelectedNode)
{
    for (const auto& [command, frames] : commands) {
        EXPECT_EQ(command(), 1) << frames;
        EXPECT_EQ(Sent(), frames);
    }
}

TEST_F(Commanding, NoCommandReportsAFailedExchangeAsDone)
{
    line.Misbehave({sim::Fault::WrongCrc});
    for (const auto& [command, frames] : commands) {
        const bool pauseOrStop = frames.ends_with("08 03") || frames.ends_with("09 02");
        EXPECT_EQ(command(), pauseOrStop ? mrCrcError : 0) << frames;
        EXPECT_EQ(line.TakeFrameTexts(), Texts(3, frames.substr(0, frames.find(','))));
    }

    // The pulse type is in the node once its register is written.
    line.Behave();
    line.Misbehave({sim::Fault::WrongCrc, 3, [](const sim::Frame& frame) { return frame.Address() == 0; }});
    EXPECT_TRUE(core.WritePulseType(2));
}

TEST_F(Commanding, RefusedArgumentsAndAMissingNodeSendNothing)
{
    const int results[] = {
        core.StartHomeSearch(false, false),
        core.StopHomeSearch(false, false),
        core.ClearPosition('Z'),
        core.SelectJogSpeed('X', 5, 1, 1),
        core.SelectJogSpeed('X', -2, 1, 1),
        core.SelectJogSpeed('x', 0, 1, 1),
        core.SelectJogSpeed('Z', 4, 1, 1),
        core.JogCw('X', 3, 1),
        core.JogCw('Z', 0, 1),
        core.JogCcw('Z', 2, 1),
        core.StopAxis(0),
        core.RunProgram(false, false),
        core.RunProgramFromStep(true, true, 200),
        core.StepProgram(true, true, -1),
        core.StepProgram(false, false, 1),
        core.PauseProgram(false, false),
        core.StopProgram(false, false),
        core.WritePulseType(3),
    };
    EXPECT_THAT(results, testing::Each(0));

    core.SelectedNode = 2;
    for (const auto& [command, frames] : commands)
        EXPECT_EQ(command(), 0) << frames;
    EXPECT_THAT(line.Frames(), IsEmpty());
}

TEST_F(Commanding, HomeSearchLeavesOutAnAxisWithoutSteps)
{
    constexpr std::uint8_t kDirectionsOnly = 0xAA;
    const std::tuple<bool, bool, std::uint8_t, std::uint8_t, std::string> cases[] = {
        {true, false, 0x01, 0x01, "05 06 00 00 06 01"},
        {false, true, 0x01, 0x04, "05 06 00 00 06 02"},
        {true, true, 0x10, kDirectionsOnly, "05 06 00 00 06 01"},
        {true, true, kDirectionsOnly, 0x40, "05 06 00 00 06 02"},
        {true, false, kDirectionsOnly, 0x01, ""},
        {true, true, 0, 0, ""},
    };
    for (const auto& [x, y, stepsX, stepsY, frame] : cases) {
        core.FindSelectedNode()->AxisX.HomeSteps = stepsX;
        core.FindSelectedNode()->AxisY.HomeSteps = stepsY;
        EXPECT_EQ(core.StartHomeSearch(x, y), !frame.empty());
        EXPECT_EQ(Sent(), frame);
    }
}

TEST_F(Commanding, TheNodesFollowABroadcastToEveryRate)
{
    for (const int rate : {115200, 19200, 57600, 38400, 9600}) {
        core.BroadcastBaudRate(rate);
        link.SetPort(PortOf(line), rate);
        EXPECT_TRUE(core.Reset()) << rate;
    }
}

TEST_F(Commanding, BroadcastsNeedNoSelectedNode)
{
    core.ClearNodes();
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { core.BroadcastJog('X', true); }, "80 86 00 00 01 20"},
        {[&] { core.BroadcastJog('Y', false); }, "80 86 00 00 01 01"},
        {[&] { core.BroadcastJog('Z', true); }, ""},
        {[&] { core.BroadcastStopAxis('X'); }, "80 86 00 00 05 01"},
        {[&] { core.BroadcastStartHomeSearch(true, true); }, "80 86 00 00 06 03"},
        {[&] { core.BroadcastStopHomeSearch(false, true); }, "80 86 00 00 07 02"},
        {[&] { core.BroadcastStopHomeSearch(false, false); }, ""},
        {[&] { core.BroadcastRunProgram(true, false); }, "80 86 00 00 0A 01"},
        {[&] { core.BroadcastRunProgramFromStep(true, false, 199); }, "80 90 00 01 00 02 04 51 01 C7 FF"},
        {[&] { core.BroadcastRunProgramFromStep(true, true, 5); }, "80 90 00 01 00 02 04 51 03 05 05"},
        {[&] { core.BroadcastStepProgram(false, true, 5); }, "80 90 00 01 00 02 04 52 02 FF 05"},
        {[&] { core.BroadcastStepProgram(false, false, 5); }, ""},
        {[&] { core.BroadcastPauseProgram(true, true); }, "80 86 00 00 08 03"},
        {[&] { core.BroadcastStopProgram(true, false); }, "80 86 00 00 09 01"},
        {[&] { core.BroadcastStopAll(); }, "80 85 00 0B FF 00"},
        {[&] { core.BroadcastResetAll(); }, "80 85 00 0A FF 00"},
        {[&] { core.BroadcastBaudRate(4800); }, ""},
        {[&] { core.BroadcastBaudRate(9600); }, "80 86 00 00 0B 01"},
        {[&] { core.BroadcastBaudRate(57600); }, "80 86 00 00 0B 04"},
    };
    for (const auto& [command, frame] : cases) {
        command();
        EXPECT_EQ(Sent(), frame);
    }
}

} // namespace
