#include "platform/KvThread.h"

#include "tests/support/Windows.h"

#include <future>

namespace {

TEST(KvThread, AStopReleasesAPendingHandOverWithoutRunningIt)
{
    std::atomic<int> asked = 0;
    int ran = 0;
    TKvThread thread;
    thread.OnExecute = [&](TKvExecuteThread& worker) {
        while (!worker.Terminated()) {
            ++asked;
            worker.Synchronize([&] { ++ran; });
        }
    };
    thread.Start();
    ASSERT_TRUE(PumpUntil([&] { return ran > 0; }));
    ASSERT_TRUE(WaitUntil([&] { return asked > ran; }));

    const int ranBefore = ran;
    thread.Stop();
    EXPECT_TRUE(thread.WaitForEnd(20'000));
    EXPECT_TRUE(thread.GetRuning());
    EXPECT_TRUE(PumpUntil([&] { return !thread.GetRuning(); }));
    EXPECT_EQ(ran, ranBefore);
}

TEST(KvThread, AStartWhileTheOldWorkerIsEndingTakesEffectAfterIt)
{
    std::promise<void> slowRead;
    const std::shared_future<void> readEnded = slowRead.get_future();
    std::atomic<int> runs = 0;
    TKvThread thread;
    thread.OnExecute = [&](TKvExecuteThread& worker) {
        ++runs;
        readEnded.wait();
        worker.Idle(600'000);
    };
    thread.Start();
    thread.Stop();
    EXPECT_FALSE(thread.WaitForEnd(1));
    thread.Start();
    slowRead.set_value();
    EXPECT_TRUE(PumpUntil([&] { return runs == 2; }));

    thread.Stop();
    thread.Start();
    thread.Stop();
    EXPECT_TRUE(PumpUntil([&] { return !thread.GetRuning(); }));
    EXPECT_EQ(runs, 2);
}

} // namespace
