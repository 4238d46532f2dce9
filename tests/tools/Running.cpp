// Tells ./run whether one of the user's programs is running, by the mark that the program itself claims, so
// that the script can refuse before it touches anything. Exit 0: running; 1: not running.
#include "platform/SingleInstance.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: running <program name>\n");
        return 2;
    }
    // The claim goes with this process, a moment later.
    return ClaimSingleInstance(argv[1]) ? 1 : 0;
}
