#pragma once

#include <cstdlib>
#include <string>

// Where this user's marks and sockets go: the session's runtime folder, which is the user's alone, or /tmp
// where the session has none. Anybody may make a file in /tmp first, so a user of it checks the owner.
inline std::string RuntimeFolder()
{
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    return folder && *folder ? folder : "/tmp";
}
