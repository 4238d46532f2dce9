#include "platform/SingleInstance.h"

#include "platform/SerialPort.h"
#include "tests/support/Support.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using testing::HasSubstr;
using testing::Not;

namespace {

// The files that a program started now would hold open, one "descriptor -> target" a line.
std::string FilesOfAChild()
{
    QProcess child;
    child.start("/bin/sh", {"-c", "ls -l /proc/self/fd"});
    EXPECT_TRUE(child.waitForFinished());
    return child.readAllStandardOutput().toStdString();
}

TEST(SingleInstance, IsHeldOnceAndPassesNeitherItselfNorThePortToAProgramThatItStarts)
{
    const QTemporaryDir runtimeFolder;
    qputenv("XDG_RUNTIME_DIR", runtimeFolder.path().toLocal8Bit());
    ASSERT_TRUE(ClaimSingleInstance("Inheritance"));
    EXPECT_FALSE(ClaimSingleInstance("Inheritance"));
    EXPECT_TRUE(ClaimSingleInstance("Another"));

    sim::Line line;
    SerialPort port;
    port.Configure(PortOf(line), 9600);
    port.Open();
    const std::string files = FilesOfAChild();
    ASSERT_THAT(files, HasSubstr("/proc/"));
    EXPECT_THAT(files, Not(HasSubstr(runtimeFolder.path().toStdString())));
    EXPECT_THAT(files, Not(HasSubstr(QFileInfo(PortOf(line)).canonicalFilePath().toStdString())));
}

// ./run asks a program of its own, which must read the very mark that the programs hold, and let it go.
TEST(SingleInstance, IsSeenFromAnotherProcessOnlyWhileHeld)
{
    const QTemporaryDir runtimeFolder;
    qputenv("XDG_RUNTIME_DIR", runtimeFolder.path().toLocal8Bit());
    ASSERT_TRUE(ClaimSingleInstance("Held"));
    const auto running = [](const QString& name) { return QProcess::execute(RUNNING_PATH, {name}); };
    EXPECT_EQ(running("Held"), 0);
    EXPECT_EQ(running("Free"), 1);
    EXPECT_EQ(running("Free"), 1);
    EXPECT_TRUE(ClaimSingleInstance("Free"));
}

} // namespace
