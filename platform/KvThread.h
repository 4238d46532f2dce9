#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <thread>

// One run of a TKvThread, as its execute handler sees it.
class TKvExecuteThread {
public:
    virtual ~TKvExecuteThread() = default;

    virtual bool Terminated() const = 0;
    // Sleeps that long, or until termination is requested.
    virtual void Idle(int milliseconds) = 0;
    // Runs the function on the owner's thread and waits for it. A termination request ends the wait at once,
    // and drops the function unless it has begun; so the function must own its data.
    virtual void Synchronize(std::function<void()> function) = 0;
};

// A worker thread that can be stopped and started again. Only the thread that created it may call it.
class TKvThread {
public:
    // Neither it nor the functions that it hands over may throw.
    std::function<void(TKvExecuteThread& thread)> OnExecute;

    TKvThread();
    // Stops the worker and waits for its end.
    ~TKvThread();

    // While a stopped worker is still ending, this takes effect when it has ended.
    void Start();
    // Requests termination and does not wait. Takes back a Start that is waiting.
    void Stop();
    // False when the worker has not ended in that time. Handles no messages.
    bool WaitForEnd(int milliseconds);

    // From Start until the worker's end has been reported through the owner's message loop.
    bool GetRuning() const { return run != nullptr; }

private:
    class Run;

    void OnEnded();

    QObject receiver; // of what the worker posts
    std::shared_ptr<Run> run;
    std::thread worker;
    bool startWhenEnded = false;
};
