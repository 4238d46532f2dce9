#include "download/DownloadPass.h"

#include "core/StepEntry.h"
#include "core/StepRows.h"

#include <algorithm>

namespace {

struct SettingsRun {
    std::uint16_t address;
    int count;
};

// The mode words; the home search of X, of Y; the speeds, timers, limits and scales of X, then those of Y
// with the jerk speeds of both. 1140 and 1141 are left alone.
constexpr SettingsRun kSettingsRuns[] = {{1000, 2}, {1052, 5}, {1057, 5}, {1102, 18}, {1120, 20}};

// The steps of each of the three writes of a block.
constexpr std::array<std::pair<int, int>, 3> kBlockRuns = {{{0, 8}, {8, 8}, {16, 9}}};

constexpr int kWordsPerStep = 2;

// All that a pass sends, made before anything is sent, since encoding can fail. It holds its own copy of the
// source, which may be one of the nodes that take over what they were sent.
struct Plan {
    TNodeData source;
    std::array<std::vector<DownloadWrite>, 2> writes; // for nodes without interpolation, and with it
};

TNodeData* FindNode(TClsMCore::NodeList& nodes, int nodeId)
{
    const auto found = std::ranges::find_if(nodes, [&](const auto& node) { return node->NodeId == nodeId; });
    return found == nodes.end() ? nullptr : found->get();
}

void AddSettingsWrites(std::vector<DownloadWrite>& writes, const TNodeData& source)
{
    for (const auto& [address, count] : kSettingsRuns) {
        DownloadWrite write{address, std::vector<std::uint16_t>(count)};
        for (const char axis : kAxes)
            WriteSettings(source.Axis(axis), axis, address, write.registers);
        writes.push_back(std::move(write));
    }
}

void AddProgramWrites(std::vector<DownloadWrite>& writes, const TNodeData& source, bool interpolates,
                      const TClsModbusMap& map)
{
    for (const char axis : kAxes) {
        for (int block = 0; block < kProgramSteps / kStepsPerBlock; ++block) {
            for (const auto& [offset, count] : kBlockRuns) {
                const int first = block * kStepsPerBlock + offset;
                DownloadWrite write{
                    static_cast<std::uint16_t>(map.GetAddress(acWriteRegisters, nullptr, axis, first)),
                    {},
                    axis,
                    first};
                for (int step = first; step < first + count; ++step) {
                    const TNodePrgmData& row = source.Program[step];
                    const bool sent = interpolates || !HoldsInterpolation(row);
                    const ProgramWord word = sent ? EncodeWord(row, axis) : kEmptyWord;
                    write.registers.push_back(static_cast<std::uint16_t>(word >> 16));
                    write.registers.push_back(static_cast<std::uint16_t>(word));
                }
                writes.push_back(std::move(write));
            }
        }
    }
}

} // namespace

std::vector<DownloadWrite> DownloadWrites(const TNodeData& source, DownloadKind kind, bool interpolates,
                                          const TClsModbusMap& map)
{
    std::vector<DownloadWrite> writes;
    if (kind != DownloadKind::Program)
        AddSettingsWrites(writes, source);
    if (kind != DownloadKind::Settings)
        AddProgramWrites(writes, source, interpolates, map);
    return writes;
}

int WritesPerNode(DownloadKind kind)
{
    const int settings = std::size(kSettingsRuns);
    const int program = 2 * kProgramSteps / kStepsPerBlock * static_cast<int>(kBlockRuns.size());
    return kind == DownloadKind::Settings  ? settings
           : kind == DownloadKind::Program ? program
                                           : settings + program;
}

void TakeOver(TNodeData& node, const TNodeData& source, const DownloadWrite& write)
{
    const auto count = static_cast<int>(write.registers.size());
    if (write.axis == 0) {
        for (const char axis : kAxes)
            CopySettings(node.Axis(axis), source.Axis(axis), axis, write.address, count);
        return;
    }
    for (int at = 0; at < count / kWordsPerStep; ++at) {
        const int step = write.firstStep + at;
        const bool empty = write.registers[kWordsPerStep * at] == 0xFFFF &&
                           write.registers[kWordsPerStep * at + 1] == 0xFFFF;
        TNodePrgmData& row = node.Program.at(step);
        row.Command(write.axis) = empty ? TPrgmCommand::NONE : source.Program[step].Command(write.axis);
        row.Operands(write.axis) = empty ? TOperands() : source.Program[step].Operands(write.axis);
    }
}

int StepReadingAsEmpty(const TProgram& program)
{
    const auto found = std::ranges::find_if(program, [](const TNodePrgmData& row) {
        return std::ranges::any_of(kAxes, [&](char axis) { return ReadsAsEmpty(row, axis); });
    });
    return found == program.end() ? -1 : static_cast<int>(found - program.begin());
}

std::vector<int> RunDownload(TClsMCore::NodeList& nodes, const TNodeData& source, DownloadKind kind,
                             const std::vector<int>& nodeIds, const TClsModbusMap& map,
                             const DownloadHooks& hooks)
{
    const Plan plan{source,
                    {DownloadWrites(source, kind, false, map), DownloadWrites(source, kind, true, map)}};
    std::vector<int> failed;
    bool cancelled = false;
    for (const int nodeId : nodeIds) {
        cancelled = cancelled || hooks.Cancelled();
        if (cancelled) {
            failed.push_back(nodeId);
            continue;
        }
        // An id without a node is taken for a node that does not interpolate.
        const TNodeData* node = FindNode(nodes, nodeId);
        bool succeeded = true;
        for (const DownloadWrite& write : plan.writes[node && node->Interpolates() ? 1 : 0]) {
            const bool written = hooks.Write(nodeId, write);
            succeeded = succeeded && written;
            TNodeData* target = FindNode(nodes, nodeId);
            if (written && target)
                TakeOver(*target, plan.source, write);
            hooks.AfterWrite();
        }
        if (!succeeded)
            failed.push_back(nodeId);
    }
    return failed;
}
