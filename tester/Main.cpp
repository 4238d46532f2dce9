#include "platform/TestTool.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Guarded.h"
#include "platform/widgets/Look.h"
#include "tester/FormPorvane.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    QApplication::setApplicationName("Porvane");
    ApplyLook();
    RunGuarded(nullptr, [] {
        TfrmMain frmMain;
        // The main program's ComPort > Test brings this window to the front.
        const TestToolBeacon beacon([&frmMain] { ShowInFront(frmMain); });
        frmMain.show();
        QApplication::exec();
    });
    return 0;
}
