// Quillanberry's main form with its look, its fonts and its icon, and none of its logic: no device file, no
// settings, no motion core. Qt's cost of building and drawing these controls is the same for any program
// that shows them, so this is the yardstick for the time that Quillanberry takes to show its first window.

#include "platform/widgets/Look.h"
#include "ui_FormMain.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(":/Quillanberry.png"));
    ApplyLook();
    QMainWindow window;
    Ui::frmMain form;
    form.setupUi(&window);
    window.show();
    return QApplication::exec();
}
