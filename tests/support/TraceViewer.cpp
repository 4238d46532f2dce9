#include "tests/support/TraceViewer.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

TraceViewer::TraceViewer() : receiver(socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
{
    qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    folder.filePath("TFormTrace").toStdString().copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(bind(receiver, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
}

TraceViewer::~TraceViewer()
{
    close(receiver);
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
