#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class PortError : public Error {
public:
    using Error::Error;
};

// What a write waits for: silence after the last byte that the line carried either way. If the line is not
// quiet that long within patience, the bytes go anyway. beforeSending runs on the port's thread, once the
// line is quiet and just before the bytes go out.
struct LineGap {
    std::chrono::microseconds silence{0};
    std::chrono::microseconds patience{0};
    std::function<void()> beforeSending = nullptr;
};

// A serial port with 8 data bits, no parity, 1 stop bit and no flow control, held exclusively while open.
// Every operation may be called from any thread, but not from the two events.
class SerialPort {
public:
    // Both run on the port's own thread and must not throw.
    struct Events {
        std::function<void(const QByteArray& block)> received;
        std::function<void()> closed; // by Close, or because the device disappeared
    };

    // An RS485 adapter that turns its driver on with RTS would otherwise hold the line after an open.
    enum class ModemLines { AsOpened, Off };

    explicit SerialPort(Events events = {}, ModemLines modemLines = ModemLines::AsOpened);
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // An open port takes both at once, after the written bytes have left: a new name closes and reopens it.
    // Raises PortError when that fails.
    void Configure(const QString& name, int baudRate);
    int BaudRate() const;

    // Raises PortError with the port's name and the reason.
    void Open();
    // Lets written bytes leave first.
    void Close();
    bool IsOpen() const;

    // A port whose device disappears closes itself. From then until Close is called or an Open succeeds,
    // this raises the PortError that says so.
    void ThrowIfLost() const;

    // Returns how many bytes the driver took; the rest is discarded, never sent later.
    int Write(const QByteArray& bytes, const LineGap& gap = {});
    // Returns when the written bytes have had the time to cross the wire.
    void Drain();

private:
    class Worker;
    std::unique_ptr<Worker> worker;
};
