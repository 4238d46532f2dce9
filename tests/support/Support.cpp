#include "tests/support/Support.h"

#include <QDeadlineTimer>
#include <QThread>

#include <utility>

bool WaitUntil(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(20'000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

std::vector<int> RecordedPauses::Take()
{
    const std::lock_guard lock(mutex);
    return std::exchange(pauses, {});
}

void RecordedPauses::Note(int milliseconds)
{
    if (line)
        line->Settle();
    const std::lock_guard lock(mutex);
    pauses.push_back(milliseconds);
}
