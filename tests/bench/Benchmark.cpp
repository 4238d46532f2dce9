// Figures are ratios within one run, so that they mean the same on any machine.
//
// Where the programs wait on purpose, the yardstick is the floor that their fixed pauses and the wire set.
// The simulated line then takes the wire's time: request and reply at ten bits a byte.

#include "core/ClsMotionCore.h"
#include "download/FormDownload.h"
#include "lib/Mbm/ClsModbus.h"
#include "lib/Mbm/Crc.h"
#include "lib/Mbm/TimeCounter.h"
#include "platform/ConfigSection.h"
#include "platform/SerialPort.h"
#include "platform/widgets/Look.h"
#include "tester/MessageLog.h"
#include "tester/MessageView.h"
#include "tester/TestRequests.h"
#include "tests/sim/Line.h"
#include "tests/support/Libmodbus.h"
#include "text/ClsLanguage.h"
#include "text/MainTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kBaudRate = 115200;

// Every figure is printed; the run fails at its end when any missed its target.
int missed = 0;

void Report(const char* what, double figure, double target, const char* unit)
{
    const bool met = figure <= target;
    std::printf("%-46s %6.2f%s  (at most %g%s: %s)\n", what, figure, unit, target, unit,
                met ? "met" : "MISSED");
    missed += met ? 0 : 1;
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

// libmodbus sends a request as soon as the reply to the one before is in, which a node that keeps to the
// silence between frames would drop. Here it gets the same silence before each request as our link keeps, so
// that the ratio shows what the link itself costs.
void SingleRegisterWrite()
{
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::microseconds kSilence(1750); // more than 3.5 characters at this rate
    const LibmodbusSlave slave(1);
    std::vector<double> ours;
    std::vector<double> theirs;
    std::vector<double> theirsAtOnce;
    // In turns, so that a change in the machine's load meets both.
    for (int round = 0; round < 25; ++round) {
        {
            TClsModbus link;
            Open(link, slave.Path(), 1000);
            TimeWrites(ours,
                       [&](int value) { return link.WriteData(1, fnWriteRegister, 1105, value) == mrOk; });
        }
        const LibmodbusMaster master(slave.Path(), kBaudRate, 1);
        Clock::time_point quietAt = Clock::now();
        TimeWrites(theirs, [&](int value) {
            std::this_thread::sleep_until(quietAt);
            const bool written = modbus_write_register(master, 1105, value) == 1;
            quietAt = Clock::now() + kSilence;
            return written;
        });
        TimeWrites(theirsAtOnce, [&](int value) { return modbus_write_register(master, 1105, value) == 1; });
    }
    std::printf("Single-register write, median: ours %.1f us, libmodbus %.1f us with the silence before it, "
                "%.1f us without\n",
                Median(ours) * 1000, Median(theirs) * 1000, Median(theirsAtOnce) * 1000);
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

    // The first wait after the port has closed, with the port wired as the test tool's window wires it.
    // Nothing answers on this line.
    sim::Line line;
    SerialPort port({.received = [&](const QByteArray& block) { buffer.Append(block); },
                     .closed = [&] { buffer.Wake(); }},
                    SerialPort::ModemLines::Off);
    const auto waitOnPort = [&] {
        if (port.Write(request) != request.size())
            throw std::runtime_error("The port did not take the request.");
        AwaitReply(
            buffer, request, 700, [] { QCoreApplication::processEvents(); }, [&] { return !port.IsOpen(); });
    };
    const auto reopen = [&](int baudRate) {
        port.Close();
        port.Configure(QString::fromStdString(line.Path()), baudRate);
        port.Open();
    };
    reopen(9600);
    reopen(9600);
    Report("Processor, the same after a close and reopen", ProcessorShare(waitOnPort), 2, "%");
    reopen(19200);
    Report("Processor, the same after reopening at 19200", ProcessorShare(waitOnPort), 2, "%");
    line.Unplug();
    TTimeCounter unplugged;
    while (port.IsOpen()) {
        if (unplugged.Elapsed() > 10'000)
            throw std::runtime_error("The port did not see the adapter go.");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    line.Plug();
    port.Open();
    Report("Processor, the same after a lost adapter", ProcessorShare(waitOnPort), 2, "%");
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

// ---- Against the floor of the fixed pauses ----

constexpr int kPauseBeforeReadMs = 50;  // the link's, once it has the line
constexpr int kRequestDelayMs = 100;    // the core's, after each read of a connect
constexpr int kStatusPauseMs = 30;      // the status thread's, after each read
constexpr int kPauseAfterWriteMs = 100; // the Download window's, after each write
constexpr int kBitsPerByte = 10;        // 8 data bits, a start and a stop bit

// What the fixed pauses and the wire take, at the least.
struct Floor {
    double pausesMs = 0;
    double wireMs = 0;

    // One read: the link's pause, request and reply on the wire, and the caller's pause after it.
    void AddRead(int dataBytes, int pauseAfterMs)
    {
        constexpr int kRequestBytes = 8;
        constexpr int kReplyFrameBytes = 5; // address, function, byte count and CRC
        pausesMs += kPauseBeforeReadMs + pauseAfterMs;
        wireMs += 1000.0 * (kRequestBytes + kReplyFrameBytes + dataBytes) * kBitsPerByte / kBaudRate;
    }

    // One write of several registers: request and echo on the wire, and the caller's pause after it.
    void AddWrite(int registers, int pauseAfterMs)
    {
        constexpr int kRequestFrameBytes = 9; // address, function, start, count, byte count and CRC
        constexpr int kEchoBytes = 8;
        pausesMs += pauseAfterMs;
        wireMs += 1000.0 * (kRequestFrameBytes + 2 * registers + kEchoBytes) * kBitsPerByte / kBaudRate;
    }

    void Report(const char* what, double measuredMs, double target) const
    {
        std::printf("%s, median: %.1f ms; floor %.1f ms: pauses %.0f ms, wire %.1f ms at %d baud\n", what,
                    measuredMs, pausesMs + wireMs, pausesMs, wireMs, kBaudRate);
        ::Report((std::string(what) + ", to its floor").c_str(), measuredMs / (pausesMs + wireMs), target,
                 "x");
    }
};

// Identification (10 registers), pulse type (1), the three settings blocks (2, 10 and 39), then both
// programs in 8 blocks of 50 registers each. The core pauses after every read, the last one included.
Floor ConnectFloor()
{
    Floor floor;
    for (const int registers : {10, 1, 2, 10, 39})
        floor.AddRead(2 * registers, kRequestDelayMs);
    for (int block = 0; block < 16; ++block)
        floor.AddRead(2 * 50, kRequestDelayMs);
    return floor;
}

// Run word (1 register), output coils (8 coils in 1 byte) and the motion registers (8).
Floor StatusCycleFloor()
{
    Floor floor;
    for (const int dataBytes : {2, 1, 16})
        floor.AddRead(dataBytes, kStatusPauseMs);
    return floor;
}

// The core on a simulated line with these nodes. Its link handles messages while it waits, as during a
// search and a download.
struct CoreOnLine {
    CoreOnLine(std::initializer_list<int> nodeIds, const std::string& model)
    {
        for (const int id : nodeIds)
            line.AddNode(id, model, kBaudRate);
        Open(link, line.Path(), 1000);
        link.PumpMessages = true;
        core.Modbus = &link;
        core.ModbusMap = &map;
    }

    sim::Line line;
    TClsModbus link;
    TClsModbusMap map;
    TClsMCore core;
};

void NodeConnect()
{
    CoreOnLine onLine({1}, sim::kModels[1]);
    auto& [line, link, map, core] = onLine;
    line.TakeWireTime(true);
    core.RequestDelay = kRequestDelayMs;

    std::vector<double> milliseconds;
    for (int round = 0; round < 5; ++round) {
        TTimeCounter clock;
        if (!core.ConnectNode(1))
            throw std::runtime_error("The node did not connect.");
        milliseconds.push_back(clock.Elapsed());
        core.ClearNodes();
        line.TakeFrameTexts();
    }
    ConnectFloor().Report("Connecting a node", Median(milliseconds), 1.02);
}

// The main window polling its node with the I/O status window closed, in a program of its own: the real
// status thread, and the real hand-overs to the window, which shows what they bring.
void Polling()
{
    constexpr int kMeasuredSeconds = 30;
    sim::Line line;
    line.AddNode(1, sim::kModels[1], kBaudRate);
    line.TakeWireTime(true);

    QProcess window;
    window.start(POLLING_WINDOW_PATH, {QString::fromStdString(line.Path()), QString::number(kBaudRate),
                                       QString::number(kMeasuredSeconds)});
    if (!window.waitForFinished(1000 * (kMeasuredSeconds + 120)) || window.exitCode() != 0)
        throw std::runtime_error("The polling window failed: " + window.readAllStandardError().toStdString());
    const QList<QByteArray> printed = window.readAllStandardOutput().split('\n');

    std::vector<double> cycles;
    for (const QByteArray& cycle : printed.value(0).split(' ').mid(1))
        cycles.push_back(cycle.toDouble());
    double processor = 0;
    double peakMiB = 0;
    double heapKiB = 0;
    double seconds = 0;
    if (cycles.empty() || std::sscanf(printed.value(1).constData(),
                                      "processor %lf %%, peak resident %lf MiB, heap %lf KiB in %lf s",
                                      &processor, &peakMiB, &heapKiB, &seconds) != 4)
        throw std::runtime_error("The polling window printed no figures.");

    StatusCycleFloor().Report("Status cycle", Median(cycles), 1.03);
    Report("Processor while polling", processor, 2, "%");
    Report("Memory while polling, at its peak", peakMiB, 80, " MiB");
    Report("Heap growth while polling, per minute", heapKiB * 60 / seconds, 4, " KiB");
}

// Node 1's settings and program to node 2 on the node side of the Download window: the settings in 5 writes,
// then each axis's program in 8 blocks of 16, 16 and 18 registers. The window pauses after every write.
Floor DownloadFloor()
{
    Floor floor;
    for (const int registers : {2, 5, 5, 18, 20})
        floor.AddWrite(registers, kPauseAfterWriteMs);
    for (int block = 0; block < 16; ++block) {
        for (const int registers : {16, 16, 18})
            floor.AddWrite(registers, kPauseAfterWriteMs);
    }
    return floor;
}

// The real Download window, with the link set up as the main window sets it for the window.
void FullDownload()
{
    CoreOnLine onLine({1, 2}, sim::kModels[0]);
    auto& [line, link, map, core] = onLine;
    for (const int id : {1, 2}) {
        if (!core.ConnectNode(id))
            throw std::runtime_error("A node did not connect.");
    }
    line.TakeWireTime(true);

    const QTemporaryDir folder;
    const TClsLanguage language(MainTexts(), ConfigSection(folder.filePath("config.ini"), "Quillanberry"));
    TfrmDownload window(nullptr);
    window.ModbusMap = &map;
    window.NodeList = &core.Nodes;
    window.OnWriteRegisters = std::bind_front(&TClsMCore::WriteData, &core);
    window.ApplyLanguage(language.TextList);
    window.InitNodeList();
    window.findChild<QAbstractButton*>("rbtnNode")->click();
    auto* targets = window.findChild<QListWidget*>("ckbxDownList");
    emit targets->itemClicked(targets->item(1));

    // The summary closes as soon as it is shown.
    QString summary;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            summary = box->text();
            box->accept();
        }
    });
    closer.start(1);
    std::vector<double> milliseconds;
    for (int round = 0; round < 3; ++round) {
        summary.clear();
        line.TakeFrameTexts();
        TTimeCounter clock;
        window.findChild<QAbstractButton*>("btnDownload")->click();
        milliseconds.push_back(clock.Elapsed());
        const std::vector<std::string> frames = line.TakeFrameTexts();
        const auto writes = std::count_if(frames.begin(), frames.end(), [](const std::string& frame) {
            return frame.starts_with("02 10");
        });
        if (summary != "Download completed successfully." || writes != 53)
            throw std::runtime_error("The download did not go through: " + summary.toStdString());
    }
    DownloadFloor().Report("Full download", Median(milliseconds), 1.02);
}

// From the start of a process to the moment at which its first window has been drawn and flushed.
double FirstWindowMs(const QString& program)
{
    // Of its own, since the single-instance mark is kept there.
    const QTemporaryDir runtimeFolder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_LOGGING_RULES", "qt.widgets.painting=true");
    environment.insert("QT_MESSAGE_PATTERN", "%{category}: %{message}");
    environment.insert("XDG_RUNTIME_DIR", runtimeFolder.path());
    environment.remove("ZRK_EXTRA_PORTS");

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    TTimeCounter clock;
    process.start(program, {});
    QByteArray printed;
    while (!printed.contains("qt.widgets.painting: Flushing")) {
        if (!process.waitForReadyRead(30'000))
            throw std::runtime_error(program.toStdString() + " showed no window.");
        printed += process.readAll();
    }
    const double elapsedMs = clock.Elapsed();
    process.kill();
    process.waitForFinished();
    return elapsedMs;
}

void StartToFirstWindow()
{
    // The program keeps its settings beside itself.
    const QTemporaryDir folder;
    const QString program = folder.filePath("Quillanberry");
    const QString definition = QFileInfo(QUILLANBERRY_PATH).dir().filePath("ZRK.dev");
    if (!QFile::copy(QUILLANBERRY_PATH, program) || !QFile::copy(definition, folder.filePath("ZRK.dev")))
        throw std::runtime_error("Quillanberry could not be copied.");

    std::vector<double> ours;
    std::vector<double> bare;
    std::vector<double> empty;
    for (int round = 0; round < 7; ++round) {
        empty.push_back(FirstWindowMs(EMPTY_WINDOW_PATH));
        bare.push_back(FirstWindowMs(BARE_MAIN_WINDOW_PATH));
        ours.push_back(FirstWindowMs(program));
    }
    std::printf("Start to first window, median: Quillanberry %.0f ms, its bare form %.0f ms, an empty window "
                "%.0f ms (%.2fx)\n",
                Median(ours), Median(bare), Median(empty), Median(ours) / Median(empty));
    Report("Start to first window, to its bare form's", Median(ours) / Median(bare), 1.3, "x");
}

} // namespace

int main(int argc, char** argv)
try {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    ApplyLook();
    SingleRegisterWrite();
    Waiting();
    TestToolWaiting();
    // Before the log of a full run, which leaves this process larger.
    NodeConnect();
    Polling();
    FullDownload();
    StartToFirstWindow();
    FullRunLog();
    if (missed > 0) {
        std::printf("%d of the figures missed their targets.\n", missed);
        return 1;
    }
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
