#pragma once

#include <QString>

struct TComPortConfigure {
    // The two port types: one node with id 1, or up to 16 nodes.
    static constexpr const char* kSingleNode = "USB/RS-232C";
    static constexpr const char* kBus = "RS485";

    QString PortType = kSingleNode;
    QString PortName = "COM1";
    int BaudRate = 9600;
};
