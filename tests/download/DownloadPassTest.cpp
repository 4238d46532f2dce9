// The requests of a download and what a node's data take over from them, without a line.

#include "download/DownloadPass.h"
#include "tests/download/SampleNode.h"
#include "tests/support/Support.h"

#include <map>

using enum TPrgmCommand;
using Registers = std::vector<std::uint16_t>;

namespace {

TEST(DownloadPass, ANodeWithoutInterpolationGetsEmptyWordsForEveryRowOfIt)
{
    const TClsModbusMap map;
    const TNodeData source = sample::NodeData();
    const std::vector<DownloadWrite> plain = DownloadWrites(source, DownloadKind::Program, false, map);
    const std::vector<DownloadWrite> interpolating = DownloadWrites(source, DownloadKind::Program, true, map);
    ASSERT_EQ(plain.size(), 48U);
    EXPECT_EQ(plain[0].address, 50);
    EXPECT_EQ(plain[24].address, 450);
    EXPECT_EQ(plain[0].registers,
              Registers({0xEB00, 0x05DC, 0x9EFF, 0xFFF9, 0x3100, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                         0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(interpolating[0].registers,
              Registers({0xEB00, 0x05DC, 0x9EFF, 0xFFF9, 0x3100, 0x0000, 0x7100, 0x03E8, 0x4400, 0x10E1,
                         0x405B, 0xCD15, 0x6F00, 0x01F4, 0x4000, 0x02BC}));
    EXPECT_EQ(plain[1].registers,
              Registers({0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x0900, 0xFFFF,
                         0x0500, 0x00FA, 0x06FF, 0x0000, 0x0700, 0x0000}));
    EXPECT_EQ(plain[24].registers[6], 0xFFFF);
    EXPECT_EQ(interpolating[24].registers[6], 0x10FF);

    // What the node takes over is what it was sent.
    TNodeData node;
    for (int step = 0; step < kProgramSteps; ++step)
        node.Program[step].StepNo = static_cast<std::uint8_t>(step);
    node.Program[3] = {3, TIM, TIM, {.OnTime = 5}, {.OnTime = 6}};
    for (const DownloadWrite& write : plain)
        TakeOver(node, source, write);
    EXPECT_EQ(node.Program[3], (TNodePrgmData{3, NONE, NONE, {}, {}}));
    EXPECT_EQ(node.Program[0], source.Program[0]);
    EXPECT_EQ(node.Program[12], source.Program[12]);
    for (const DownloadWrite& write : interpolating)
        TakeOver(node, source, write);
    EXPECT_TRUE(node.Program == source.Program);
    EXPECT_EQ(node.AxisX, TAxisParameters());
}

TEST(DownloadPass, SettingsGoInFiveRunsAndAreTakenOverRunByRun)
{
    TNodeData source = sample::NodeData();
    source.AxisY.HomeSearchOffset = 100000;
    const std::vector<DownloadWrite> writes =
        DownloadWrites(source, DownloadKind::Settings, true, TClsModbusMap());
    ASSERT_EQ(writes.size(), 5U);
    EXPECT_EQ(writes[0].registers, Registers({0x0315, 0x00A0}));
    EXPECT_EQ(writes[1].registers, Registers({0x1C0B, 100, 2000, 0x00FF, 0xFFFF}));
    EXPECT_EQ(writes[2].registers, Registers({0x0100, 50, 60, 0x0001, 0x86A0}));
    EXPECT_EQ(writes[3].address, 1102);
    EXPECT_EQ(writes[3].registers.front(), 300);
    EXPECT_EQ(writes[4].address, 1120);
    EXPECT_EQ(Registers(writes[4].registers.end() - 4, writes[4].registers.end()),
              Registers({10, 1, 12345, 1}));

    TNodeData node;
    TakeOver(node, source, writes[4]);
    EXPECT_EQ(node.AxisX.JerkSpeed, 12345);
    EXPECT_EQ(node.AxisX.SpeedMultiplier, 0);
    EXPECT_EQ(node.AxisY.PulseScaleNumerator, 10);
    TakeOver(node, source, writes[2]);
    EXPECT_EQ(node.AxisY.HomeSearchOffset, 100000);
    EXPECT_EQ(node.AxisX.HomeSearchOffset, 0);
}

// The source is one of the targets, and one that empties its own interpolation steps.
TEST(DownloadPass, EachNodeTakesOverWhatItAcknowledgedOfTheSourceAsItWas)
{
    TClsMCore::NodeList nodes;
    for (const auto& [id, model] : {std::pair(1, "ZRK-4TQW-485"), {2, "ZRK-4TQK-485"}, {3, "ZRK-4TQK-485"}}) {
        auto node = std::make_unique<TNodeData>(sample::NodeData());
        node->NodeId = static_cast<std::uint8_t>(id);
        node->Info.Model = model;
        for (TNodePrgmData& row : node->Program) {
            if (id != 1)
                row = {row.StepNo, NONE, NONE, {}, {}};
        }
        nodes.Add(std::move(node));
    }
    const TProgram sent = nodes.At(0)->Program;
    std::map<int, int> writes;
    DownloadHooks hooks;
    // Node 3 fails its first write of Y, and the pass is cancelled before node 4.
    hooks.Write = [&](int nodeId, const DownloadWrite&) { return ++writes[nodeId] != 25 || nodeId != 3; };
    hooks.AfterWrite = [] {};
    hooks.Cancelled = [&] { return writes[3] == 48; };

    EXPECT_EQ(RunDownload(nodes, *nodes.At(0), DownloadKind::Program, {1, 2, 3, 4}, TClsModbusMap(), hooks),
              std::vector<int>({3, 4}));
    EXPECT_EQ(writes, (std::map<int, int>{{1, 48}, {2, 48}, {3, 48}}));
    EXPECT_EQ(nodes.At(0)->Program[4].CmdX, NONE);
    EXPECT_TRUE(nodes.At(1)->Program == sent);
    EXPECT_EQ(nodes.At(2)->Program[12], sent[12]);
    EXPECT_EQ(nodes.At(2)->Program[0].CmdX, ABS);
    EXPECT_EQ(nodes.At(2)->Program[0].CmdY, NONE);
}

} // namespace
