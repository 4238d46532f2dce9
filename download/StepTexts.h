#pragma once

// The step texts of a data file, and reading them back into a program.

#include "core/NodeData.h"
#include "platform/Error.h"

#include <QStringList>

// A data file that is not one of ours, or is damaged. The text says where, for the trace and the tests; the
// user is shown the window's own message.
class FileRefused : public Error {
public:
    using Error::Error;
};

// The text of one column of a step as a data file holds it. It is the grid's text, but a position has as many
// more decimals as it needs to read back to its pulses, and a circle or an arc ends in its deceleration
// point, " M[...]", taken from its last row (0 when the step lacks that row).
QString FileStepText(const TNodeData& node, int step, char axis);

// The 200 steps of a program from their texts, with the pulse scales of the file's settings. The values are
// found by their place in the text, not by their letters. An interpolation step takes the rows after it
// whose X texts are empty, as far as it needs them.
//
// Raises FileRefused for a text that names no command of its column, lacks a value or holds one that its
// field of the program word cannot, and ConvertError for a value that is no number.
TProgram ParseProgramTexts(const QStringList& xTexts, const QStringList& yTexts, const TAxisParameters& axisX,
                           const TAxisParameters& axisY);
