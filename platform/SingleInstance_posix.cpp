#include "platform/SingleInstance.h"

#include "platform/RuntimeFolder.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The file stays behind; the mark is the lock on it, which the system drops with the process.
bool ClaimSingleInstance(const std::string& programName)
{
    const std::string path = RuntimeFolder() + '/' + programName + '-' + std::to_string(getuid()) + ".lock";
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (file < 0)
        return true;

    // In a shared folder, somebody else's file of that name says nothing about this user's programs.
    struct stat status {};
    const bool ours = fstat(file, &status) == 0 && status.st_uid == geteuid();
    if (ours && flock(file, LOCK_EX | LOCK_NB) == 0)
        return true;
    const bool held = ours && errno == EWOULDBLOCK;
    close(file);
    return !held;
}
