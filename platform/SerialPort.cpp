#include "platform/SerialPort.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSerialPort>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBitsPerByte = 10; // start, 8 data, stop

// Without flow control a driver takes bytes at the wire's pace; one that is this far behind has hung.
constexpr auto kWritePatience = 250ms;

bool MeansDeviceIsGone(QSerialPort::SerialPortError error)
{
    return error != QSerialPort::NoError && error != QSerialPort::TimeoutError &&
           error != QSerialPort::UnsupportedOperationError;
}

QString ReasonForFailedOpen(const QSerialPort& device, const QString& name)
{
    if (device.error() != QSerialPort::PermissionError)
        return device.errorString();
    // Qt reports a port that is locked and one that is forbidden alike.
    const QFileInfo file(QDir("/dev").filePath(name));
    if (file.exists() && !(file.isReadable() && file.isWritable()))
        return "Permission denied. Add your user to the group \"dialout\" and log in again.";
    return "The port is in use.";
}

} // namespace

// Owns the QSerialPort and its thread. Apart from Call and the atomic fields, it is used on that thread only.
class SerialPort::Worker {
public:
    enum class State { Closed, Open, Lost };

    std::atomic<State> state{State::Closed};
    std::atomic<int> baudRate{9600};
    std::atomic<Clock::time_point> wireFreeAt{};

    Worker(Events portEvents, ModemLines lines)
        : events(std::move(portEvents)), modemLines(lines), device(new QSerialPort)
    {
        QObject::connect(device, &QSerialPort::readyRead, device, [this] { Deliver(); });
        QObject::connect(device, &QSerialPort::errorOccurred, device, [this](auto error) { OnError(error); });
        QObject::connect(&thread, &QThread::finished, device, &QObject::deleteLater);
        device->moveToThread(&thread);
        thread.setObjectName("SerialPort");
        thread.start();
    }

    ~Worker()
    {
        thread.quit();
        thread.wait();
    }

    // Runs the function on the port's thread and hands back its result or its exception.
    template <typename Function>
    auto Call(Function function)
    {
        const auto task = std::make_shared<std::packaged_task<decltype(function())()>>(std::move(function));
        auto result = task->get_future();
        QMetaObject::invokeMethod(device, [task] { (*task)(); });
        return result.get();
    }

    void Configure(const QString& newName, int newRate)
    {
        const bool reopen = state == State::Open && newName != name;
        if (reopen)
            Close();
        if (state == State::Open && newRate != baudRate) {
            if (!device->setBaudRate(newRate))
                throw PortError(
                    QString("The port %1 cannot run at %2 baud.").arg(name, QString::number(newRate)));
            ApplyModemLines();
        }
        name = newName;
        baudRate = newRate;
        if (reopen)
            Open();
    }

    void Open()
    {
        if (state == State::Open)
            return;
        Release();
        if (name.isEmpty())
            throw PortError("Could not open the port: none is chosen.");
        device->setPortName(name);
        if (!device->setBaudRate(baudRate) || !device->open(QIODevice::ReadWrite))
            throw PortError(
                QString("Could not open the port %1: %2").arg(name, ReasonForFailedOpen(*device, name)));
        state = State::Open;
        ApplyModemLines();
    }

    void Close()
    {
        Leave(State::Closed);
        Release();
    }

    int Write(const QByteArray& bytes, const LineGap& gap)
    {
        // The wait below also reads. If the event loop had already noted those bytes as readable, it would
        // then find none, and QSerialPort would report that as it reports a device that has gone.
        QCoreApplication::processEvents();
        if (state != State::Open || !AwaitSilence(gap))
            return 0;
        if (gap.beforeSending)
            gap.beforeSending();
        const auto wireTime = std::chrono::microseconds(1s) * bytes.size() * kBitsPerByte / baudRate.load();
        // Bytes queue behind the ones before them, unless an answer has shown that those have left.
        const auto start = answered ? Clock::now() : std::max(Clock::now(), wireFreeAt.load());
        answered = false;

        const QDeadlineTimer deadline(wireTime + kWritePatience);
        const qint64 buffered = device->write(bytes);
        while (device->bytesToWrite() > 0 && state == State::Open && !deadline.hasExpired())
            device->waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
        if (state != State::Open)
            return 0;

        const qint64 left = device->bytesToWrite();
        if (left > 0)
            device->clear(QSerialPort::Output);
        else
            wireFreeAt = start + wireTime;
        return static_cast<int>(std::max<qint64>(buffered - left, 0));
    }

