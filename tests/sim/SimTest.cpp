#include "tests/sim/Line.h"
#include "tests/support/Libmodbus.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <chrono>

#include <unistd.h>

using testing::ElementsAre;

namespace {

// A master that we did not write, so that the simulated line is known to speak Modbus and not our dialect.
TEST(SimulatedLine, ServesALibmodbusMaster)
{
    sim::Line line;
    line.AddNode(1);
    line.AddNode(16, "ZRK-4TQW-USB");
    line.WithNode(16, [](sim::Node& node) { node.inputs.set(0).set(9).set(27); });
    const LibmodbusMaster master(line.Path(), 9600, 16);

    std::uint16_t words[50] = {};
    ASSERT_EQ(modbus_read_input_registers(master, 104, 6, words), 6);
    EXPECT_THAT(std::vector(words, words + 6), ElementsAre(0x5A52, 0x4B2D, 0x3454, 0x5157, 0x2D55, 0x5342));

    const std::uint16_t step[] = {0x8100, 0x03E8};
    ASSERT_EQ(modbus_write_registers(master, 846, 2, step), 2);
    ASSERT_EQ(modbus_write_register(master, 849, 0x1234), 1);
    ASSERT_EQ(modbus_read_registers(master, 800, 50, words), 50);
    EXPECT_THAT(std::vector(words + 45, words + 50), ElementsAre(0xFFFF, 0x8100, 0x03E8, 0xFFFF, 0x1234));
    EXPECT_EQ(line.WithNode(1, [](sim::Node& node) { return node.holding[849]; }), 0xFFFF);

    std::uint8_t bits[28] = {};
    ASSERT_EQ(modbus_write_bit(master, 7, 1), 1);
    ASSERT_EQ(modbus_read_bits(master, 2, 8, bits), 8);
    EXPECT_THAT(std::vector(bits, bits + 8), ElementsAre(0, 0, 0, 0, 0, 1, 0, 0));
    ASSERT_EQ(modbus_read_input_bits(master, 0, 28, bits), 28);
    EXPECT_EQ(std::count(bits, bits + 28, 1), 3);
    EXPECT_TRUE(bits[0] && bits[9] && bits[27]);

    EXPECT_EQ(modbus_read_registers(master, 849, 2, words), -1);
    EXPECT_EQ(errno, EMBXILADD);
    EXPECT_EQ(line.Frames().size(), 8U);
}

TEST(SimulatedLine, NodesFollowBothBaudCommandsAndHearOnlyTheirOwnRate)
{
    sim::Line line;
    line.AddNode(1);
    line.AddNode(2, sim::kModels[0], 115200);
    const auto send = [&](int rate, std::vector<std::uint8_t> request) {
        const LibmodbusMaster master(line.Path(), rate, 1);
        modbus_send_raw_request(master, request.data(), static_cast<int>(request.size()));
        const auto rateOf = [](sim::Node& node) { return node.baudRate; };
        return std::pair(line.WithNode(1, rateOf), line.WithNode(2, rateOf));
    };

    EXPECT_EQ(send(9600, {0x80, 0x86, 0, 0, 0x0B, 0x03}), std::pair(38400, 115200));
    EXPECT_EQ(send(9600, {0x80, 0x86, 0, 0, 0x0B, 0x01}), std::pair(38400, 115200));
    EXPECT_EQ(send(38400, {0x7D, 0x06, 0, 0, 0x0B, 0x06}), std::pair(115200, 115200));
    EXPECT_EQ(send(115200, {0x7D, 0x06, 0, 0, 0x0B, 0x03}), std::pair(19200, 19200));
}

TEST(SimulatedLine, WithWireTimeBytesTakeTheirTimeAndFramesKnowTheSilenceBeforeThem)
{
    using namespace std::chrono;
    sim::Line line;
    line.AddNode(1);
    line.TakeWireTime(true);
    const LibmodbusMaster master(line.Path(), 9600, 1);

    // The master writes as soon as the reply is in, which the line does not bring before its last byte would
    // have come; so the silence before the next frame is never negative.
    std::uint16_t word = 0;
    ASSERT_EQ(modbus_read_input_registers(master, 1009, 1, &word), 1);

    // Two frames in one write leave one right behind the other.
    const std::uint8_t twoStops[] = {0x80, 0x85, 0x00, 0x0B, 0xFF, 0x00, 0xE2, 0x37,
                                     0x80, 0x85, 0x00, 0x0B, 0xFF, 0x00, 0xE2, 0x37};
    ASSERT_EQ(write(modbus_get_socket(master), twoStops, sizeof twoStops), 16);

    const std::vector<sim::Frame> frames = line.Frames();
    ASSERT_EQ(frames.size(), 3U);
    EXPECT_FALSE(frames[0].silence);
    EXPECT_TRUE(frames[1].intact);
    EXPECT_GT(frames[1].silence, microseconds(0)); // after the reply
    EXPECT_EQ(frames[2].silence, microseconds(0));
}

class SimulatedNode : public testing::Test {
protected:
    void Command(std::uint8_t command, std::uint8_t argument)
    {
        node.Receive({1, 6, 0, 0, command, argument});
    }
    int RunWord() const { return node.InputRegister(1014); }

