#pragma once

#include "core/AxisParameters.h"
#include "core/Program.h"

#include <QString>

constexpr int kMaxNodes = 16;
constexpr std::uint16_t kPulseTypeRegister = 1141;

struct NodeModel {
    const char* name;
    bool interpolates; // it runs LID, CID, FID and RID
};

// Null for a name that is not exactly that of a model.
const NodeModel* FindModel(const QString& name);

struct TNodeInfoData {
    QString Version; // all 8 characters, with any zeros that pad it
    QString Model;
    std::uint8_t PulseType = 0; // 1 or 2: one-pulse or two-pulse output
};

// What we know of one controller: what was read when it was connected, and what was written since.
struct TNodeData {
    std::uint8_t NodeId = 0; // its slave address
    TNodeInfoData Info;
    TAxisParameters AxisX;
    TAxisParameters AxisY;
    TProgram Program;

    bool Interpolates() const;
    TAxisParameters& Axis(char axis) { return axis == 'X' ? AxisX : AxisY; }
    const TAxisParameters& Axis(char axis) const { return axis == 'X' ? AxisX : AxisY; }
};
