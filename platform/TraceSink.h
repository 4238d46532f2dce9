#pragma once

#include <string>

// Hands one line, with its terminating zero, to the trace viewer "TFormTrace", an outside program. The line
// is dropped when the viewer is absent or stuck. Any thread may call; its last-error value is kept.
void SendToTraceViewer(const std::string& line);
