#include "tests/support/TraceViewer.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

TraceViewer::TraceViewer() : TraceViewer(QString())
{
    qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
}

TraceViewer::TraceViewer(const QString& folderPath)
    : path((folderPath.isEmpty() ? folder.path() : folderPath).toStdString() + "/TFormTrace"),
      receiver(socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    // A viewer that an earlier run left behind in a shared folder, and that nobody listens to any more.
    const int probe = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno == ECONNREFUSED)
        unlink(path.c_str());
    close(probe);
    EXPECT_EQ(bind(receiver, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
}

TraceViewer::~TraceViewer()
{
    close(receiver);
    unlink(path.c_str());
}

std::vector<std::string> TraceViewer::TakeLines()
{
    std::vector<std::string> lines;
    char datagram[8192];
    for (ssize_t size = 0; (size = recv(receiver, datagram, sizeof datagram, 0)) > 0;) {
        EXPECT_EQ(datagram[size - 1], '\0');
        lines.emplace_back(datagram, size - 1);
    }
    return lines;
}

std::vector<std::string> TraceViewer::TakeTexts()
{
    std::vector<std::string> texts = TakeLines();
    for (std::string& text : texts)
        text = text.substr(0, text.find('|'));
    return texts;
}
