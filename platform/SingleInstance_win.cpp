#include "platform/SingleInstance.h"

#include <windows.h>

// The mark is a named mapping, which is never read or written and goes with the process.
bool ClaimSingleInstance(const std::string& programName)
{
    constexpr DWORD kSize = 1024;
    const HANDLE mapping =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kSize, programName.c_str());
    if (!mapping || GetLastError() != ERROR_ALREADY_EXISTS)
        return true;
    CloseHandle(mapping);
    return false;
}
