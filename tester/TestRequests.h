#pragma once

// The test tool's requests and its judgement of the replies, apart from any window.

#include "lib/Mbm/ClsModbusMap.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

// The test tool's own codes; the words are what its log line gets.
enum TWaitResult : int {
    wrOk = 0,
    wrTimeout = 1,
    wrIdError = 2,
    wrFunctionError = 3,
    wrSizeError = 4,
    wrCrcError = 5,
};

constexpr int kRequestLength = 8;
constexpr int kConnectionRequest = 5; // the type that a search sends: "CON"

// Fills the 8-byte frame for a read of type 0-5 and returns 1; for another type it returns 0 and leaves the
// frame alone.
int MakeReadRequest(const TClsModbusMap& map, int node, int type, QByteArray& frame);
// A block of holding registers: with an axis, 25 steps of its program from the step index; without, block
// 0, 1 or 2 of the settings.
bool MakeParamRequest(const TClsModbusMap& map, int node, char axis, int index, QByteArray& frame);

// What one cycle asks of one node: five reads, and with the EEPROM set also its programs and settings.
QList<QByteArray> NodeRequests(const TClsModbusMap& map, int node, bool eepromSet);

QString TxLine(const QByteArray& request);

struct TWaitOutcome {
    TWaitResult result = wrOk;
    QString line; // "Rx : " and the bytes, with a suffix for each failed check
};
// Judges what had arrived when the wait for the reply to the request ended.
TWaitOutcome JudgeReply(const QByteArray& request, const QByteArray& received);

// Tells the nodes to change to that rate: one of 9600, 19200, 38400, 57600 and 115200.
std::optional<QByteArray> BaudChangeFrame(int baudRate);

// The bytes received since the last reply wait ended. The port's thread appends; the UI thread waits.
class TRxBuffer {
public:
    void Append(const QByteArray& block);
    // Ends the reply wait under way, as when the port has closed. A wake-up belongs to that wait alone: one
    // left over from a close between waits would keep every pass of the next wait awake.
    void Wake();
    QByteArray Take();

    // Each reply wait starts here, which forgets a wake-up that came before it.
    void BeginWait();
    // Returns true as soon as it holds exactly that many bytes, and false when the time has passed or
    // Wake was called. One call takes the wake-up, so that the next sleeps again.
    bool WaitForLength(int length, std::chrono::microseconds patience);

private:
    std::mutex lock;
    std::condition_variable changed;
    QByteArray bytes;
    bool woken = false;
};

// Waits for the reply to one request: until exactly the expected bytes have arrived, the time-out has passed
// (its last millisecond included) or the line has gone. Pumps at least once, and at least every 10 ms. Takes
// what arrived out of the buffer.
QByteArray AwaitReply(TRxBuffer& buffer, const QByteArray& request, int timeoutMs,
                      const std::function<void()>& pump, const std::function<bool()>& lineGone);
