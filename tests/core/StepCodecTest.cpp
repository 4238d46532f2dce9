#include "core/ClsMotionCore.h"

#include "tests/support/Support.h"

#include <random>

using enum TPrgmCommand;

namespace {

std::pair<ProgramWord, ProgramWord> Encode(const TNodePrgmData& step)
{
    return {TClsMCore::EncodeStep(step, 'X'), TClsMCore::EncodeStep(step, 'Y')};
}

struct Case {
    TNodePrgmData step;
    ProgramWord wordX;
    ProgramWord wordY;
};

// clang-format off
const Case kExact[] = {
    {{0, ABS, ABS, {.Position = 1000, .Speed = 1}, {.Position = -1, .Speed = 1}}, 0x810003E8, 0x81FFFFFF},
    {{0, ABS, INC, {.Position = 8388607, .Speed = 2, .Timer = 2, .Both = 1},
                   {.Position = -8388608, .Speed = 3, .Timer = 1, .EP = 1}}, 0xD37FFFFF, 0xAC800000},
    {{0, INC, INC, {.Speed = 4, .Both = 1}, {.Speed = 1, .Both = 1}}, 0xC6000000, 0xC0000000},
    {{0, HOM, HOM, {.EP = 1, .Both = 1}, {.Both = 1}}, 0x31000000, 0x11000000},
    {{0, LID, LID, {.EndX = -2, .Speed = 2, .Timer = 2, .EP = 1}, {.EndY = 0x123456}}, 0x69FFFFFE, 0x10123456},
    {{0, CID, CID, {.Radius = 1000, .Speed = 3, .Timer = 1, .FLS = 1}, {}}, 0x560003E8, 0x20FFFFFF},
    {{0, CID2, CID2, {.DecelPoint = 0x12345678}, {}}, 0x40345678, 0x70120000},
    {{0, FID, FID, {.CenterX = 16, .Speed = 4, .EP = 1}, {.CenterY = -16}}, 0x63000010, 0x30FFFFF0},
    {{0, FID2, FID2, {.EndX = -256}, {.EndY = 256}}, 0x40FFFF00, 0x40000100},
    {{0, FID3, FID3, {.DecelPoint = -1}, {}}, 0x40FFFFFF, 0x80FF0000},
    {{0, RID, RID, {.CenterX = -1, .Speed = 1, .Timer = 3, .FLS = 1}, {.CenterY = 2}}, 0x5CFFFFFF, 0x50000002},
    {{0, RID2, RID2, {.EndX = 3}, {.EndY = -4}}, 0x40000003, 0x60FFFFFC},
    {{0, RID3, RID3, {.DecelPoint = 0x800000}, {}}, 0x40800000, 0x90000000},
    {{0, TIM, JMP, {.OnTime = 65535}, {.TargetStep = 199}}, 0x0900FFFF, 0x050000C7},
    {{0, REP, RPE, {.RepeatCount = 255}, {}}, 0x06FF0000, 0x07000000},
    {{0, ICJ, IRD, {.TargetStep = 25, .InputNo = 14}, {.InputNo = 63}}, 0x020E0019, 0x0A3F0000},
    {{0, OPC, OPT, {.OutputNo = 2, .OnOff = 1}, {.OnTime = 500, .OutputNo = 1, .NextStep = 1}},
     0x03820000, 0x048101F4},
    {{0, NOP, END, {}, {}}, 0x0B000000, 0x08000000},
    {{0, NONE, NONE, {}, {}}, 0xFFFFFFFF, 0xFFFFFFFF},
};
// clang-format on

TEST(StepCodec, EachCommandHasItsWords)
{
    for (const Case& each : kExact) {
        EXPECT_EQ(Encode(each.step), std::pair(each.wordX, each.wordY)) << std::hex << each.wordX;
        EXPECT_EQ(DecodeWords(each.wordX, each.wordY), each.step) << std::hex << each.wordX;
    }
}

TEST(StepCodec, EncodingDropsWhatAWordHasNoPlaceFor)
{
    const Case cases[] = {
        {{0, INC, ABS, {.Speed = 1, .Both = 1}, {.Speed = 1, .Both = 1}}, 0xC0000000, 0x81000000},
        {{0, NONE, HOM, {}, {.EP = 1, .Both = 1}}, 0xFFFFFFFF, 0x21000000},
        {{0, ABS, IRD, {.Position = 8388608, .Speed = 1}, {.InputNo = 255}}, 0x81800000, 0x0AFF0000},
        {{0, END, TPrgmCommand(23), {.Position = 5, .Speed = 9}, {}}, 0x08000000, 0xFFFFFFFF},
    };
    for (const Case& each : cases)
        EXPECT_EQ(Encode(each.step), std::pair(each.wordX, each.wordY)) << std::hex << each.wordX;

    // Wrapped, these would be the fastest speed and another output.
    EXPECT_THROW(Encode({0, ABS, NONE, {.Speed = 0}, {}}), Error);
    EXPECT_THROW(Encode({0, NONE, OPC, {}, {.OutputNo = 4}}), Error);
}

TEST(StepCodec, UnknownWordsAndHalfTwoAxisRowsAreEmpty)
{
    const Case cases[] = {
        {{}, 0x0C000000, 0x00000000},
        {{}, 0x40001234, 0xFFFFFFFF},
        {{}, 0x40001234, 0x810003E8},
        {{}, 0x22000000, 0x10000001},
        {{0, END, NONE, {}, {}}, 0x08123456, 0x40000001},
        {{0, IRD, OPC, {.InputNo = 1}, {.OutputNo = 3}}, 0x0AC1FFFF, 0x037FFFFF},
    };
    for (const Case& each : cases)
        EXPECT_EQ(DecodeWords(each.wordX, each.wordY), each.step) << std::hex << each.wordX;
}

// Random steps within the editor's ranges, the ends of which are drawn often.
class StepMaker {
public:
    std::vector<TNodePrgmData> Make(const CommandInfo& x, const CommandInfo& y)
    {
        std::vector<TNodePrgmData> rows;
        for (const CommandRow& row : x.Rows())
            rows.push_back({0, row.code, x.interpolates ? row.code : y.Code(), {}, {}});
        for (const OperandUse& use : x.operands)
            rows[use.row].Operands(use.column).*use.operand.field = Draw(use.operand.range);
        if (x.IsCircular())
            rows.back().OperandsX.DecelPoint = Draw({INT32_MIN, INT32_MAX});
        if (!x.interpolates) {
            for (const OperandUse& use : y.operands)
                rows[0].OperandsY.*use.operand.field = Draw(use.operand.range);
            rows[0].OperandsY.Both = &x == &y ? rows[0].OperandsX.Both : 0;
        }
        return rows;
    }

private:
    int Draw(Range range)
    {
        const int choices[] = {range.lowest, range.highest,
                               std::uniform_int_distribution(range.lowest, range.highest)(random)};
        return choices[std::min<unsigned>(random() % 6, 2)];
    }

