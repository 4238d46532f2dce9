#include "platform/SerialPort.h"

#include "tests/support/Support.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>

using testing::AllOf;
using testing::HasSubstr;

namespace {

const QByteArray kRequest = Hex("01 04 03 F1 00 01 60 7D");

void Open(SerialPort& port, const sim::Line& line, int baudRate = 9600)
{
    port.Configure(PortOf(line), baudRate);
    port.Open();
}

TEST(SerialPort, AFailedOpenNamesThePortAndTheReason)
{
    sim::Line line;
    SerialPort first;
    SerialPort second;
    Open(first, line);
    EXPECT_THAT(ErrorText<PortError>([&] { Open(second, line); }),
                AllOf(HasSubstr(line.Path()), HasSubstr("in use")));
    EXPECT_FALSE(second.IsOpen());

    first.Close();
    Open(second, line);
    EXPECT_THAT(ErrorText<PortError>([&] { second.Configure("/no/such/port", 9600); }),
                AllOf(HasSubstr("/no/such/port"), HasSubstr("No such file")));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_THROW(Open(first, line, 0), PortError);
}

TEST(SerialPort, AnOpenPortTakesANewRateOrNameAtOnce)
{
    sim::Line line;
    sim::Line otherLine;
    SerialPort port;
    Open(port, line);
    for (const int rate : {115200, 12345, 9600}) {
        port.Configure(PortOf(line), rate);
        EXPECT_EQ(port.Write(kRequest), 8);
        EXPECT_EQ(line.Frames().back().baudRate, rate);
    }
    EXPECT_THROW(port.Configure(PortOf(line), 0), PortError);
    EXPECT_EQ(port.BaudRate(), 9600);

    port.Configure(PortOf(otherLine), 19200);
    port.Write(kRequest);
    port.Close();
    ASSERT_EQ(otherLine.Frames().size(), 1U);
    EXPECT_TRUE(otherLine.Frames()[0].intact);
    EXPECT_EQ(line.Frames().size(), 3U);
}

TEST(SerialPort, BytesThatArriveDuringAWriteAreNoSignOfALostDevice)
{
    sim::Line line;
    SerialPort port;
    Open(port, line, 4'000'000);
    const std::jthread noise([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            line.SendNoise({0x55});
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(port.Write(kRequest), 8) << i;
}

// The wait before a frame for the line to fall quiet, while another end keeps it busy with a byte every
// millisecond. The silence is a hundred of those, so that a loaded machine does not let the line fall quiet,
// and the bounds on the time that a write takes lie far from the silence and the patience, so that they tell
// which ended its wait.
TEST(SerialPort, AWriteWaitsForSilenceUntilThePatienceOrTheEndOfThePort)
{
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    enum class During { Nothing, Close, Unplug };
    const struct {
        const char* what;
        bool busy;
        During during;
        LineGap gap;
        int written;
        Clock::duration atLeast;
        Clock::duration under;
    } cases[] = {
        // A fresh port has heard nothing, so even a long silence has passed.
        {"a quiet line: the frame goes at once", false, During::Nothing, {5s, 20s}, 8, 0s, 2s},
        {"a busy line, then a close: the write gives up", true, During::Close, {100ms, 20s}, 0, 0s, 2s},
        {"a busy line, then an unplug: the write gives up", true, During::Unplug, {100ms, 20s}, 0, 0s, 2s},
        {"busy throughout: the frame goes at patience", true, During::Nothing, {100ms, 500ms}, 8, 500ms, 2s},
    };
    for (const auto& [what, busy, during, gap, written, atLeast, under] : cases) {
        SCOPED_TRACE(what);
        sim::Line line;
        std::atomic<int> received = 0;
        SerialPort port(
            {[&](const QByteArray& block) { received += static_cast<int>(block.size()); }, nullptr});
        Open(port, line);
        std::jthread noise([&, busy = busy](const std::stop_token& stop) {
            while (busy && !stop.stop_requested()) {
                line.SendNoise({0x55});
                std::this_thread::sleep_for(1ms);
            }
        });
        ASSERT_TRUE(!busy || WaitUntil([&] { return received > 0; }));

        const auto start = Clock::now();
        auto write = std::async(std::launch::async, [&, gap = gap] { return port.Write(kRequest, gap); });
        if (during != During::Nothing) {
            // Well inside the wait, which only the patience would end.
            std::this_thread::sleep_for(50ms);
            ASSERT_EQ(write.wait_for(0s), std::future_status::timeout);
            during == During::Close ? port.Close() : line.Unplug();
        }
        write.wait_until(start + under);
        const auto took = Clock::now() - start;
        // Quiet ends a wait that is still running, so that a row that fails does not hang.
        noise.request_stop();
        EXPECT_LT(took, under);
        EXPECT_GE(took, atLeast);
        EXPECT_EQ(write.get(), written);
        EXPECT_EQ(line.Frames().size(), written > 0 ? 1U : 0U);
    }
}

TEST(SerialPort, ReleasesADeviceThatDisappearsAndOpensItAgain)
{
    const auto openFiles = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
    };
    sim::Line line;
    line.AddNode(1);
    std::atomic<int> closings = 0;
    std::atomic<qsizetype> received = 0;
    SerialPort port({[&](const QByteArray& block) { received += block.size(); }, [&] { ++closings; }});
    line.Unplug();
    port.Close();
    const auto withoutDevice = openFiles();
    line.Plug();
    Open(port, line);

    line.Unplug();
    ASSERT_TRUE(WaitUntil([&] { return closings == 1 && openFiles() == withoutDevice; }));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Write(kRequest), 0);
    EXPECT_THROW(port.Open(), PortError);
    EXPECT_THROW(port.ThrowIfLost(), PortError);

    line.Plug();
    port.Open();
    EXPECT_NO_THROW(port.ThrowIfLost());
    EXPECT_EQ(port.Write(kRequest), 8);
    EXPECT_TRUE(WaitUntil([&] { return received == 7; }));
    EXPECT_EQ(closings, 1);
}

} // namespace
