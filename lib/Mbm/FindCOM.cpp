#include "lib/Mbm/FindCOM.h"

#include "platform/PortList.h"
#include "platform/SerialPort.h"

const QStringList* TFindCOM::GetComPortList(bool withDevice, bool testOpen)
{
    List.clear();
    const QList<PortEntry> ports = ListSerialPorts();
    for (const PortEntry& port : ports) {
        if (!testOpen || CanOpen(port.name))
            List.append(withDevice ? port.name + u'=' + port.device : port.name);
    }
    return ports.isEmpty() ? nullptr : &List;
}

bool TFindCOM::CanOpen(const QString& portName)
{
    try {
        SerialPort port;
        port.Configure(portName, port.BaudRate());
        port.Open();
        return true;
    } catch (const PortError&) {
        return false;
    }
}