    sim::Node node{1, sim::kModels[0]};
};

TEST_F(SimulatedNode, ManualMovesShowInTheStatusRegisters)
{
    Command(0x04, 0x20); // X at speed 2, which is 1000
    Command(0x01, 0x10); // counter-clockwise
    node.Advance(0.5);
    EXPECT_EQ(node.InputRegister(1000) << 16 | node.InputRegister(1001), 0xFFFE0C);
    EXPECT_EQ(node.InputRegister(1004), 1000);
    EXPECT_EQ(RunWord(), 0x02);
    EXPECT_TRUE(node.Coil(4));

    Command(0x05, 0x01);
    Command(0x06, 0x01);
    node.Receive({1, 16, 0, 1, 0, 4, 8, 0x72, 0x02, 0, 0, 0, 0x01, 0x86, 0xA0}); // Y by 100000
    EXPECT_EQ(RunWord(), 0x11);
    node.Advance(1000);
    EXPECT_EQ(std::pair(node.x.position, node.y.position), std::pair(0.0, 100000.0));
    EXPECT_EQ(RunWord(), 0);
}

TEST_F(SimulatedNode, RunsPausesAndResumesAProgram)
{
    node.SetStep(3, 0x06020000, 0xFFFFFFFF); // REP 2
    node.SetStep(4, 0x800001F4, 0xFFFFFFFF); // INC 500, which takes a second
    node.SetStep(5, 0x07000000, 0xFFFFFFFF); // RPE
    node.SetStep(6, 0x08000000, 0xFFFFFFFF); // END
    node.Receive({0x80, 0x90, 0, 1, 0, 2, 4, 0x51, 0x01, 0x03, 0xFF});
    node.Advance(0.5);
    EXPECT_EQ(RunWord(), 0x04);

    Command(0x08, 0x01);
    node.Advance(10);
    EXPECT_EQ(node.InputRegister(1006), 4);
    Command(0x0A, 0x01);
    node.Advance(10);
    EXPECT_EQ(node.x.position, 1000);
    EXPECT_EQ(node.InputRegister(1006), 6);
    EXPECT_EQ(RunWord(), 0);
}

TEST_F(SimulatedNode, AnErrorStopsTheAxisUntilReset)
{
    node.holding[1000] = 0x20; // software limit on, at 100
    node.holding[1113] = 0;
    node.holding[1114] = 100;
    Command(0x01, 0x22);
    node.Advance(1);
    EXPECT_EQ(node.x.position, 100);
    EXPECT_EQ(node.InputRegister(1013), 0x0001);

    node.Receive({0x80, 0x85, 0, 11, 0xFF, 0});
    Command(0x01, 0x11);
    EXPECT_EQ(node.InputRegister(1013), 0x1011);
    EXPECT_TRUE(node.Coil(5) && node.Coil(9));
    EXPECT_EQ(RunWord(), 0);

    Command(0x0C, 0x01);
    EXPECT_EQ(node.InputRegister(1013), 0);
}

} // namespace
