#pragma once

#include <QtGlobal>

// The location that this thread's next trace line carries. The two texts must live until then.
void SetTraceLocation(int line, const char* function, const char* file);

// Formats as printf does, keeping at most 4095 bytes, appends "|line|function|file" if a location is
// recorded, and sends the line to the trace viewer.
void TraceMessage(const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);

// One line with the location of the place where it is written.
#define TRACE_IN(function, ...) (SetTraceLocation(__LINE__, function, __FILE__), TraceMessage(__VA_ARGS__))
