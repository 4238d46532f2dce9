#include "platform/PortList.h"

#include <QDir>
#include <QSerialPortInfo>

QList<PortEntry> ListSerialPorts()
{
    QList<PortEntry> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        // On-board ports have no description.
        ports.append({info.portName(), info.description().isEmpty() ? "serial" : info.description()});
    }
    const QString extraPorts = qEnvironmentVariable("ZRK_EXTRA_PORTS");
    for (const QString& path : extraPorts.split(QDir::listSeparator(), Qt::SkipEmptyParts))
        ports.append({path, "virtual"});
    return ports;
}
