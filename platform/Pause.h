#pragma once

#include <functional>

// Blocks the calling thread without handling messages. Every fixed pause of both programs goes through here.
void Pause(int milliseconds);

// While one lives, every Pause of every thread calls its function instead of sleeping.
class PauseOverride {
public:
    using Function = std::function<void(int milliseconds)>;

    explicit PauseOverride(Function replacement);
    ~PauseOverride();
    PauseOverride(const PauseOverride&) = delete;
    PauseOverride& operator=(const PauseOverride&) = delete;

private:
    Function previous;
};
