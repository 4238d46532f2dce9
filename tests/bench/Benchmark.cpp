// Figures are ratios within one run, so that they mean the same on any machine.
//
// Where the programs wait on purpose, the yardstick is the floor that their fixed pauses and the wire set.
// The simulated line then takes the wire's time: request and reply at ten bits a byte.

#include "core/ClsMotionCore.h"
#include "lib/Mbm/ClsModbus.h"
#include "lib/Mbm/TimeCounter.h"
#include "main/FormMain.h"
#include "platform/ConfigSection.h"
#include "platform/Pause.h"
#include "platform/widgets/Look.h"
#include "tests/sim/Line.h"
#include "tests/support/Libmodbus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// ---- Against the floor of the fixed pauses ----

constexpr int kPauseBeforeReadMs = 50; // the link's, once it has the line
constexpr int kRequestDelayMs = 100;   // the core's, after each read of a connect
constexpr int kStatusPauseMs = 30;     // the status thread's, after each read
constexpr int kBitsPerByte = 10;       // 8 data bits, a start and a stop bit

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

void NodeConnect()
{
    sim::Line line;
    line.AddNode(1, sim::kModels[1], kBaudRate);
    line.TakeWireTime(true);
    TClsModbus link;
    Open(link, line.Path(), 1000);
    // As during the main window's search.
    link.PumpMessages = true;
    TClsModbusMap map;
    TClsMCore core;
    core.Modbus = &link;
    core.ModbusMap = &map;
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

// A simulated line with one node, in a process of its own, so that its work is not counted as ours. It
// must be made before this process starts any thread.
class LineInOtherProcess {
public:
    LineInOtherProcess()
    {
        int toParent[2];
        int fromParent[2];
        if (pipe2(toParent, O_CLOEXEC) != 0 || pipe2(fromParent, O_CLOEXEC) != 0)
            throw std::runtime_error("No pipe for the line's process.");
        child = fork();
        if (child == 0) {
            close(toParent[0]);
            close(fromParent[1]);
            Serve(toParent[1], fromParent[0]);
        }
        close(toParent[1]);
        close(fromParent[0]);
        parentAlive = fromParent[1];
        char character = 0;
        while (read(toParent[0], &character, 1) == 1 && character != '\n')
            path += character;
        close(toParent[0]);
        if (child < 0 || path.empty())
            throw std::runtime_error("The line's process did not start.");
    }

    ~LineInOtherProcess()
    {
        close(parentAlive);
        waitpid(child, nullptr, 0);
    }

    LineInOtherProcess(const LineInOtherProcess&) = delete;
    LineInOtherProcess& operator=(const LineInOtherProcess&) = delete;

    std::string Path() const { return path; }

private:
    [[noreturn]] static void Serve(int toParent, int fromParent)
    {
        try {
            sim::Line line;
            line.AddNode(1, sim::kModels[1], kBaudRate);
            line.TakeWireTime(true);
            const std::string announcement = line.Path() + '\n';
            if (write(toParent, announcement.data(), announcement.size()) < 0)
                _exit(1);
            close(toParent);
            // Until the parent closes its end, or ends; the record of frames must not grow meanwhile.
            pollfd parent{fromParent, POLLIN, 0};
            while (poll(&parent, 1, 1000) == 0)
                line.TakeFrameTexts();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            _exit(1);
        }
        _exit(0);
    }

    pid_t child = -1;
    int parentAlive = -1;
    std::string path;
};

// Notes down when each pause of one length begins, and pauses as usual.
class PauseStarts {
public:
    using Clock = std::chrono::steady_clock;

    explicit PauseStarts(int milliseconds) : noted(milliseconds) {}

    // Since the last call.
    std::vector<Clock::time_point> Take()
    {
        const std::lock_guard lock(mutex);
        return std::exchange(starts, {});
    }

private:
    const int noted;
    std::mutex mutex;
    std::vector<Clock::time_point> starts;
    PauseOverride replacement{[this](int milliseconds) {
        if (milliseconds == noted) {
            const std::lock_guard lock(mutex);
            starts.push_back(Clock::now());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }};
};

void HandleMessagesFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Usage {
    double processorMs; // of every thread of this process
    double residentMiB;
    double heapKiB; // in use
};

Usage Sample()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](timeval time) {
        return 1000.0 * static_cast<double>(time.tv_sec) + time.tv_usec / 1000.0;
    };
    long residentPages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%*d %ld", &residentPages) != 1)
            residentPages = 0;
        std::fclose(statm);
    }
    const struct mallinfo2 heap = mallinfo2();
    return {ms(usage.ru_utime) + ms(usage.ru_stime),
            static_cast<double>(residentPages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20),
            static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 10)};
}