    void ThrowIfLost() const
    {
        if (state == State::Lost)
            throw PortError(QString("The port %1 has been disconnected.").arg(name));
    }

private:
    // The last byte either way: an answer shows that the bytes written before it have left.
    Clock::time_point LineLastBusy() const
    {
        return answered ? lastReceived : std::max(lastReceived, wireFreeAt.load());
    }

    // Sleeps until the line has been quiet for the gap's silence; bytes that arrive meanwhile start it
    // again. Returns false if the port closed.
    bool AwaitSilence(const LineGap& gap)
    {
        const auto giveUpAt = Clock::now() + gap.patience;
        for (;;) {
            const auto quietAt = LineLastBusy() + gap.silence;
            const auto now = Clock::now();
            if (now >= quietAt || now >= giveUpAt)
                return true;
            std::this_thread::sleep_until(std::min(quietAt, giveUpAt));
            QCoreApplication::processEvents();
            if (state != State::Open)
                return false;
        }
    }

    // A pseudo-terminal has no modem lines and says so with UnsupportedOperationError, which is no failure.
    void ApplyModemLines()
    {
        if (modemLines != ModemLines::Off)
            return;
        device->setDataTerminalReady(false);
        device->setRequestToSend(false);
        device->clearError();
    }

    void Deliver()
    {
        answered = true;
        lastReceived = Clock::now();
        const QByteArray block = device->readAll();
        if (events.received)
            events.received(block);
    }

    // Left open, a QSerialPort without its device reports read errors without end and takes a whole core.
    void OnError(QSerialPort::SerialPortError error)
    {
        if (state != State::Open || !MeansDeviceIsGone(error))
            return;
        Leave(State::Lost);
        // Queued, because the device is still inside the call that failed.
        const auto release = [this] {
            if (state == State::Lost)
                Release();
        };
        QMetaObject::invokeMethod(device, release, Qt::QueuedConnection);
    }

    void Leave(State next)
    {
        if (state.exchange(next) == State::Open && events.closed)
            events.closed();
    }

    void Release()
    {
        if (device->isOpen())
            device->close();
    }

    const Events events;
    const ModemLines modemLines;
    QThread thread;
    QSerialPort* const device; // deletes itself when the thread ends
    QString name;
    bool answered = false;
    Clock::time_point lastReceived;
};

SerialPort::SerialPort(Events events, ModemLines modemLines)
    : worker(std::make_unique<Worker>(std::move(events), modemLines))
{
}

SerialPort::~SerialPort()
{
    Close();
}

void SerialPort::Configure(const QString& name, int baudRate)
{
    Drain();
    worker->Call([&] { worker->Configure(name, baudRate); });
}

int SerialPort::BaudRate() const
{
    return worker->baudRate;
}

void SerialPort::Open()
{
    worker->Call([&] { worker->Open(); });
}

void SerialPort::Close()
{
    Drain();
    worker->Call([&] { worker->Close(); });
}

bool SerialPort::IsOpen() const
{
    return worker->state == Worker::State::Open;
}

void SerialPort::ThrowIfLost() const
{
    if (worker->state == Worker::State::Lost)
        worker->Call([&] { worker->ThrowIfLost(); });
}

int SerialPort::Write(const QByteArray& bytes, const LineGap& gap)
{
    return worker->Call([&] { return worker->Write(bytes, gap); });
}

// Goes by the clock, since USB adapters report bytes as sent while they are still in the adapter.
void SerialPort::Drain()
{
    if (IsOpen())
        std::this_thread::sleep_until(worker->wireFreeAt.load());
}
