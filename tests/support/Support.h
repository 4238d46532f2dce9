#pragma once

#include "platform/Error.h"
#include "platform/Pause.h"
#include "tests/sim/Line.h"

#include <QByteArray>
#include <QString>

#include <gmock/gmock.h>

#include <functional>
#include <mutex>
#include <ostream>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << bytes.toHex(' ').toStdString();
}
QT_END_NAMESPACE

using Texts = std::vector<std::string>;

inline QByteArray Hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

inline QString PortOf(const sim::Line& line)
{
    return QString::fromStdString(line.Path());
}

// False when the condition has not come true after a time that no healthy run needs.
bool WaitUntil(const std::function<bool()>& condition);

// The text of the error of that kind which the function raises, or "no error".
template <typename Kind = Error, typename Function>
std::string ErrorText(Function function)
{
    try {
        function();
    } catch (const Kind& error) {
        return error.what();
    }
    return "no error";
}

// While one lives, the fixed pauses take no time and are noted down.
class RecordedPauses {
public:
    // The line, if given, is settled in each pause, as it would be after a real one.
    explicit RecordedPauses(sim::Line* lineToSettle = nullptr) : line(lineToSettle) {}

    std::vector<int> Take();

private:
    void Note(int milliseconds);

    sim::Line* line;
    std::mutex mutex;
    std::vector<int> pauses;
    PauseOverride replacement{[this](int milliseconds) { Note(milliseconds); }};
};
