#include "lib/Mbm/FindCOM.h"

#include "platform/PortList.h"
#include "platform/SerialPort.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The port's name with every number padded to one width, so that plain text order is the natural order.
QString SortKey(const QString& line)
{
    static const QRegularExpression piece("([^0-9]*)([0-9]*)");
    QString key;
    for (const QRegularExpressionMatch& match : piece.globalMatch(PortNameOf(line).toLower())) {
        key += match.captured(1);
        if (match.capturedLength(2) > 0)
            key += match.captured(2).rightJustified(20, u'0');
    }
    return key;
}

} // namespace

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

QStringList TFindCOM::GetSortedPorts()
{
    GetComPortList(true, false);
    std::stable_sort(List.begin(), List.end(),
                     [](const QString& a, const QString& b) { return ComPortNumberCompare(a, b) < 0; });
    return List;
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

QString PortNameOf(const QString& line)
{
    return line.contains(u'=') ? line.section(u'=', 0, 0) : QString();
}

int ComPortNumberCompare(const QString& a, const QString& b)
{
    return std::clamp(SortKey(a).compare(SortKey(b)), -1, 1);
}

int FindPortLine(const QStringList& lines, const QString& portName)
{
    auto found = std::ranges::find(lines, portName, PortNameOf);
    if (found == lines.end())
        found = std::ranges::find_if(
            lines, [&](const QString& line) { return line.contains(portName, Qt::CaseInsensitive); });
    return found == lines.end() ? -1 : static_cast<int>(found - lines.begin());
}
