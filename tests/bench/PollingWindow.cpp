// polling-window port baud-rate seconds: the main window of Quillanberry, with its own status thread,
// polling the one node on that port for that long, as a program of its own, so that nothing else is counted.
// Prints the length of every status cycle, then the use of the processor and of memory meanwhile.

#include "main/FormMain.h"
#include "platform/ConfigSection.h"
#include "platform/Pause.h"
#include "platform/widgets/Look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>

namespace {

constexpr int kStatusPauseMs = 30; // the status thread's, after each read
constexpr int kReadsInACycle = 3;  // with the I/O status window closed
// Qt lets go of what it cached at the start only after some 25 s.
constexpr int kWarmUpMs = 35'000;

// Notes down when each pause of one length begins, and pauses as usual. The notes take no memory from the
// heap until they are taken, so that they do not count as growth of the window's.
class PauseStarts {
public:
    using Clock = std::chrono::steady_clock;

    explicit PauseStarts(int milliseconds) : noted(milliseconds) { starts.reserve(kRoom); }

    // Since the last call.
    std::vector<Clock::time_point> Take()
    {
        std::vector<Clock::time_point> room;
        room.reserve(kRoom);
        const std::lock_guard lock(mutex);
        return std::exchange(starts, std::move(room));
    }

private:
    static constexpr std::size_t kRoom = 1 << 16; // an hour's pauses of the status thread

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
    double processorMs; // of every thread
    double peakResidentMiB;
    double heapKiB; // in use
};

Usage Sample()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](timeval time) {
        return 1000.0 * static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1000;
    };
    const struct mallinfo2 heap = mallinfo2();
    return {ms(usage.ru_utime) + ms(usage.ru_stime), static_cast<double>(usage.ru_maxrss) / (1 << 10),
            static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 10)};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: polling-window port baud-rate seconds\n", stderr);
        return 2;
    }
    const QApplication application(argc, argv);
    ApplyLook();
    const QString port = QString::fromLocal8Bit(argv[1]);
    const int measuredMs = 1000 * QByteArray(argv[3]).toInt();

    const QTemporaryDir folder;
    const QString settingsFile = folder.filePath("config.ini");
    const ConfigSection settings(settingsFile, "Quillanberry");
    settings.Write("Type", "USB/RS-232C");
    settings.Write("Port", port);
    settings.Write("Baudrate", QString::fromLocal8Bit(argv[2]));
    qputenv("ZRK_EXTRA_PORTS", argv[1]);

    PauseStarts readsEnded(kStatusPauseMs);
    TfrmMain window(settingsFile);
    window.show();
    for (const char* button : {"btnOpen", "btnSearch"})
        window.findChild<QAbstractButton*>(button)->click();
    HandleMessagesFor(kWarmUpMs);
    if (readsEnded.Take().size() < 2 * kReadsInACycle) {
        std::fputs("The main window did not poll the node.\n", stderr);
        return 1;
    }

    const Usage before = Sample();
    const auto start = PauseStarts::Clock::now();
    HandleMessagesFor(measuredMs);
    const Usage after = Sample();
    const std::chrono::duration<double, std::milli> elapsed = PauseStarts::Clock::now() - start;
    const std::vector<PauseStarts::Clock::time_point> starts = readsEnded.Take();

    std::printf("cycles:");
    for (std::size_t read = 0; read + kReadsInACycle < starts.size(); ++read)
        std::printf(
            " %.3f",
            std::chrono::duration<double, std::milli>(starts[read + kReadsInACycle] - starts[read]).count());
    std::printf("\nprocessor %.3f %%, peak resident %.2f MiB, heap %+.1f KiB in %.1f s\n",
                100 * (after.processorMs - before.processorMs) / elapsed.count(), after.peakResidentMiB,
                after.heapKiB - before.heapKiB, elapsed.count() / 1000);
    return 0;
}
