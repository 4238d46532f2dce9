#pragma once

#include <QTemporaryDir>

#include <string>
#include <vector>

// Stands in for the trace viewer, in a runtime folder of its own. The system queues only about ten lines.
class TraceViewer {
public:
    TraceViewer();
    ~TraceViewer();

    // What arrived since the last call, without the terminating zeros.
    std::vector<std::string> TakeLines();
    // The same without the locations.
    std::vector<std::string> TakeTexts();

private:
    QTemporaryDir folder;
    int receiver;
};
