#pragma once

#include "core/CommandTable.h"

// Any axis but 'X' means Y. Numbers and positions give their low bits. A choice that its bits cannot hold
// raises an Error, since wrapped it would be another speed or another output.
ProgramWord EncodeWord(const TNodePrgmData& step, char axis);

// A word that is no command gives NONE. StepNo stays 0.
TNodePrgmData DecodeWords(ProgramWord wordX, ProgramWord wordY);
