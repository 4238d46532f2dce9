#pragma once

#include <string>

// Marks this process as the user's one instance of that program, until it ends in whatever way; programs that
// it starts do not inherit the mark. False when another process has it. Where no mark can be made, true.
bool ClaimSingleInstance(const std::string& programName);
