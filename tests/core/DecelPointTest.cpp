#include "core/ClsMotionCore.h"
#include "core/StepEntry.h"

#include "tests/support/Support.h"

#include <random>

using enum TPrgmCommand;

// Outside the namespace, where the test library finds it.
static void PrintTo(const TDecelPointResult& result, std::ostream* out)
{
    *out << result.Changed << ' ' << result.ChangedDriveSpeed << ' ' << result.DecelPoint << ' '
         << result.Failed;
}

namespace {

constexpr SpeedProfile kUsual{1, 100, 100, 100, 1000};
constexpr bool kCw = true;
constexpr bool kCcw = false;
constexpr bool kFixed = true;

class DecelPoint : public testing::Test {
protected:
    DecelPoint()
    {
        QStringList texts;
        for (int id = 0; id < 184; ++id)
            texts.append(QString("text %1").arg(id));
        core.LoadMessages(texts);
        core.OnMessageBox = [this](const QString& text, const QString& caption, int type) {
            boxes.push_back(QString("%1, %2, %3").arg(text, caption).arg(type).toStdString());
            return 1;
        };
    }

    TNodeData& AddNode()
    {
        TNodeData& node = *core.Nodes.At(core.Nodes.Add(std::make_unique<TNodeData>()));
        node.AxisX = {.SpeedMultiplier = 1,
                      .AccelerationRate = 100,
                      .DecelerationRate = 1,
                      .StartSpeed = 100,
                      .DriveSpeed1 = 1000,
                      .DriveSpeed2 = 8000};
        return node;
    }

    // The step that fails the check, or -1.
    int FailingStep(int kind, int value)
    {
        int step = -1;
        const bool passed = core.CheckInterpolationSteps(kind, value, &step);
        EXPECT_EQ(passed, step == -1);
        return step;
    }

