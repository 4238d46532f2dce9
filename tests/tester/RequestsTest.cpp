// The requests and the reply checks, without a window.

#include "lib/Mbm/ModbusFrame.h"
#include "tester/MessageLog.h"
#include "tester/TestRequests.h"
#include "tests/support/Support.h"

#include <QThread>

#include <thread>

using namespace std::chrono_literals;

namespace {

QByteArray Read(int node, int type)
{
    QByteArray frame = "untouched";
    EXPECT_EQ(MakeReadRequest(TClsModbusMap(), node, type, frame), 1);
    return frame;
}

TEST(Requests, EachReadTypeAsksForItsRegisters)
{
    EXPECT_EQ(Read(1, 0), Hex("01 01 00 02 00 08 9C 0C"));
    EXPECT_EQ(Read(1, 1), Hex("01 02 00 00 00 1C 79 C3"));
    EXPECT_EQ(Read(1, 2), Hex("01 04 00 64 00 0A 31 D2"));
    EXPECT_EQ(Read(1, 3), Hex("01 04 03 E8 00 08 71 BC"));
    EXPECT_EQ(Read(1, 4), Hex("01 04 03 F2 00 05 91 BE"));
    EXPECT_EQ(Read(1, 5), Hex("01 04 03 F1 00 01 60 7D"));
    EXPECT_EQ(Read(16, 5), Hex("10 04 03 F1 00 01 63 3C"));

    QByteArray frame = "untouched";
    for (const int type : {-1, 6}) {
        EXPECT_EQ(MakeReadRequest(TClsModbusMap(), 1, type, frame), 0);
        EXPECT_EQ(frame, "untouched");
    }
}

TEST(Requests, TheEepromSetAddsBothProgramsInBlocksAndTheThreeSettingsBlocks)
{
    const QList<QByteArray> normal = NodeRequests(TClsModbusMap(), 2, false);
    ASSERT_EQ(normal.size(), 5);
    EXPECT_EQ(normal[4], Hex("02 04 03 F2 00 05 91 8D"));

    const QList<QByteArray> all = NodeRequests(TClsModbusMap(), 1, true);
    ASSERT_EQ(all.size(), 24);
    EXPECT_EQ(all.mid(0, 5), NodeRequests(TClsModbusMap(), 1, false));
    EXPECT_EQ(all[5], Hex("01 03 00 32 00 32 65 D0"));  // X steps 0-24
    EXPECT_EQ(all[6], Hex("01 03 01 C2 00 32 64 1F"));  // Y steps 0-24
    EXPECT_EQ(all[20], Hex("01 03 03 20 00 32 C5 91")); // Y steps 175-199
    EXPECT_EQ(all[21], Hex("01 03 03 E8 00 02 44 7B"));
    EXPECT_EQ(all[22], Hex("01 03 04 1C 00 0A 05 3B"));
    EXPECT_EQ(all[23], Hex("01 03 04 4E 00 26 A5 37"));
    EXPECT_EQ(ExpectedReplyLength(all[5]), 105);
    EXPECT_EQ(ExpectedReplyLength(all[23]), 81);
}

TEST(Requests, EveryFailedCheckAddsItsSuffixAndTheLastOneDecides)
{
    const QByteArray request = Hex("01 04 03 F1 00 01 60 7D");
    const struct {
        const char* received;
        TWaitResult result;
        const char* line;
    } cases[] = {
        {"01 04 02 00 00 B9 30", wrOk, "Rx : 01 04 02 00 00 B9 30 "},
        {"", wrTimeout, "Rx :  -> Timeout"},
        {"01 84 04 42 C3", wrSizeError, "Rx : 01 84 04 42 C3  -> Size Error"},
        {"01 04 02 00 00 B9 30 01", wrSizeError, "Rx : 01 04 02 00 00 B9 30 01  -> Size Error"},
        {"02 04 02 00 00 B9 30", wrCrcError, "Rx : 02 04 02 00 00 B9 30  -> ID Error -> CRC Error"},
        {"02 03 02 00 00 00 00", wrCrcError,
         "Rx : 02 03 02 00 00 00 00  -> ID Error -> Function Error -> CRC Error"},
        {"01 03 02 00 00 B8 44", wrFunctionError, "Rx : 01 03 02 00 00 B8 44  -> Function Error"},
        {"05 04 02 00 00 48 F0", wrIdError, "Rx : 05 04 02 00 00 48 F0  -> ID Error"},
    };
    for (const auto& [received, result, line] : cases) {
        SCOPED_TRACE(received);
        const TWaitOutcome outcome = JudgeReply(request, Hex(received));
        EXPECT_EQ(outcome.result, result);
        EXPECT_EQ(outcome.line, line);
    }
    EXPECT_EQ(TxLine(request), "Tx : 01 04 03 F1 00 01 60 7D ");
}

TEST(Requests, TheBaudChangeFrameHasTheToolsOwnRateCodes)
{
    const std::pair<int, const char*> frames[] = {{9600, "7D 06 00 00 0B 01 44 C6"},
                                                  {19200, "7D 06 00 00 0B 03 C5 07"},
                                                  {38400, "7D 06 00 00 0B 04 84 C5"},
                                                  {57600, "7D 06 00 00 0B 05 45 05"},
                                                  {115200, "7D 06 00 00 0B 06 05 04"}};
    for (const auto& [rate, frame] : frames)
        EXPECT_EQ(BaudChangeFrame(rate), Hex(frame)) << rate;
    EXPECT_EQ(BaudChangeFrame(4800), std::nullopt);
}

class ReplyWait : public testing::Test {
protected:
    // Returns what arrived and how long the wait took, in milliseconds.
    std::pair<QByteArray, double> Await(
        int timeoutMs, const std::function<bool()>& gone = [] { return false; })
    {
        const auto start = std::chrono::steady_clock::now();
        const QByteArray received = AwaitReply(
            buffer, request, timeoutMs, [this] { ++pumps; }, gone);
        return {received,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count()};
    }

