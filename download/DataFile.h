#pragma once

// The data file: one node's settings and program, as XML.

#include "core/NodeData.h"

#include <QString>

// Replaces the file, or leaves it as it was when it raises an Error.
void SaveDataFile(const QString& fileName, const TNodeData& node);

// The file's settings and program, in a record that has no node id and no identification.
//
// The groups of settings and the programs are found by name, the settings within a group and the steps
// within a program by their place. Raises XmlError for a file that cannot be read as XML, FileRefused for
// one that lacks a part or holds a value that no node could, and ConvertError for a value that is no number.
TNodeData LoadDataFile(const QString& fileName);
