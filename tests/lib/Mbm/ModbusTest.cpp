#include "lib/Mbm/ClsModbus.h"

#include "tests/support/Libmodbus.h"
#include "tests/support/Support.h"
#include "tests/support/TraceViewer.h"

#include <QCoreApplication>
#include <QTimer>

#include <numeric>

using sim::Fault;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;

namespace {

// For waits that must not run out, and for those that must while a prompt reply still gets in.
constexpr int kPatientMs = 30'000;
constexpr int kBriefMs = 300;

const std::string kProbe = "01 04 03 F1 00 01";
const std::string kEmergencyStop = "80 85 00 0B FF 00";

class Link : public testing::Test {
protected:
    Link()
    {
        line.AddNode(1);
        link.SetPort(PortOf(line), 9600);
        link.Timeout = kPatientMs;
        link.Open();
    }

    TModbusResult Probe() { return link.ReadData(1, fnReadInputRegisters, 1009, 1, reply); }
    TModbusResult Write() { return link.WriteData(1, fnWriteRegister, 1105, 200); }
    TModbusResult EmergencyStop() { return link.WriteData(kBroadcastSlave, fnBroadcastCoil, 11, kCoilOn); }

    // Runs the handler as a click would: from the message loop, inside the next reply wait.
    void WhilePumping(const std::function<void()>& handler)
    {
        link.PumpMessages = true;
        QTimer::singleShot(0, &context, handler);
    }

