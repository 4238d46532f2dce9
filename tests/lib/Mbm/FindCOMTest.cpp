#include "lib/Mbm/FindCOM.h"

#include "platform/SerialPort.h"
#include "tests/support/Support.h"

namespace {

TEST(FindCOM, ListsVirtualPortsInBothFormsAndLeavesOutBusyOnes)
{
    const sim::Line busyLine;
    const sim::Line freeLine;
    const QString busy = PortOf(busyLine);
    const QString free = PortOf(freeLine);
    SerialPort holder;
    holder.Configure(busy, 9600);
    holder.Open();
    qputenv("ZRK_EXTRA_PORTS", QString(busy + "::" + free).toLocal8Bit());

    // The machine's own ports come first.
    TFindCOM finder;
    const auto ours = [&](bool withDevice, bool testOpen) {
        return finder.GetComPortList(withDevice, testOpen)->filter("zrk-line");
    };
    EXPECT_EQ(ours(true, false), QStringList({busy + "=virtual", free + "=virtual"}));
    EXPECT_EQ(ours(false, false), QStringList({busy, free}));
    EXPECT_EQ(ours(false, true), QStringList({free}));
    EXPECT_TRUE(TFindCOM::CanOpen(free));

    qunsetenv("ZRK_EXTRA_PORTS");
    const QStringList* list = finder.GetComPortList(true, false);
    EXPECT_TRUE(!list || (!list->isEmpty() && list->filter("zrk-line").isEmpty()));
}

TEST(FindCOM, SortsPortsNaturallyAndPrefersTheExactName)
{
    qputenv("ZRK_EXTRA_PORTS", "zzUSB10:ZZCOM10:zzUSB2:ZZCOM2:zz:ZZCOM1");
    const QStringList lines = TFindCOM().GetSortedPorts().filter("zz", Qt::CaseInsensitive);
    EXPECT_EQ(lines.join(u' ').remove("=virtual"), "zz ZZCOM1 ZZCOM2 ZZCOM10 zzUSB2 zzUSB10");

    const QStringList ports = {"COM10=a", "COM11=b", "COM1=c"};
    EXPECT_EQ(FindPortLine(ports, "COM1"), 2);
    EXPECT_EQ(FindPortLine(ports, "com1"), 0);
    EXPECT_EQ(FindPortLine(ports, "COM2"), -1);
}

} // namespace