// The main window polling its node, with the I/O status window closed: the real status thread, and the
// real hand-overs to this thread, which shows what they bring.
void Polling(const std::string& port)
{
    constexpr int kWarmUpMs = 3000;
    constexpr int kMeasuredMs = 40'000;

    const QTemporaryDir folder;
    const QString settingsFile = folder.filePath("config.ini");
    const ConfigSection settings(settingsFile, "Quillanberry");
    settings.Write("Type", "USB/RS-232C");
    settings.Write("Port", QString::fromStdString(port));
    settings.Write("Baudrate", kBaudRate);
    qputenv("ZRK_EXTRA_PORTS", port.c_str());

    PauseStarts readsEnded(kStatusPauseMs);
    TfrmMain window(settingsFile);
    window.show();
    for (const char* button : {"btnOpen", "btnSearch"})
        window.findChild<QAbstractButton*>(button)->click();
    HandleMessagesFor(kWarmUpMs);
    if (readsEnded.Take().size() < 6)
        throw std::runtime_error("The main window did not poll the node.");

    const Usage before = Sample();
    TTimeCounter clock;
    HandleMessagesFor(kMeasuredMs);
    const Usage after = Sample();
    const double elapsedMs = clock.Elapsed();
    const std::vector<PauseStarts::Clock::time_point> starts = readsEnded.Take();

    // Three reads to a cycle.
    std::vector<double> cycles;
    for (std::size_t read = 0; read + 3 < starts.size(); ++read)
        cycles.push_back(std::chrono::duration<double, std::milli>(starts[read + 3] - starts[read]).count());
    StatusCycleFloor().Report("Status cycle", Median(cycles), 1.03);
    Report("Processor while polling", 100 * (after.processorMs - before.processorMs) / elapsedMs, 2, "%");
    Report("Memory while polling", after.residentMiB, 80, " MiB");
    std::printf("Memory growth while polling, in %.0f s: resident %+.2f MiB, heap %+.1f KiB\n",
                elapsedMs / 1000, after.residentMiB - before.residentMiB, after.heapKiB - before.heapKiB);
    Report("Heap growth while polling, per minute", (after.heapKiB - before.heapKiB) * 60'000 / elapsedMs, 16,
           " KiB");
}

// The download pass comes here once the Download window exists: a full download to one node, to the floor
// of its 53 writes, each followed by the window's 100 ms pause.
void FullDownload()
{
    std::printf("%-46s not measured: there is no download yet\n", "Full download, to its floor");
}

// From the start of a process to the moment at which its first window has been drawn and flushed.
double FirstWindowMs(const QString& program, const QStringList& arguments = {})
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
    process.start(program, arguments);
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
    std::vector<double> empty;
    std::vector<double> oneLabel;
    for (int round = 0; round < 7; ++round) {
        empty.push_back(FirstWindowMs(EMPTY_WINDOW_PATH));
        oneLabel.push_back(FirstWindowMs(EMPTY_WINDOW_PATH, {"COM OPEN"}));
        ours.push_back(FirstWindowMs(program));
    }
    std::printf(
        "Start to first window, median: Quillanberry %.0f ms, an empty window %.0f ms, one with a label "
        "%.0f ms\n",
        Median(ours), Median(empty), Median(oneLabel));
    Report("Start to first window, to an empty window's", Median(ours) / Median(empty), 2, "x");
}

} // namespace

int main(int argc, char** argv)
try {
    // Forked before any thread starts.
    const LineInOtherProcess polledLine;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    ApplyLook();
    SingleRegisterWrite();
    Waiting();
    NodeConnect();
    Polling(polledLine.Path());
    FullDownload();
    StartToFirstWindow();
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
