#pragma once

#include <QList>
#include <QString>

struct PortEntry {
    QString name;   // what SerialPort opens: "COM3", "ttyUSB0" or a path
    QString device; // what it is, for the user
};

// The system's serial ports in the system's order, then the virtual ones that ZRK_EXTRA_PORTS names.
QList<PortEntry> ListSerialPorts();
