#include "platform/TestTool.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>

namespace {

constexpr int kPatienceMs = 1000;
constexpr QByteArrayView kRaise = "raise\n";
constexpr QByteArrayView kRaised = "raised\n";

QString BeaconName()
{
    return "Porvane-" + qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
}

QString ProgramIn(const QString& folder)
{
#ifdef Q_OS_WIN
    return QDir(folder).filePath("Porvane.exe");
#else
    return QDir(folder).filePath("Porvane");
#endif
}

bool SomeoneListens(const QString& name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    return probe.waitForConnected(kPatienceMs);
}

} // namespace

TestToolBeacon::TestToolBeacon(std::function<void()> raise) : server(std::make_unique<QLocalServer>())
{
    const QString name = BeaconName();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        // What a test tool that crashed left behind.
        if (server->serverError() != QAbstractSocket::AddressInUseError || SomeoneListens(name))
            return;
        QLocalServer::removeServer(name);
        server->listen(name);
    }
    QObject::connect(
        server.get(), &QLocalServer::newConnection, server.get(), [this, raise = std::move(raise)] {
            while (QLocalSocket* caller = server->nextPendingConnection()) {
                QObject::connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
                QObject::connect(caller, &QLocalSocket::readyRead, caller, [caller, raise] {
                    if (!caller->canReadLine())
                        return;
                    if (caller->readLine() == kRaise) {
                        raise();
                        caller->write(kRaised.data(), kRaised.size());
                    }
                    caller->disconnectFromServer();
                });
            }
        });
}

TestToolBeacon::~TestToolBeacon() = default;

bool TestToolBeacon::IsListening() const
{
    return server->isListening();
}

TestToolOutcome RaiseOrStartTestTool(const QString& folder)
{
    QLocalSocket beacon;
    beacon.connectToServer(BeaconName());
    if (beacon.waitForConnected(kPatienceMs)) {
        beacon.write(kRaise.data(), kRaise.size());
        while (beacon.bytesAvailable() < kRaised.size() && beacon.waitForReadyRead(kPatienceMs)) {
        }
        if (beacon.readAll() == kRaised)
            return TestToolOutcome::Raised;
    }
    const QString program = ProgramIn(folder);
    if (!QFileInfo(program).isExecutable() || !QProcess::startDetached(program, {}))
        return TestToolOutcome::Missing;
    return TestToolOutcome::Started;
}
