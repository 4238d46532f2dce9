#include "platform/Pause.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

namespace {

std::mutex overrideLock;
PauseOverride::Function currentOverride;

PauseOverride::Function CurrentOverride()
{
    const std::lock_guard lock(overrideLock);
    return currentOverride;
}

} // namespace

void Pause(int milliseconds)
{
    if (const auto replacement = CurrentOverride())
        replacement(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

PauseOverride::PauseOverride(Function replacement)
{
    const std::lock_guard lock(overrideLock);
    previous = std::exchange(currentOverride, std::move(replacement));
}

PauseOverride::~PauseOverride()
{
    const std::lock_guard lock(overrideLock);
    currentOverride = std::move(previous);
}
