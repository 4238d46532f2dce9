#pragma once

#include <QStringList>

class TFindCOM {
public:
    // One line for each serial port: its name, or "name=device". With testOpen, only the ports that can be
    // opened now. Returns null when the system knows of no port at all. The next call replaces the list.
    const QStringList* GetComPortList(bool withDevice, bool testOpen);

    // False also for a port that this program holds open.
    static bool CanOpen(const QString& portName);

private:
    QStringList List;
};
