#include "platform/TestTool.h"
#include "tests/support/Support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

class TestTool : public testing::Test {
protected:
    // Each test has a beacon name of its own, since the sockets live in the temporary folder.
    TestTool() { qputenv("TMPDIR", sockets.path().toLocal8Bit()); }

    const QTemporaryDir sockets;
    const QTemporaryDir programFolder;
};

TEST_F(TestTool, ARunningOneIsBroughtToTheFrontAndNoSecondOneStarts)
{
    QProcess porvane;
    porvane.start(PORVANE_PATH, {});
    ASSERT_TRUE(porvane.waitForStarted());
    // Until it listens, the empty folder offers nothing to start.
    TestToolOutcome outcome = TestToolOutcome::Missing;
    EXPECT_TRUE(WaitUntil(
        [&] { return (outcome = RaiseOrStartTestTool(programFolder.path())) != TestToolOutcome::Missing; }));
    EXPECT_EQ(outcome, TestToolOutcome::Raised);
    EXPECT_EQ(RaiseOrStartTestTool(programFolder.path()), TestToolOutcome::Raised);
    porvane.kill();
    porvane.waitForFinished();

    // What the killed one left behind does not count as a running one.
    EXPECT_EQ(RaiseOrStartTestTool(programFolder.path()), TestToolOutcome::Missing);
    porvane.start(PORVANE_PATH, {});
    EXPECT_TRUE(
        WaitUntil([&] { return RaiseOrStartTestTool(programFolder.path()) == TestToolOutcome::Raised; }));
    porvane.kill();
    porvane.waitForFinished();
}

TEST_F(TestTool, WithoutARunningOneTheOneInTheGivenFolderIsStarted)
{
    const QString marker = QDir(programFolder.path()).filePath("started");
    QFile program(QDir(programFolder.path()).filePath("Porvane"));
    ASSERT_TRUE(program.open(QFile::WriteOnly));
    program.write(("#!/bin/sh\ntouch '" + marker + "'\n").toUtf8());
    program.close();
    program.setPermissions(program.permissions() | QFile::ExeOwner);

    EXPECT_EQ(RaiseOrStartTestTool(programFolder.path()), TestToolOutcome::Started);
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(marker); }));
    EXPECT_EQ(RaiseOrStartTestTool(sockets.path()), TestToolOutcome::Missing);
}

} // namespace
