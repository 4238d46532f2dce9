#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <array>
#include <memory>

// A display of its own with a window manager and a session bus, on which the accessibility bus starts on
// demand. It ends all three when it goes, and this process talks to them from then on.
class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // For the programs that run on it.
    QProcessEnvironment Environment() const { return environment; }
    // An empty folder that only this user may enter.
    QString RuntimeFolder() const { return runtime.path(); }

private:
    QString StartDisplay();
    QString StartSessionBus();

    QTemporaryDir runtime;
    QProcessEnvironment environment;
    QProcess display;
    QProcess windowManager;
    QProcess sessionBus;
};
