#pragma once

#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

// Stands in for the trace viewer, in a runtime folder of its own, or in the folder given, which it leaves
// XDG_RUNTIME_DIR alone for. The system queues only about ten lines.
class TraceViewer {
public:
    TraceViewer();
    explicit TraceViewer(const QString& folderPath);
    ~TraceViewer();
    TraceViewer(const TraceViewer&) = delete;
    TraceViewer& operator=(const TraceViewer&) = delete;

    std::string Path() const { return path; }

    // What arrived since the last call, without the terminating zeros.
    std::vector<std::string> TakeLines();
    // The same without the locations.
    std::vector<std::string> TakeTexts();

private:
    QTemporaryDir folder;
    std::string path;
    int receiver;
};
