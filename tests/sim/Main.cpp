// zrk-sim [nodes]: prints the path of a simulated line with that many nodes, each holding a small program,
// and serves it at 9600 baud until interrupted.

#include "tests/sim/Line.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

void StoreDemoProgram(sim::Node& node)
{
    node.SetStep(0, 0x06030000, 0x06030000); // REP 3
    node.SetStep(1, 0x85000FA0, 0x830007D0); // ABS 4000 and 2000
    node.SetStep(2, 0x090001F4, 0x090001F4); // TIM 500
    node.SetStep(3, 0x84FFF060, 0x82FFF830); // INC -4000 and -2000
    node.SetStep(4, 0x07000000, 0x07000000); // RPE
    node.SetStep(5, 0x08000000, 0x08000000); // END
}

} // namespace

int main(int argc, char** argv)
{
    char* rest = nullptr;
    const long count = argc > 1 ? std::strtol(argv[1], &rest, 10) : 1;
    if (argc > 2 || (rest && *rest) || count < 1 || count > 16) {
        std::fputs("usage: zrk-sim [number of nodes, 1 to 16]\n", stderr);
        return 2;
    }

    // Blocked before the line starts its thread, so that only the wait below takes them.
    sigset_t endings;
    sigemptyset(&endings);
    for (const int ending : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&endings, ending);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    sim::Line line;
    for (int id = 1; id <= count; ++id) {
        line.AddNode(id, count == 1 ? "ZRK-4TQK-USB" : "ZRK-4TQK-485");
        line.WithNode(id, StoreDemoProgram);
    }
    std::puts(line.Path().c_str());
    std::fflush(stdout);

    // Nobody reads the record here, so it must not grow.
    const timespec interval{10, 0};
    while (sigtimedwait(&endings, nullptr, &interval) < 0)
        line.TakeFrameTexts();
    return 0;
}
