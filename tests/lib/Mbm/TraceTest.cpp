#include "lib/Mbm/Trace.h"

#include "tests/support/Support.h"
#include "tests/support/TraceViewer.h"

#include <QScopeGuard>

#include <cerrno>
#include <thread>

#include <unistd.h>

namespace {

TEST(Trace, ALocationGoesWithTheNextLineOfItsOwnThreadOnly)
{
    TraceViewer viewer;
    SetTraceLocation(12, "TfrmMain::Poll", "Poll.cpp");
    std::thread([] { TraceMessage("other thread"); }).join();
    TraceMessage("rate %d", 9600);
    TraceMessage("%s", std::string(5000, 'a').c_str());
    EXPECT_EQ(viewer.TakeLines(),
              Texts({"other thread", "rate 9600|12|TfrmMain::Poll|Poll.cpp", std::string(4095, 'a')}));
}

TEST(Trace, AStuckOrAbsentViewerHoldsNothingUp)
{
    const auto flood = [] {
        errno = EDOM;
        for (int i = 0; i < 20'000; ++i)
            TraceMessage("line %d", i);
        EXPECT_EQ(errno, EDOM);
    };
    {
        TraceViewer stuck;
        flood();
        EXPECT_LT(stuck.TakeLines().size(), 20'000U);
    }
    flood();

    TraceViewer restarted;
    TraceMessage("back");
    EXPECT_EQ(restarted.TakeLines(), Texts({"back"}));
}

TEST(Trace, WithoutARuntimeFolderOnlyOurOwnViewerInTmpIsSentTo)
{
    const QByteArray runtimeFolder = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", runtimeFolder); });
    TraceViewer viewer("/tmp");
    TraceMessage("shared folder");
    EXPECT_EQ(viewer.TakeLines(), Texts({"shared folder"}));

    if (geteuid() != 0)
        GTEST_SKIP() << "Only root can hand the viewer's name to another user.";
    ASSERT_EQ(chown(viewer.Path().c_str(), 65534, 65534), 0);
    TraceMessage("for nobody else");
    EXPECT_EQ(viewer.TakeLines(), Texts());
}

} // namespace
