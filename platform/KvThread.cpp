#include "platform/KvThread.h"

#include <condition_variable>
#include <mutex>
#include <utility>

class TKvThread::Run : public TKvExecuteThread, public std::enable_shared_from_this<Run> {
public:
    struct State {
        bool terminated = false;
        bool handedOver = false;
        bool ended = false;
    };

    explicit Run(QObject& ownersReceiver) : receiver(ownersReceiver) {}

    bool Terminated() const override
    {
        const std::lock_guard lock(mutex);
        return state.terminated;
    }

    void Idle(int milliseconds) override { WaitFor(&State::terminated, milliseconds); }

    void Synchronize(std::function<void()> function) override
    {
        const auto handOver = [self = shared_from_this(), function = std::move(function)] {
            if (function && !self->Terminated())
                function();
            self->Set(&State::handedOver);
        };
        QMetaObject::invokeMethod(&receiver, handOver, Qt::QueuedConnection);
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return std::exchange(state.handedOver, false) || state.terminated; });
    }

    void Set(bool State::*flag)
    {
        const std::lock_guard lock(mutex);
        state.*flag = true;
        changed.notify_all();
    }

    bool WaitFor(bool State::*flag, int milliseconds)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return state.*flag; });
    }

private:
    QObject& receiver;
    mutable std::mutex mutex;
    std::condition_variable changed;
    State state;
};

TKvThread::TKvThread() = default;

TKvThread::~TKvThread()
{
    Stop();
    if (worker.joinable())
        worker.join();
}

void TKvThread::Start()
{
    if (run) {
        startWhenEnded = run->Terminated();
        return;
    }
    run = std::make_shared<Run>(receiver);
    worker = std::thread([this, own = run] {
        OnExecute(*own);
        own->Set(&Run::State::ended);
        QMetaObject::invokeMethod(
            &receiver, [this] { OnEnded(); }, Qt::QueuedConnection);
    });
}

void TKvThread::Stop()
{
    startWhenEnded = false;
    if (run)
        run->Set(&Run::State::terminated);
}

bool TKvThread::WaitForEnd(int milliseconds)
{
    return !run || run->WaitFor(&Run::State::ended, milliseconds);
}

void TKvThread::OnEnded()
{
    worker.join();
    run.reset();
    if (std::exchange(startWhenEnded, false))
        Start();
}
