// The requests of a download and what a node's data take over from them, without a line.

#include "download/DownloadPass.h"
#include "tests/download/SampleNode.h"
#include "tests/support/Support.h"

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

} // namespace