    TClsMCore core;
    Texts boxes;
};

TEST_F(DecelPoint, MatchesWorkedExamples)
{
    const std::tuple<SpeedProfile, CircularMove, TDecelPointResult> cases[] = {
        {kUsual, {1000, 0, 2000, 0, kCw}, {.DecelPoint = 2788}},
        {kUsual, {1000, 0, 2000, 0, kCw, kFixed}, {.DecelPoint = 2788}},
        {kUsual, {1000, 0, 0, 0, kCw}, {.DecelPoint = 5616}},
        {{1, 0, 0, 1000, 1000}, {1000, 0, 2000, 0, kCw}, {.DecelPoint = 2828}},
        {kUsual, {1000, 0, 1000, 1000, kCcw, kFixed}, {.DecelPoint = 4202}},
        {kUsual, {1000, 0, 1000, 1000, kCw, kFixed}, {.DecelPoint = 1374}},
        {{1, 100, 100, 100, 8000}, {100, 0, 0, 0, kCw}, {true, 1881, 423}},
        {{1, 100, 100, 100, 8000}, {100, 0, 0, 0, kCw, kFixed}, {true, 1881, 434}},
        {{2, 50, 100, 200, 3000}, {0, -5000, 5000, -5000, kCcw, kFixed}, {.DecelPoint = 20516}},
        // A ramp over several octants.
        {{1, 8000, 10, 100, 8000}, {500, 0, 0, 0, kCw, kFixed}, {true, 1881, 1468}},
        // Products beyond 32 bits.
        {{10, 100, 100, 100, 5000}, {1000000, 0, 0, 0, kCw, kFixed}, {.DecelPoint = 5646878}},
        {{500, 8000, 8000, 1, 8000}, {8388607, 0, 0, 0, kCw}, {.DecelPoint = 47437127}},
        // Far off the circle, which only the fixed line speed cannot take.
        {kUsual, {1000, 0, 9000, 7000, kCcw}, {.DecelPoint = 9788}},
    };
    for (const auto& [s, m, result] : cases)
        EXPECT_EQ(core.CalcManualDecelPoint(s.speedMultiplier, s.accelRate, s.decelRate, s.startSpeed,
                                            s.driveSpeed, m.centerX, m.centerY, m.endX, m.endY, m.cw,
                                            m.fixedLineSpeed),
                  result);
    EXPECT_EQ(boxes, Texts());
}

TEST_F(DecelPoint, IsTheSameInEveryOctant)
{
    // Within one octant away from its axis and towards it, and the long way round.
    std::pair<CircularMove, int> cases[] = {{{-10000, -3000, -2002, 3711, kCcw, kFixed}, 3441},
                                            {{-7998, -6711, 2002, -3711, kCw, kFixed}, 3393},
                                            {{-10000, -3000, -2002, 3711, kCw, kFixed}, 55084}};
    for (auto& [move, point] : cases) {
        for (int image = 0; image < 8; ++image) {
            EXPECT_EQ(ComputeDecelPoint({1, 100, 100, 100, 3000}, move).DecelPoint, point) << image;
            // Mirrored in the diagonal and in the Y axis by turns.
            move = image % 2 == 0
                       ? CircularMove{move.centerY, move.centerX, move.endY, move.endX, !move.cw, kFixed}
                       : CircularMove{-move.centerX, move.centerY, -move.endX, move.endY, !move.cw, kFixed};
        }
    }
}

TEST_F(DecelPoint, AFailureShowsItsMessageAndSaysSo)
{
    const std::pair<SpeedProfile, CircularMove> cases[] = {
        {{1, 100, 0, 100, 1000}, {1000, 0, 0, 0}},
        {{1, 0, 100, 100, 1000}, {1000, 0, 0, 0}},
        {kUsual, {0, 0, 0, 0}},
        {kUsual, {1000, 0, 9000, 7000, kCcw, kFixed}},
        {kUsual, {INT32_MIN, 0, 0, 0}},
        // Would walk back through a thousand million octants.
        {{1, -1, 1, 1, 1000000}, {1, 0, 0, 0, kCw, kFixed}},
    };
    for (const auto& [speeds, move] : cases) {
        EXPECT_EQ(core.CalcManualDecelPoint(speeds, move), TDecelPointResult{.Failed = true});
        EXPECT_EQ(std::exchange(boxes, {}), Texts({"text 178, Error, 0"}));
    }
}

TEST_F(DecelPoint, SurvivesExtremeInputs)
{
    const int values[] = {INT32_MIN, -8388608, -1000, -1, 0, 1, 2, 100, 8000, 8388607, INT32_MAX};
    std::mt19937 random(20261226);
    const auto any = [&] { return values[random() % std::size(values)]; };
    for (int i = 0; i < 100'000; ++i) {
        const TDecelPointResult result = ComputeDecelPoint(
            {any(), any(), any(), any(), any()}, {any(), any(), any(), any(), i % 2 == 0, i % 4 < 2});
        ASSERT_TRUE(!result.Failed || result == TDecelPointResult{.Failed = true});
    }
}

TEST_F(DecelPoint, OnlyFirstRowsOfCircularStepsCount)
{
    EXPECT_FALSE(core.HasInterpolationSteps());
    TProgram& program = AddNode().Program;
    program[0] = {0, LID, LID, {.Speed = 1}, {}};
    program[1] = {1, FID2, FID2, {.Speed = 2}, {}};
    EXPECT_FALSE(core.HasInterpolationSteps());
    EXPECT_EQ(FailingStep(TClsMCore::ssDriveSpeed, 8000), -1);

    program[199] = {199, RID, RID, {.CenterX = 10, .Speed = 3}, {}};
    EXPECT_TRUE(core.HasInterpolationSteps());
    for (int speed = 1; speed <= 4; ++speed)
        EXPECT_EQ(core.StepsUseSpeedIndex(speed), speed == 3);
    EXPECT_EQ(FailingStep(TClsMCore::ssDriveSpeed, 8000), -1); // it has no end point to check

    int untouched = 77;
    EXPECT_FALSE(core.CheckInterpolationSteps(5, 1, &untouched));
    EXPECT_EQ(untouched, 77);
}

TEST_F(DecelPoint, AStepIsComputedWithTheDriveSpeedOfItsSelection)
{
    TNodeData& node = AddNode();
    TProgram& program = node.Program;
    // What a data file may hold, a selection that has no drive speed, drives at 0.
    const auto pointAt = [this](int driveSpeed) {
        return core.CalcManualDecelPoint({1, 100, 100, 100, driveSpeed}, {100, 0, 0, 0, kCw}).DecelPoint;
    };
    const int atNoSpeed = pointAt(0);
    const std::tuple<int, DecelOutcome, int> cases[] = {
        {1, DecelOutcome::Stored, pointAt(1000)},
        {2, DecelOutcome::NeedsLowerSpeed, -7},
        {0, DecelOutcome::Stored, atNoSpeed},
        {5, DecelOutcome::Stored, atNoSpeed},
    };
    for (const auto& [speed, outcome, point] : cases) {
        program[10] = {10, CID, CID, {.Radius = 100, .Speed = speed}, {}};
        program[11] = {11, CID2, CID2, {.DecelPoint = -7}, {}};
        EXPECT_EQ(CalcDecelerationPoint(core, node.AxisX, program, 10), outcome) << speed;
        EXPECT_EQ(program[11].OperandsX.DecelPoint, point) << speed;
    }
}

TEST_F(DecelPoint, TheCheckNamesTheFirstStepThatIsTooShortForANewSetting)
{
    // Paths of 5656, 4242 and 1414 pulses; as set, the ramps need 158.
    TNodeData& node = AddNode();
    node.Program[10] = {10, CID, CID, {.Radius = 1000, .Speed = 2}, {}};
    node.Program[20] = {20, RID, RID, {.Speed = 2}, {.CenterY = -1000}};
    node.Program[21] = {21, RID2, RID2, {.EndX = 1000}, {.EndY = -1000}};
    node.Program[30] = {30, FID, FID, {.Speed = 2}, {.CenterY = -1000}};
    node.Program[31] = {31, FID2, FID2, {.EndX = 1000}, {.EndY = -1000}};

    const std::tuple<int, int, int> cases[] = {
        {TClsMCore::ssMultiplier, 2, -1},       {TClsMCore::ssMultiplier, 10, 30},
        {TClsMCore::ssAccelerationRate, 5, 30}, {TClsMCore::ssDecelerationRate, 1, 10},
        {TClsMCore::ssStartSpeed, 1, -1},       {TClsMCore::ssDriveSpeed, 5500, 20},
    };
    for (const auto& [kind, value, step] : cases)
        EXPECT_EQ(FailingStep(kind, value), step) << kind;

    node.AxisX.OperationMode = TAxisParameters::DecelerationValue;
    EXPECT_EQ(FailingStep(TClsMCore::ssMultiplier, 1), 10);
    EXPECT_EQ(FailingStep(TClsMCore::ssDecelerationRate, 100), -1);
    EXPECT_EQ(FailingStep(TClsMCore::ssStartSpeed, 990), -1);
}

TEST_F(DecelPoint, TheCheckGoesOnAfterAFailureEvenIfTheNodeIsGone)
{
    TProgram& program = AddNode().Program;
    program[0] = {0, CID, CID, {.Radius = 0}, {}};
    program[2] = {2, CID, CID, {.Radius = 10}, {}};
    int shown = 0;
    core.OnMessageBox = [&](const QString&, const QString&, int) {
        core.ClearNodes();
        return ++shown;
    };
    EXPECT_EQ(FailingStep(TClsMCore::ssMultiplier, 1), 2);
    EXPECT_EQ(shown, 1);
}

} // namespace
