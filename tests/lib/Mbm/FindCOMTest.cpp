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

} // namespace
