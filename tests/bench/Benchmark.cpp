// Figures are ratios within one run, so that they mean the same on any machine.

#include "lib/Mbm/ClsModbus.h"
#include "lib/Mbm/TimeCounter.h"
#include "tests/sim/Line.h"
#include "tests/support/Libmodbus.h"

#include <QCoreApplication>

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

} // namespace

int main(int argc, char** argv)
try {
    const QCoreApplication application(argc, argv);
    SingleRegisterWrite();
    Waiting();
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
