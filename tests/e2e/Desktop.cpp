#include "tests/e2e/Desktop.h"

#include "tests/support/Support.h"

#include <QThread>

#include <stdexcept>

namespace {

// Long enough for a loaded machine; none of these takes more than a second when it is idle.
constexpr int kStartMs = 30'000;

// What would lead the programs, or this process, to another display or bus.
constexpr const char* kForeign[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                    "AT_SPI_BUS_ADDRESS"};

void End(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5'000)) {
        process.kill();
        process.waitForFinished();
    }
}

// The first line that the process prints.
QString FirstLine(QProcess& process, const char* what)
{
    const bool printed = WaitUntil([&] {
        process.waitForReadyRead(100);
        return process.canReadLine() || process.state() == QProcess::NotRunning;
    });
    if (!printed || !process.canReadLine())
        throw std::runtime_error(std::string(what) +
                                 " did not start: " + process.readAllStandardError().toStdString());
    return QString::fromUtf8(process.readLine()).trimmed();
}

} // namespace

Desktop::Desktop() : environment(QProcessEnvironment::systemEnvironment())
{
    // The programs must meet a real display, whatever the tests around them use.
    for (const char* name : kForeign)
        environment.remove(name);
    // The single-instance marks and the local sockets of this run's programs go here, out of others' way.
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("TMPDIR", runtime.path());
    environment.insert("DISPLAY", StartDisplay());

    windowManager.setProcessEnvironment(environment);
    windowManager.start("openbox", {"--sm-disable"});
    if (!windowManager.waitForStarted(kStartMs))
        throw std::runtime_error("openbox did not start");
    // It has taken the screen once the root window names the window that shows it is there.
    const bool managing = WaitUntil([&] {
        QProcess query;
        query.setProcessEnvironment(environment);
        query.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
        query.waitForFinished();
        const bool found = query.readAllStandardOutput().contains("window id");
        if (!found)
            QThread::msleep(20);
        return found || windowManager.waitForFinished(0);
    });
    if (!managing || windowManager.state() == QProcess::NotRunning)
        throw std::runtime_error("openbox does not manage the display");

    environment.insert("DBUS_SESSION_BUS_ADDRESS", StartSessionBus());
    // Qt serves the accessibility bus only when something asks for it; this says that something will.
    environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");

    // For xdotool and for the accessibility library in this process.
    for (const char* name : {"XDG_RUNTIME_DIR", "DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
        qputenv(name, environment.value(name).toUtf8());
    qunsetenv("AT_SPI_BUS_ADDRESS");
}

Desktop::~Desktop()
{
    // The bus first: the accessibility bus and its registry end with it.
    End(sessionBus);
    End(windowManager);
    End(display);
}

QString Desktop::StartDisplay()
{
    display.setProcessEnvironment(environment);
    display.setProcessChannelMode(QProcess::SeparateChannels);
    // It picks a free display and tells its number once it takes connections.
    display.start("Xvfb",
                  {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"});
    return ':' + FirstLine(display, "Xvfb");
}

QString Desktop::StartSessionBus()
{
    sessionBus.setProcessEnvironment(environment);
    sessionBus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    return FirstLine(sessionBus, "dbus-daemon");
}
