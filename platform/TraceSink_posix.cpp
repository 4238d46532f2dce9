#include "platform/TraceSink.h"

#include "platform/RuntimeFolder.h"

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// In a shared folder, anybody could bind the name first and read our lines: only a viewer of this user's
// own is sent to.
bool IsOurViewer(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == geteuid();
}

} // namespace

void SendToTraceViewer(const std::string& line)
{
    const int savedError = errno;
    static const int sender = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);

    const std::string path = RuntimeFolder() + "/TFormTrace";
    sockaddr_un viewer{};
    if (sender >= 0 && path.size() < sizeof viewer.sun_path && IsOurViewer(path)) {
        viewer.sun_family = AF_UNIX;
        path.copy(viewer.sun_path, path.size());
        sendto(sender, line.c_str(), line.size() + 1, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&viewer),
               sizeof viewer);
    }
    errno = savedError;
}
