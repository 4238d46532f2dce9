// Figures are ratios within one run, so that they mean the same on any machine.

#include "lib/Mbm/ClsModbus.h"
#include "lib/Mbm/Crc.h"
#include "lib/Mbm/TimeCounter.h"
#include "tester/MessageLog.h"
#include "tester/MessageView.h"
#include "tester/TestRequests.h"
#include "tests/sim/Line.h"
#include "tests/support/Libmodbus.h"

#include <QApplication>
#include <QFile>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kBaudRate = 115200;

void Report(const char* what, double figure, double target, const char* unit)
{
    std::printf("%-46s %6.2f%s  (at most %g%s: %s)\n", what, figure, unit, target, unit,
                figure <= target ? "met" : "MISSED");
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Open(TClsModbus& link, const std::string& port, int timeout)
{
    link.SetPort(QString::fromStdString(port), kBaudRate);
    link.Timeout = timeout;
    link.Open();
}

template <typename Write>
void TimeWrites(std::vector<double>& milliseconds, Write write)
{
    for (int value = 0; value < 200; ++value) {
        TTimeCounter clock;
        if (!write(value))
            throw std::runtime_error("A write failed.");
        milliseconds.push_back(clock.Elapsed());
    }
}

void SingleRegisterWrite()
{
    const LibmodbusSlave slave(1);
    std::vector<double> ours;
    std::vector<double> theirs;
    // In turns, so that a change in the machine's load meets both.
    for (int round = 0; round < 25; ++round) {
        {
            TClsModbus link;
            Open(link, slave.Path(), 1000);
            TimeWrites(ours,
                       [&](int value) { return link.WriteData(1, fnWriteRegister, 1105, value) == mrOk; });
        }
        const LibmodbusMaster master(slave.Path(), kBaudRate, 1);
        TimeWrites(theirs, [&](int value) { return modbus_write_register(master, 1105, value) == 1; });
    }
    std::printf("Single-register write, median: ours %.1f us, libmodbus %.1f us\n", Median(ours) * 1000,
                Median(theirs) * 1000);
    Report("Single-register write against libmodbus", Median(ours) / Median(theirs), 2.5, "x");
}

// The whole process's share of one core while the function runs, in percent.
template <typename Function>
double ProcessorShare(Function function)
{
    TTimeCounter clock;
    const std::clock_t before = std::clock();
    function();
    return 100 * (1000.0 * static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC) / clock.Elapsed();
}

void Waiting()
{
    sim::Line line;
    TClsModbus link;
    Open(link, line.Path(), 700);
    const auto askSilentNode = [&] {
        QByteArray reply;
        if (link.ReadData(1, fnReadInputRegisters, 1009, 1, reply) != mrTimeout)
            throw std::runtime_error("The silent node did not time out.");
    };
    Report("Processor, waiting for a silent node", ProcessorShare(askSilentNode), 2, "%");
    link.PumpMessages = true;
    Report("Processor, the same while pumping messages", ProcessorShare(askSilentNode), 2, "%");

    line.Unplug();
    const auto idle = [] { std::this_thread::sleep_for(std::chrono::seconds(1)); };
    Report("Processor, after the adapter was unplugged", ProcessorShare(idle), 2, "%");
}

void TestToolWaiting()
{
    TRxBuffer buffer;
    QByteArray request;
    MakeReadRequest(TClsModbusMap(), 1, kConnectionRequest, request);
    const auto wait = [&] {
        AwaitReply(
            buffer, request, 700, [] { QCoreApplication::processEvents(); }, [] { return false; });
    };
    Report("Processor, the test tool waiting for a reply", ProcessorShare(wait), 2, "%");
}

double ResidentMiB()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QFile::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20)
                            : 0;
}

// The lines of one cycle of a run over nodes 1 to 16, with a correct reply to every request.
QStringList CycleLines()
{
    QStringList lines;
    for (int node = 1; node <= 16; ++node) {
        for (const QByteArray& request : NodeRequests(TClsModbusMap(), node, false)) {
            QByteArray reply = request.first(2);
            reply.append(static_cast<char>(ExpectedReplyLength(request) - 5));
            reply.append(QByteArray(ExpectedReplyLength(request) - 5, '\x2A'));
            AppendCrc16(reply);
            lines << TxLine(request) << JudgeReply(request, reply).line;
        }
    }
    return lines;
}

// A full run: 10000 cycles of the five reads of 16 nodes, each exchange a request line and a reply line,
// with the messages handled after each exchange as the reply wait does.
void FullRunLog()
{
    constexpr int kFullRunLines = 10000 * 16 * 5 * 2;
    constexpr int kBatch = 1000;
    const QStringList cycle = CycleLines();
    const double before = ResidentMiB();
    TMessageLog log;
    TMessageView view;
    view.setModel(&log);
    view.resize(640, 480);
    view.show();
    QCoreApplication::processEvents();

    qsizetype next = 0;
    // Repainting takes far longer than adding, so the filling handles messages less often.
    const auto add = [&](int lines, int linesPerPump = 2) {
        for (int line = 0; line < lines; ++line) {
            log.Add(cycle[next]);
            next = (next + 1) % cycle.size();
            if ((line + 1) % linesPerPump == 0)
                QCoreApplication::processEvents();
        }
    };
    // In microseconds for each line, the median of several batches.
    const auto costOfAdding = [&] {
        std::vector<double> batches;
        for (int round = 0; round < 15; ++round) {
            TTimeCounter clock;
            add(kBatch);
            batches.push_back(clock.Elapsed() * 1000 / kBatch);
            std::fflush(stdout);
        }
        return Median(batches);
    };

    add(kBatch);
    const double small = costOfAdding();
    add(kFullRunLines - log.rowCount(), 1000);
    const double megabytes = ResidentMiB() - before;
    const bool newestFirst = log.Line(0) == cycle.back() && log.Line(log.rowCount() - 1) == cycle.front();
    std::printf("A full run logged %d lines, newest first: %s; the log holds %.1f MiB of its own\n",
                log.rowCount(), newestFirst ? "yes" : "NO", static_cast<double>(log.Footprint()) / (1 << 20));
    const double large = costOfAdding();
    std::printf("Adding a line: %.2f us at %d lines, %.2f us at %d lines\n", small, kBatch, large,
                kFullRunLines);
    Report("Adding a line after a full run, against 1000 lines", large / small, 2, "x");
    Report("Memory that the log of a full run takes", megabytes, 300, " MiB");
    if (!newestFirst)
        throw std::runtime_error("The log is not in newest-first order.");
}

} // namespace

int main(int argc, char** argv)
try {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    SingleRegisterWrite();
    Waiting();
    TestToolWaiting();
    FullRunLog();
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
