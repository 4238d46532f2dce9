#pragma once

// Which rows of a program belong together. An interpolation step takes both columns of one, two or three
// rows, but a program that was read from a node may hold any remains of one.

#include "core/Program.h"

// A code of any row of LID, CID, FID or RID.
bool IsInterpolationCode(TPrgmCommand code);
bool IsContinuationCode(TPrgmCommand code);
// In either column.
bool HoldsInterpolation(const TNodePrgmData& row);

// The row itself and the continuation rows that really follow on from it, going by the X column.
int RowsOfStep(const TProgram& program, int row);
// The row from which this one follows on in that way, directly or not; else the row itself.
int FirstRowOfStep(const TProgram& program, int row);

// The row holds part of an interpolation step that lacks a row or a column.
bool IsFragment(const TProgram& program, int row);
