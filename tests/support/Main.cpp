#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps its runtime files and its dialogs' history in the user's folders, which need not exist on a
    // bare machine and are no business of the tests: each test process has folders of its own.
    const QTemporaryDir userFolders;
    qputenv("XDG_RUNTIME_DIR", userFolders.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", QDir(userFolders.path()).filePath("config").toLocal8Bit());
    const QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
