#include "lib/Mbm/Trace.h"

#include "platform/TraceSink.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

struct Location {
    int line = 0;
    const char* function = "";
    const char* file = "";
};

thread_local Location recorded;

} // namespace

void SetTraceLocation(int line, const char* function, const char* file)
{
    recorded = {line, function, file};
}

void TraceMessage(const char* format, ...)
{
    const Location location = std::exchange(recorded, {});

    char text[4096];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length < 0)
        return;

    std::string line = text;
    if (location.line > 0)
        line += '|' + std::to_string(location.line) + '|' + location.function + '|' + location.file;
    SendToTraceViewer(line);
}
