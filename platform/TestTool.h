#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

// Kept by the running test tool, so that the main program can bring its window to the front. A second test
// tool of the same user has none.
class TestToolBeacon {
public:
    explicit TestToolBeacon(std::function<void()> raise);
    ~TestToolBeacon();
    TestToolBeacon(const TestToolBeacon&) = delete;
    TestToolBeacon& operator=(const TestToolBeacon&) = delete;

    bool IsListening() const;

private:
    std::unique_ptr<QLocalServer> server;
};

enum class TestToolOutcome { Raised, Started, Missing };

// Brings the user's running test tool to the front, or else starts the one in that folder.
TestToolOutcome RaiseOrStartTestTool(const QString& folder);