    RecordedPauses pauses;
    sim::Line line;
    TClsModbus link;
    QByteArray reply = "untouched";
    QObject context;
};

TEST_F(Link, ReadSendsOneFrameAfterItsPauseAndReturnsTheDataBytes)
{
    TraceViewer viewer;
    EXPECT_EQ(link.ReadData(1, fnReadInputRegisters, 100, 10, reply), mrOk);
    EXPECT_EQ(reply, "20260115ZRK-4TQK-485");
    ASSERT_EQ(line.Frames().size(), 1U);
    EXPECT_EQ(line.Frames()[0].bytes, sim::Bytes({0x01, 0x04, 0x00, 0x64, 0x00, 0x0A, 0x31, 0xD2}));
    EXPECT_THAT(pauses.Take(), ElementsAre(50));
    EXPECT_THAT(
        viewer.TakeLines(),
        ElementsAre(MatchesRegex(R"(Tx : 01 04 00 64 00 0A 31 D2 \|[0-9]+\|TClsModbus::ReadData\|.*)"),
                    MatchesRegex(R"(Rx : 01 04 14 (.. ){22}\|[0-9]+\|TClsModbus::Query\|.*\.cpp)")));

    EXPECT_EQ(Write(), mrOk);
    EXPECT_THAT(pauses.Take(), IsEmpty());
}

struct Failure {
    const char* name;
    Fault fault;
    TModbusResult result;
    const char* rxLine;
};

class FailingLink : public Link, public testing::WithParamInterface<Failure> {};

TEST_P(FailingLink, TriesThreeTimesAndReportsTheFailure)
{
    const Failure& failure = GetParam();
    TraceViewer viewer;
    link.Timeout = kBriefMs;
    line.Misbehave({failure.fault});

    EXPECT_EQ(Probe(), failure.result);
    EXPECT_EQ(reply, "untouched");
    EXPECT_EQ(line.TakeFrameTexts(), Texts(3, kProbe));
    const auto rx = MatchesRegex(failure.rxLine);
    const std::string again = "Error, Send data again";
    EXPECT_THAT(viewer.TakeTexts(),
                ElementsAre("Tx : " + kProbe + " 60 7D ", rx, again, rx, again, rx, again));

    EXPECT_EQ(Write(), failure.result);
    EXPECT_EQ(line.TakeFrameTexts(), Texts(3, "01 06 04 51 00 C8"));
    EXPECT_THAT(viewer.TakeTexts(),
                ElementsAre("Start Write Data", HasSubstr("Tx : 01 06"), HasSubstr("Rx"), again,
                            HasSubstr("Rx"), again, HasSubstr("Rx"), again, "End Write Data"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailingLink,
    testing::Values(Failure{"Silence", Fault::Silence, mrTimeout, "Rx :  -> Timeout"},
                    Failure{"Id", Fault::WrongId, mrIdError, "Rx : 21 04 (.. ){5} -> ID Error"},
                    Failure{"Function", Fault::WrongFunction, mrFunctionError,
                            "Rx : (.. ){7} -> Function Error"},
                    Failure{"Short", Fault::Short, mrSizeError, "Rx : (.. ){6} -> Size Error"},
                    Failure{"Long", Fault::Long, mrSizeError, "Rx : (.. ){8} -> Size Error"},
                    Failure{"Exception", Fault::Exception, mrSizeError, "Rx : 01 84 (.. ){3} -> Size Error"},
                    Failure{"Crc", Fault::WrongCrc, mrCrcError, "Rx : (.. ){7} -> CRC Error"}),
    [](const auto& each) { return each.param.name; });

TEST_F(Link, TheLastAttemptDecides)
{
    line.Misbehave({Fault::WrongCrc, 2});
    EXPECT_EQ(Probe(), mrOk);
    EXPECT_EQ(reply, Hex("00 01"));

    line.Misbehave({Fault::WrongCrc, 2});
    line.Misbehave({Fault::WrongId, 1});
    EXPECT_EQ(Write(), mrIdError);
    EXPECT_EQ(line.Frames().size(), 6U);
}

TEST_F(Link, TakesALateOrSplitReplyAndDropsOlderBytes)
{
    line.Misbehave({Fault::Late, 1});
    line.Misbehave({Fault::Split, 1});
    for (int i = 0; i < 2; ++i) {
        link.OnRxBuf(Hex("01 04 02"));
        EXPECT_EQ(Probe(), mrOk);
    }
    EXPECT_EQ(line.TakeFrameTexts(), Texts(2, kProbe));
}

TEST_F(Link, AClosedPortDoesNothing)
{
    TraceViewer viewer;
    EXPECT_TRUE(link.IsBaudChanged("other", 19200));
    EXPECT_FALSE(link.IsBaudChanged("other", 9600));
    EXPECT_FALSE(link.Close());
    EXPECT_FALSE(link.IsBaudChanged("other", 19200));

    EXPECT_EQ(Probe(), mrPortClosed);
    EXPECT_EQ(Write(), mrPortClosed);
    EXPECT_EQ(EmergencyStop(), mrPortClosed);
    EXPECT_THAT(viewer.TakeLines(), IsEmpty());
    EXPECT_THAT(pauses.Take(), IsEmpty());
    EXPECT_THAT(line.Frames(), IsEmpty());
}

TEST_F(Link, RefusesARegisterWriteWithUnsoundCounts)
{
    const std::vector<std::uint16_t> values(200, 0x0102);
    for (const auto& [count, bytes] : {std::pair(2, 2), {2, 6}, {0, 0}, {124, 248}, {130, 4}})
        EXPECT_EQ(link.WriteData(1, fnWriteRegisters, 50, 0, count, bytes, values.data()), mrPortClosed);
    EXPECT_THAT(line.Frames(), IsEmpty());

    EXPECT_EQ(link.WriteData(1, fnWriteRegisters, 50, 0, 123, 246, values.data()), mrOk);
    EXPECT_EQ(line.Frames().at(0).bytes.size(), 255U);
}

TEST_F(Link, ABroadcastGoesOutOnceAndAwaitsNoReply)
{
    TraceViewer viewer;
    const std::uint16_t values[] = {0x5101, 0x05FF};
    EXPECT_EQ(link.WriteData(128, 144, 1, 0, 2, 4, values), mrPortClosed);
    EXPECT_EQ(link.WriteData(128, 134, 0, 0x0B01), mrPortClosed);
    link.Close();

    EXPECT_EQ(line.TakeFrameTexts(), Texts({"80 90 00 01 00 02 04 51 01 05 FF", "80 86 00 00 0B 01"}));
    EXPECT_THAT(viewer.TakeTexts(),
                ElementsAre("Start Write Data", HasSubstr("Tx : 80 90"),
                            "Broadcast command, do not need a response", "End Write Data", "Start Write Data",
                            "Tx : 80 86 00 00 0B 01 50 F5 ", "Broadcast command, Do not need a response",
                            "End Write Data"));
}

TEST_F(Link, ABroadcastWaitsForSilenceButNotForEver)
{
    // Each pause is noted with the number of frames on the line so far.
    std::vector<std::pair<int, std::size_t>> seen;
    int noisyGaps = 2;
    const PauseOverride noise([&](int milliseconds) {
        seen.emplace_back(milliseconds, line.Frames().size());
        if (noisyGaps-- > 0)
            link.OnRxBuf("x");
    });
    EmergencyStop();
    EXPECT_EQ(seen, decltype(seen)({{5, 0}, {5, 0}, {5, 0}, {5, 1}}));

    noisyGaps = 1'000'000;
    EmergencyStop();
    EXPECT_LT(seen.size(), 100U);
    EXPECT_EQ(line.TakeFrameTexts(), Texts(2, kEmergencyStop));
}

TEST_F(Link, InsideAnotherRequestOnlyBroadcastsGoOut)
{
    link.Timeout = kBriefMs;
    line.Misbehave({Fault::Silence});
    WhilePumping([&] {
        EXPECT_EQ(Probe(), mrPortClosed);
        EXPECT_EQ(Write(), mrPortClosed);
        EmergencyStop();
        link.WriteData(kBroadcastSlave, fnBroadcastRegister, 0, 0x0501);
        // Already on the line, should this handler go on to show a message box.
        EXPECT_EQ(line.Frames().size(), 3U);
    });

    EXPECT_EQ(Probe(), mrTimeout);
    EXPECT_EQ(line.TakeFrameTexts(), Texts({kProbe, kEmergencyStop, "80 86 00 00 05 01", kProbe, kProbe}));
    EXPECT_THAT(pauses.Take(), ElementsAre(50, 5, 5, 5, 5));
}

TEST_F(Link, ANestedBroadcastLetsTheReplyUnderWayFinish)
{
    TraceViewer viewer;
    line.Misbehave({Fault::Split, 1});
    WhilePumping([&] { EmergencyStop(); });

    EXPECT_EQ(Probe(), mrOk);
    EXPECT_EQ(reply, Hex("00 01"));
    EXPECT_EQ(line.TakeFrameTexts(), Texts({kProbe, kEmergencyStop}));
    EXPECT_THAT(viewer.TakeTexts(),
                ElementsAre(HasSubstr("Tx : 01"), "Start Write Data", HasSubstr("Rx : 01"),
                            HasSubstr("Tx : 80"), HasSubstr("Broadcast"), "End Write Data"));
}

TEST_F(Link, OnlyTheUiThreadPumpsAndOnlyWhenAsked)
{
    int handled = 0;
    WhilePumping([&] { ++handled; });
    std::thread([&] {
        const QObject own;
        QTimer::singleShot(0, &own, [&] { handled += 100; });
        EXPECT_EQ(Probe(), mrOk);
    }).join();
    link.PumpMessages = false;
    EXPECT_EQ(Probe(), mrOk);
    EXPECT_EQ(handled, 0);

    link.PumpMessages = true;
    EXPECT_EQ(Probe(), mrOk);
    EXPECT_EQ(handled, 1);
}

TEST_F(Link, KeepsPumpingWhileItWaitsAndEndsWhenAHandlerClosesThePort)
{
    link.Timeout = 10 * 60'000;
    line.Misbehave({Fault::Silence});
    WhilePumping([&] { QTimer::singleShot(30, &context, [&] { link.Close(); }); });
    EXPECT_EQ(Probe(), mrPortClosed);
    EXPECT_EQ(line.TakeFrameTexts(), Texts({kProbe}));
}

TEST_F(Link, AfterUnpluggingRequestsFailAndABroadcastRaises)
{
    link.Timeout = 10 * 60'000;
    line.Misbehave({Fault::Unplug, 1});
    EXPECT_EQ(Probe(), mrPortClosed);
    EXPECT_FALSE(link.IsConnected());
    EXPECT_EQ(Probe(), mrPortClosed);
    EXPECT_EQ(Write(), mrPortClosed);
    EXPECT_THAT(ErrorText<PortError>([&] { EmergencyStop(); }), HasSubstr(line.Path()));
    link.Close();
    EXPECT_NO_THROW(EmergencyStop());

    // Unplugged in the middle of the broadcast; the error must not leave the line taken.
    line.Plug();
    link.Open();
    {
        const PauseOverride unplug([&](int) { line.Unplug(); });
        EXPECT_THROW(EmergencyStop(), PortError);
    }
    line.Plug();
    link.Open();
    EXPECT_EQ(Probe(), mrOk);
}

TEST_F(Link, FramesThatThePortDoesNotTakeFailAndAreNotSentLater)
{
    TraceViewer viewer;
    line.Stall(true);
    EXPECT_EQ(Write(), mrPortClosed);
    EXPECT_THAT(viewer.TakeTexts(), ElementsAre("Start Write Data", HasSubstr("Tx"), "End Write Data"));
    EXPECT_EQ(Probe(), mrPortClosed);
    EXPECT_EQ(viewer.TakeTexts().size(), 4U);
    EXPECT_THROW(EmergencyStop(), PortError);

    line.Stall(false);
    EXPECT_EQ(Probe(), mrOk);
    EXPECT_EQ(line.TakeFrameTexts(), Texts({kProbe}));
}

TEST_F(Link, TwoThreadsNeverMixTheirFramesOrReplies)
{
    constexpr int kRounds = 400;
    line.AddNode(2);
    link.PumpMessages = true;
    // Equal lengths, so that only the link's turn-taking keeps the replies apart.
    const auto hammer = [&](std::uint8_t node) {
        for (std::uint16_t round = 0; round < kRounds; ++round) {
            const std::vector<std::uint16_t> written(20, node << 12 | round);
            QByteArray data;
            ASSERT_EQ(link.WriteData(node, fnWriteRegisters, 50, 0, 20, 40, written.data()), mrOk);
            ASSERT_EQ(link.ReadData(node, fnReadHoldingRegisters, 50, 20, data), mrOk);
            ASSERT_EQ(ToRegisters(data), written);
        }
    };
    std::thread other(hammer, 2);
    hammer(1);
    other.join();

    const auto frames = line.Frames();
    EXPECT_EQ(frames.size(), 4U * kRounds); // so not one was repeated
    EXPECT_THAT(frames, testing::Each(testing::Field(&sim::Frame::intact, true)));
}

TEST(LinkAndLibmodbus, ReadsAndWritesEveryTable)
{
    const RecordedPauses pauses;
    const LibmodbusSlave slave(7);
    modbus_mapping_t& tables = slave.Tables();
    tables.tab_input_bits[0] = tables.tab_input_bits[9] = tables.tab_input_bits[27] = 1;
    tables.tab_input_registers[1009] = 0xBEEF;
    TClsModbus link;
    link.SetPort(QString::fromStdString(slave.Path()), 115200);
    link.Timeout = kPatientMs;
    link.Open();
    const auto read = [&](std::uint8_t function, int address, int quantity) {
        QByteArray data;
        EXPECT_EQ(link.ReadData(7, function, address, quantity, data), mrOk);
        return data;
    };

    std::vector<std::uint16_t> values(50);
    std::iota(values.begin(), values.end(), 0x8100);
    EXPECT_EQ(link.WriteData(7, fnWriteRegisters, 400, 0, 50, 100, values.data()), mrOk);
    EXPECT_EQ(link.WriteData(7, fnWriteRegister, 450, 0x0D0A), mrOk);
    EXPECT_EQ(link.WriteData(7, fnWriteCoil, 7, kCoilOn), mrOk);
    EXPECT_EQ(std::vector(tables.tab_registers + 400, tables.tab_registers + 450), values);

    EXPECT_EQ(read(fnReadHoldingRegisters, 448, 3), Hex("8130 8131 0D0A"));
    EXPECT_EQ(read(fnReadCoils, 2, 8), Hex("20"));
    EXPECT_EQ(read(fnReadInputs, 0, 28), Hex("01 02 00 08"));
    EXPECT_EQ(read(fnReadInputRegisters, 1009, 1), Hex("BEEF"));
}

} // namespace
