#include "platform/TraceSink.h"

#include <cerrno>
#include <cstdlib>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The runtime folder is private to the user, so nobody else can pose as the viewer.
std::string ViewerPath()
{
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    return (folder && *folder ? std::string(folder) : "/run/user/" + std::to_string(getuid())) +
           "/TFormTrace";
}

} // namespace

void SendToTraceViewer(const std::string& line)
{
    const int savedError = errno;
    static const int sender = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);

    const std::string path = ViewerPath();
    sockaddr_un viewer{};
    if (sender >= 0 && path.size() < sizeof viewer.sun_path) {
        viewer.sun_family = AF_UNIX;
        path.copy(viewer.sun_path, path.size());
        sendto(sender, line.c_str(), line.size() + 1, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&viewer),
               sizeof viewer);
    }
    errno = savedError;
}
