#include "lib/Mbm/Trace.h"

#include "tests/support/Support.h"
#include "tests/support/TraceViewer.h"

#include <cerrno>
#include <thread>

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

} // namespace
