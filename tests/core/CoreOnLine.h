#pragma once

#include "core/ClsMotionCore.h"
#include "tests/support/Support.h"

// The core, set up as the main window does it, with its port open to a simulated line without nodes.
class CoreOnLine : public testing::Test {
protected:
    CoreOnLine()
    {
        link.SetPort(PortOf(line), 9600);
        link.Timeout = 30'000;
        link.Open();
        core.Modbus = &link;
        core.ModbusMap = &map;
        core.RequestDelay = 100;
    }

    // Connects and selects a node of the line, and forgets the traffic that took.
    TNodeData& Connect(int id)
    {
        EXPECT_TRUE(core.ConnectNode(id));
        line.TakeFrameTexts();
        pauses.Take();
        core.SelectedNode = core.Nodes.Count() - 1;
        return *core.Nodes.At(core.SelectedNode);
    }

    sim::Line line;
    RecordedPauses pauses{&line};
    TClsModbus link;
    TClsModbusMap map;
    TClsMCore core;
};
