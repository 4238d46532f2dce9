#include "platform/SerialPort.h"

#include "tests/support/Support.h"

#include <atomic>
#include <filesystem>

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
