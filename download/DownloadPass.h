#pragma once

// Writing the settings and the program of one source, a data file or a node, to several nodes.

#include "core/ClsMotionCore.h"

#include <functional>
#include <vector>

enum class DownloadKind { All, Program, Settings };

// One request: a run of holding registers, of the settings or of one axis's program.
struct DownloadWrite {
    std::uint16_t address = 0;
    std::vector<std::uint16_t> registers;
    char axis = 0; // of a program write; 0 for settings
    int firstStep = 0;
};

// In the order in which they go out: the settings, then the program of X and that of Y in runs of at most
// nine steps. A node that does not interpolate gets empty words for every row of LID, CID, FID and RID.
std::vector<DownloadWrite> DownloadWrites(const TNodeData& source, DownloadKind kind, bool interpolates,
                                          const TClsModbusMap& map);
int WritesPerNode(DownloadKind kind);

// The node's data take over what one acknowledged write carried, as it was sent.
void TakeOver(TNodeData& node, const TNodeData& source, const DownloadWrite& write);

// The first step with a column that the node would take for an empty one; -1 when there is none.
int StepReadingAsEmpty(const TProgram& program);

struct DownloadHooks {
    // Returns whether the node acknowledged the write.
    std::function<bool(int nodeId, const DownloadWrite& write)> Write;
    // After each write, whatever its outcome.
    std::function<void()> AfterWrite;
    // Asked before each node. A node that is being written is finished.
    std::function<bool()> Cancelled;
};

// Sends the source to the nodes with those ids, in that order; each listed node takes over what it
// acknowledged. Returns the ids of the nodes that failed a write and, after a cancel, of those that were not
// written. The node list is looked up anew after each write, since a reply wait may change it.
std::vector<int> RunDownload(TClsMCore::NodeList& nodes, const TNodeData& source, DownloadKind kind,
                             const std::vector<int>& nodeIds, const TClsModbusMap& map,
                             const DownloadHooks& hooks);
