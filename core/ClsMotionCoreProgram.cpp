// The nodes' programs in memory. Nothing here touches the line.

#include "core/ClsMotionCore.h"

#include <QtEndian>

#include <algorithm>

bool TClsMCore::StoreProgramWords(int nodeId, char axis, int firstStep, const QByteArray& data)
{
    constexpr int kWordSize = sizeof(ProgramWord);
    if (!IsAxis(axis) || data.size() < kStepsPerBlock * kWordSize)
        return false;
    TTList<ProgramWord>& words = programWords[AxisIndex(axis)];
    if (firstStep == 0)
        words.Clear();
    for (int i = 0; i < kStepsPerBlock; ++i)
        words.Add(qFromBigEndian<ProgramWord>(data.constData() + i * kWordSize));

    if (axis == 'X' || firstStep != kProgramSteps - kStepsPerBlock)
        return true;
    if (programWords[0].Count() != kProgramSteps || programWords[1].Count() != kProgramSteps)
        return false;
    DecodeProgram(nodeId);
    return true;
}

void TClsMCore::DecodeProgram(int nodeId)
{
    const auto [wordsX, wordsY] = std::exchange(programWords, {});
    const auto node = std::ranges::find_if(Nodes, [&](const auto& each) { return each->NodeId == nodeId; });
    if (node == Nodes.end())
        return;
    for (int i = 0; i < kProgramSteps; ++i) {
        TNodePrgmData& step = (*node)->Program[i];
        step = DecodeWords(wordsX.At(i), wordsY.At(i));
        step.StepNo = static_cast<std::uint8_t>(i);
    }
}

bool TClsMCore::CopyStep(TNodePrgmData& dest, const TNodePrgmData& src)
{
    dest = src;
    return true;
}

bool TClsMCore::ClearProgram(int nodeIndex)
{
    for (TNodePrgmData& step : Nodes.At(nodeIndex)->Program) {
        step.StepNo = 0;
        step.CmdX = step.CmdY = TPrgmCommand::NONE;
    }
    return true;
}

bool TClsMCore::ClearStep(int stepIndex)
{
    if (stepIndex < 0 || stepIndex >= kProgramSteps)
        throw BoundsError(stepIndex, kProgramSteps);
    TNodePrgmData& step = Nodes.At(SelectedNode)->Program[stepIndex];
    step.CmdX = step.CmdY = TPrgmCommand::NONE;
    step.OperandsX = step.OperandsY = {};
    return true;
}

int TClsMCore::BlockCount(int step)
{
    return std::max(step, 0) / kStepsPerBlock + 1;
}

int TClsMCore::BlockRest(int step, int blocks)
{
    return kStepsPerBlock * blocks - step;
}

TDecelPointResult TClsMCore::CalcManualDecelPoint(int speedMultiplier, int accelRate, int decelRate,
                                                  int startSpeed, int driveSpeed, int centerX, int centerY,
                                                  int endX, int endY, bool cw, bool fixedLineSpeed) const
{
    return CalcManualDecelPoint({speedMultiplier, accelRate, decelRate, startSpeed, driveSpeed},
                                {centerX, centerY, endX, endY, cw, fixedLineSpeed});
}

TDecelPointResult TClsMCore::CalcManualDecelPoint(const SpeedProfile& speeds, const CircularMove& move) const
{
    const TDecelPointResult result = ComputeDecelPoint(speeds, move);
    if (result.Failed && OnMessageBox)
        OnMessageBox(Messages.value(msgCalculationFailed), "Error", mbOk);
    return result;
}

bool TClsMCore::HasInterpolationSteps()
{
    const TNodeData* node = FindSelectedNode();
    return node && std::ranges::any_of(node->Program, StartsCircularStep);
}

bool TClsMCore::StepsUseSpeedIndex(int speed)
{
    const TNodeData* node = FindSelectedNode();
    return node && std::ranges::any_of(node->Program, [&](const TNodePrgmData& step) {
               return StartsCircularStep(step) && step.OperandsX.Speed == speed;
           });
}

bool TClsMCore::CheckInterpolationSteps(int kind, int value, int* failedStep)
{
    // By SpeedSetting.
    constexpr int SpeedProfile::*kSettings[] = {&SpeedProfile::speedMultiplier, &SpeedProfile::accelRate,
                                                &SpeedProfile::decelRate, &SpeedProfile::startSpeed,
                                                &SpeedProfile::driveSpeed};
    if (kind < ssMultiplier || kind > ssDriveSpeed)
        return false;
    if (!FindSelectedNode())
        return true;

    // A copy: the line may be lost, and the node freed, while a failed calculation shows its message.
    const TNodeData node = *FindSelectedNode();
    const TAxisParameters& axis = node.AxisX;
    SpeedProfile speeds{axis.SpeedMultiplier, axis.AccelerationRate, axis.DecelerationInForce(),
                        axis.StartSpeed, axis.DriveSpeed1};
    speeds.*kSettings[kind] = value;

    for (int row = 0; row < kProgramSteps; ++row) {
        const auto move = CircularMoveAt(node.Program, row);
        if (move && CalcManualDecelPoint(speeds, *move).Changed) {
            *failedStep = row;
            return false;
        }
    }
    return true;
}
