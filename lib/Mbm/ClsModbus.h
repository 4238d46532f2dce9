#pragma once

#include "lib/Mbm/ModbusFrame.h"
#include "platform/SerialPort.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// The Modbus RTU master on one serial port. Any thread may make requests; they take turns on the line.
//
// While the UI thread waits for a reply with PumpMessages set, any handler may run. A request that such a
// handler makes returns mrPortClosed, except a broadcast: that waits for the attempt under way to end and
// goes out before any further attempt, so that a stop always arrives.
class TClsModbus {
public:
    std::atomic<int> Timeout{0}; // of one attempt, in milliseconds
    std::atomic<bool> PumpMessages{false};

    TClsModbus();

    // SetPort, on an open port, and Open raise PortError when the port cannot be opened.
    bool SetPort(const QString& portName, int baudRate);
    bool Open();
    // Returns whether the port is still open.
    bool Close();
    bool IsConnected() const;
    bool IsBaudChanged(const QString& portName, int baudRate) const;

    // Only a result of mrOk changes reply, to the reply's data bytes.
    TModbusResult ReadData(std::uint8_t slave, std::uint8_t function, std::uint16_t address,
                           std::uint16_t quantity, QByteArray& reply);

    // The multiple-register functions send values, the others value. A broadcast has no result to report a
    // failure with, so one that could not be sent raises PortError, unless the owner had closed the port.
    TModbusResult WriteData(std::uint8_t slave, int function, std::uint16_t address, std::uint16_t value,
                            std::uint16_t registerCount = 0, std::uint8_t byteCount = 0,
                            const std::uint16_t* values = nullptr);

    static int ExpectedLength(QByteArrayView request) { return ExpectedReplyLength(request); }

    // The port's receive event, on the port's thread.
    void OnRxBuf(const QByteArray& block);

private:
    struct Attempt;
    class Turn;

    bool HoldsSemaphore() const;
    TModbusResult WriteFrame(const QByteArray& frame);
    void Broadcast(const QByteArray& frame);
    void WaitForSilence();
    int Send(const QByteArray& frame, bool lineChecked = false);
    TModbusResult Query(const QByteArray& request, QByteArray* reply = nullptr);
    void Await(Attempt& attempt, double longestMs);
    QByteArray TakeReceived();

    std::mutex Semaphore; // held for a whole request, with all its attempts
    std::atomic<std::thread::id> semaphoreHolder;
    Attempt* attemptUnderWay = nullptr; // belongs to the semaphore's holder

    std::mutex rxLock;
    std::condition_variable rxChanged; // bytes arrived, or the port closed
    QByteArray RxBuffer;

    SerialPort Port; // last, so that its thread has ended before the buffer goes
};