    std::mt19937 random{20261226};
};

TEST(StepCodec, EveryPairOfCommandsComesBackUnchanged)
{
    StepMaker maker;
    ASSERT_EQ(Commands().size(), 17U);
    for (int round = 0; round < 17 * 17 * 100; ++round) {
        const CommandInfo& x = Commands()[round % 17];
        const CommandInfo& y = Commands()[round / 17 % 17];
        ASSERT_EQ(x.Code(), TPrgmCommand(round % 17));
        if (y.interpolates)
            continue;
        for (const TNodePrgmData& row : maker.Make(x, y)) {
            const auto [wordX, wordY] = Encode(row);
            ASSERT_EQ(DecodeWords(wordX, wordY), row) << x.mnemonic << ' ' << y.mnemonic << ' ' << round;
        }
    }
}

TEST(ProgramInMemory, IsClearedByStepOrWhole)
{
    TClsMCore core;
    const TNodePrgmData filled{7, TIM, JMP, {.OnTime = 1}, {.TargetStep = 2}};
    for (int i = 0; i < 2; ++i)
        core.Nodes.At(core.Nodes.Add(std::make_unique<TNodeData>()))->Program.fill(filled);
    core.SelectedNode = 1;

    core.ClearStep(7);
    core.ClearProgram(0);
    EXPECT_EQ(core.Nodes.At(1)->Program[7], (TNodePrgmData{7, NONE, NONE, {}, {}}));
    EXPECT_EQ(core.Nodes.At(1)->Program[8], filled);
    EXPECT_THAT(core.Nodes.At(0)->Program,
                testing::Each(TNodePrgmData{0, NONE, NONE, filled.OperandsX, filled.OperandsY}));
    EXPECT_THROW(core.ClearStep(200), BoundsError);

    for (const auto& [step, blocks] : {std::pair(-30, 1), {24, 1}, {25, 2}, {199, 8}, {200, 9}})
        EXPECT_EQ(TClsMCore::BlockCount(step), blocks);
    EXPECT_EQ(TClsMCore::BlockRest(30, 2), 20);
}

} // namespace
