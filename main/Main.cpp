#include "main/FormMain.h"
#include "platform/SingleInstance.h"
#include "platform/widgets/Guarded.h"
#include "platform/widgets/Look.h"

#include <QApplication>

int main(int argc, char** argv)
{
    constexpr const char* kName = "Quillanberry";
    if (!ClaimSingleInstance(kName))
        return 1;

    const QApplication application(argc, argv);
    QApplication::setApplicationName(kName);
    QApplication::setWindowIcon(QIcon(":/Quillanberry.png"));
    ApplyLook();
    RunGuarded(nullptr, [] {
        TfrmMain frmMain;
        frmMain.show();
        QApplication::exec();
    });
    return 0;
}
