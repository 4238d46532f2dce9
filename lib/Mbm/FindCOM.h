#pragma once

#include <QStringList>

class TFindCOM {
public:
    // One line for each serial port: its name, or "name=device". With testOpen, only the ports that can be
    // opened now. Returns null when the system knows of no port at all. The next call replaces the list.
    const QStringList* GetComPortList(bool withDevice, bool testOpen);

    // The lines with their devices, ordered by ComPortNumberCompare.
    QStringList GetSortedPorts();

    // False also for a port that this program holds open.
    static bool CanOpen(const QString& portName);

private:
    QStringList List;
};

// What stands before the "=" of a line; empty when it has none.
QString PortNameOf(const QString& line);

// Orders two lines by their port names, with digits counting as numbers: COM2 before COM10. Returns -1, 0
// or 1.
int ComPortNumberCompare(const QString& a, const QString& b);

// The line of exactly that port, else the first that contains the name in any letter case, else -1.
int FindPortLine(const QStringList& lines, const QString& portName);