    void SendLater(const char* bytes, std::chrono::milliseconds delay)
    {
        sender = std::jthread([this, bytes, delay] {
            std::this_thread::sleep_for(delay);
            buffer.Append(Hex(bytes));
        });
    }

    TRxBuffer buffer;
    const QByteArray request = Hex("01 04 03 F1 00 01 60 7D");
    int pumps = 0;
    std::jthread sender;
};

TEST_F(ReplyWait, EndsWhenTheExpectedBytesArriveAndPumpsMeanwhile)
{
    SendLater("01 04 02 00 00 B9 30", 100ms);
    const auto [received, ms] = Await(5000);
    EXPECT_EQ(received, Hex("01 04 02 00 00 B9 30"));
    EXPECT_LT(ms, 2000);
    // At most 10 ms apart: a quick wait would otherwise starve Stop.
    EXPECT_GE(pumps, 5);
    EXPECT_TRUE(buffer.Take().isEmpty());
}

TEST_F(ReplyWait, MoreBytesThanExpectedWaitForTheTimeoutAndLateOnesCountTowardTheNextReply)
{
    buffer.Append(Hex("01 04 02 00 00 B9 30 01"));
    const auto [received, ms] = Await(150);
    EXPECT_EQ(received.size(), 8);
    EXPECT_GT(ms, 150);

    SendLater("01 04 02", 250ms);
    EXPECT_TRUE(Await(150).first.isEmpty());
    sender.join();
    buffer.Append(Hex("00 00"));
    EXPECT_EQ(Await(150).first, Hex("01 04 02 00 00"));
}

TEST_F(ReplyWait, ALineThatHasGoneEndsTheWaitAtOnce)
{
    buffer.Append(Hex("01 04"));
    buffer.Wake();
    const auto [received, ms] = Await(60'000, [] { return true; });
    EXPECT_EQ(received, Hex("01 04"));
    EXPECT_LT(ms, 1000);
}

// A wait sleeps up to 10 ms between pumps; one that a stale wake-up kept awake would pump without end.
TEST_F(ReplyWait, AWakeUpEndsOneSleepOfTheWaitUnderWayAndNoneOfALaterWait)
{
    buffer.Wake();
    EXPECT_TRUE(Await(100).first.isEmpty());
    EXPECT_LE(pumps, 3 * 100 / 10);

    pumps = 0;
    sender = std::jthread([this] {
        std::this_thread::sleep_for(50ms);
        buffer.Wake();
    });
    EXPECT_TRUE(Await(200).first.isEmpty());
    EXPECT_LE(pumps, 3 * 200 / 10);
}

TEST(MessageLog, ShowsTheNewestFirstAndDeletesAnyRows)
{
    TMessageLog log;
    for (int line = 0; line < 10; ++line)
        log.Add("line " + QString::number(line));
    EXPECT_EQ(log.rowCount(), 10);
    EXPECT_EQ(log.Line(0), "line 9");
    EXPECT_EQ(log.data(log.index(9)).toString(), "line 0");

    log.Remove({0, 2, 3, 9, 3, 42});
    QStringList left;
    for (int row = 0; row < log.rowCount(); ++row)
        left.append(log.Line(row));
    EXPECT_EQ(left, QStringList({"line 8", "line 5", "line 4", "line 3", "line 2", "line 1"}));
    log.Add("노드 −> 한국어");
    EXPECT_EQ(log.Line(0), "노드 −> 한국어");
    EXPECT_EQ(log.Line(6), "line 1");

    log.Clear();
    EXPECT_EQ(log.rowCount(), 0);
    EXPECT_EQ(log.Footprint(), 0);
}

} // namespace
